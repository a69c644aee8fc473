/*
 * Draws a layer made of a generator, a placement and a renderer, and reads older documents into
 * that form. Drawing takes the generated geometry through the placement and the modifiers of the
 * enclosing 3D groups, innermost first, to the renderer. Loading rewrites a copy of the stored
 * state, then hands its variables to loadVariable(), which sends old names to the generator or
 * folds old user lists into the single renderer. The group transforms are shared between layers,
 * so a geometry built through them must be drawn before the next layer is processed.
 */
#include "PalvoSDK/Layer/GeometryLayer.h"

#include "PalvoSDK/Graphics/Geometry/HomogeneousTransformGeometry.h"
#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"
#include "PalvoSDK/Layer/Geometry/Placement3dDrawScope.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Element/Tool.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <cstring>

namespace palvo
{

GeometryLayer::GeometryLayer()
{
    generator.setParent (this);
    placement.setParent (this);
    renderer.setParent (this);
}

GeometryLayer::~GeometryLayer() = default;

void GeometryLayer::collectContentKinds (bool&, bool& has3dContent)
{
    has3dContent = true;
}

void GeometryLayer::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    auto* source = generator.get();

    if (! interpreter.renders3d() || source == nullptr)
        return;

    auto* geometry = source->generateGeometry (graphicsRenderer);

    if (geometry == nullptr)
        return;

    // Helpers are registered before the placement scope opens and whether or not a renderer is
    // set, so a layer without a renderer still offers its own.
    if (graphicsRenderer.areHelpersEnabled())
    {
        // Registered as seen through the camera; a pass already inside one stays inside.
        const auto wasInsideCamera = graphicsRenderer.isInsideCamera();

        if (! wasInsideCamera)
            graphicsRenderer.enterCamera();

        graphicsRenderer.addHelper (*this);

        if (! wasInsideCamera)
            graphicsRenderer.leaveCamera();
    }

    // Must open before the group modifiers are applied, since they start from the model matrix
    // found then, and it lasts until render() returns so that the draw happens inside it.
    const Placement3dDrawScope placed (graphicsRenderer, placement.get());

    // Without a renderer the group modifiers are not run at all; when they give null, nothing is
    // drawn.
    if (auto* user = renderer.get())
        if (auto* grouped = applyEnclosingGroupModifiers (graphicsRenderer, *this, *geometry))
            user->render (graphicsRenderer, interpreter, *grouped, 1.0);
}

namespace
{
    // One modifier that is active with an intensity other than 0 is enough. An active one at 0, or
    // an inactive one at 1, does not count.
    bool hasEffectiveModifiers (Group3dLayer& group)
    {
        for (int i = 0; i < group.modifiers3d.getNumElements(); ++i)
            if (auto* modifier = group.modifiers3d.getTypedElement (i))
                if (modifier->activation.getValue() == zek::ActivationState::active && modifier->intensity.getValue() != 0.0)
                    return true;

        return false;
    }

    Group3dLayer* findEnclosingGroup (zek::Object* from)
    {
        if (from == nullptr)
            return nullptr;

        // The starting object is tested itself before its ancestors, because a layer's direct
        // parent may already be the group.
        if (auto* group = dynamic_cast<Group3dLayer*> (from))
            return group;

        return dynamic_cast<Group3dLayer*> (from->findAncestorOfClass (Group3dLayer::getStaticClass()));
    }
}

// Carries the geometry into the space of each acting group in turn, applies that group's modifiers
// there, and finally brings it back to the space of the current model matrix. Throughout the walk,
// current is the matrix from the space of result to the world. Only the outermost acting group's
// return transform is needed, as it spans the whole way back in one step.
Geometry* GeometryLayer::applyEnclosingGroupModifiers (GraphicsRenderer& graphicsRenderer, Layer& layer, Geometry& geometry)
{
    const auto start = graphicsRenderer.getModelMatrix();
    auto current = start;
    auto* result = &geometry;
    Group3dLayer* lastActing = nullptr;

    for (auto* group = findEnclosingGroup (layer.getParent()); group != nullptr; group = findEnclosingGroup (group->getParent()))
    {
        // A group without effect is skipped before current and result are touched, so it costs no
        // transform and the next acting group takes over directly from the last one.
        if (! hasEffectiveModifiers (*group))
            continue;

        const auto world = group->worldMatrix.getMatrix();
        auto& inGroup = group->getTransformGeometry();
        // Places the geometry in group space without moving it in the world: world times this
        // matrix gives current again. With plain shifts along x, a layer at 5 in a group at 3 gets
        // 2, and 3 + 2 is 5.
        inGroup.localMatrix.setMatrix (glm::inverse (world) * current);
        inGroup.geometry.set (result, false);
        // What the modifiers return is in this group's space, so the next group outwards must
        // start from this group's matrix and not from the layer's.
        current = world;
        lastActing = group;
        result = applyGeometryModifiers (group->modifiers3d, graphicsRenderer, &inGroup);

        if (result == nullptr)
            return nullptr;
    }

    // The same matrix bit for bit (always so when no group acted): still in the renderer's space.
    if (lastActing == nullptr || std::memcmp (&current, &start, sizeof (glm::mat4)) == 0)
        return result;

    // Back from the outermost acting group's space. The transform is that group's rather than one of
    // the process: re-targeted by every layer that the group's modifiers reach, it lives as long as
    // the group and the classes it was made with.
    auto& back = lastActing->getReturnTransformGeometry();
    // The caller still draws with the start matrix, so this one cancels it and applies the
    // group's. With the layer at 5 and the group at 3 the shift is -2: a vertex at 2 in the group
    // comes to 0 in the layer and is drawn at 5.
    back.localMatrix.setMatrix (glm::inverse (start) * current);
    back.geometry.set (result, false);
    return &back;
}

// Depth counts only for a layer that can draw, so a missing generator or renderer answers false
// before the renderer is asked.
bool GeometryLayer::usesDepthBuffer()
{
    return generator.get() != nullptr && renderer.get() != nullptr && renderer->writesDepth();
}

namespace
{
    constexpr const char* colliderUserMessage = "A Geometry on your scene used to have a Collider (deprecated element). "
                                                "Collisions need to be updated by adding it to the list of colliders in "
                                                "Particles GeometryLayer > Collision (particle condition) > Colliders.";

    /** The object State of an owned-pointer State, or null. */
    zek::State* getOwnedChild (const zek::StatePtr& entry)
    {
        return entry != nullptr ? entry->getOwnedStatePointer() : nullptr;
    }

    // Gives an empty name when there is no object or no class expression, so callers can compare
    // names and build messages without null checks.
    juce::String getStoredClassName (const zek::State* object)
    {
        auto* expression = object != nullptr ? object->getClassExpression() : nullptr;
        return expression != nullptr ? expression->getName() : juce::String();
    }

    bool isNodeUser (const juce::String& className)
    {
        return className == "RendererNodeUser" || className == "DefaultNodeRenderer";
    }

    bool isList (const zek::StatePtr& state)
    {
        return state != nullptr && state->getType() == zek::State::Type::variables;
    }

    /** An owned-pointer State like entry, holding child instead. */
    zek::StatePtr withChild (const zek::State& entry, const zek::StatePtr& child)
    {
        // Works on a copy because the entry may belong to a stored tree that others share.
        auto copy = zek::makeState (entry);
        copy->setOwnedState (child);
        return copy;
    }

    /** The value of `name` in from, appended to to under toName (the same name by default) in place
        of any it had; nothing when from has none. */
    void moveVariable (const zek::State& from, zek::State& to, const juce::String& name, const juce::String& toName = {})
    {
        const auto index = from.indexOfVariable (name);

        if (index < 0)
            return;

        const auto& target = toName.isNotEmpty() ? toName : name;

        // Removes in a loop so that duplicates of the name go too and the moved value is the only
        // one left.
        while (to.indexOfVariable (target) >= 0)
            to.takeVariable (target);

        to.addVariable (target, from.getVariableValue (index));
    }

    /** An older user entry in today's form: a node user with modifiers becomes a group, one without
        gives way to its renderer, which takes the user's own settings. Null when nothing changes. */
    zek::StatePtr convertNodeUser (const zek::StatePtr& entry)
    {
        auto* user = getOwnedChild (entry);

        if (user == nullptr || ! isNodeUser (getStoredClassName (user)))
            return {};

        // Having either list is enough, even an empty one. Only the class name changes in the
        // copy; the variables stay for the group to read.
        if (user->indexOfVariable ("modifiers") >= 0 || user->indexOfVariable ("preModifiers") >= 0)
        {
            auto group = zek::makeState (*user);
            group->setClassExpression (zek::ClassExpression::fromName ("GroupGeometryLayerUser"));
            return withChild (*entry, group);
        }

        const auto rendererEntry = user->findVariableValue ("renderer");
        auto* stored = getOwnedChild (rendererEntry);

        // The entry then stays a node user, which isReadableUser() later refuses with a message
        // saying that it has no renderer.
        if (stored == nullptr)
            return {};

        // The renderer is copied before it takes the user's settings, and those replace its own: a
        // user opacity of 0.5 over a renderer opacity of 1 leaves 0.5. A setting that the user
        // lacks keeps the renderer's value.
        auto renderer = zek::makeState (*stored);
        moveVariable (*user, *renderer, "activation");

        // The post-modifiers were the user's effects: under their old name a renderer would not read them.
        if (user->indexOfVariable ("effects") >= 0)
            moveVariable (*user, *renderer, "effects");
        else
            moveVariable (*user, *renderer, "postModifiers", "effects");

        for (auto* name : { "depthBuffer", "blendingMode", "opacity" })
            moveVariable (*user, *renderer, name);

        return withChild (*rendererEntry, renderer);
    }

    /** Whether an entry of an older list of users can be read as a geometry layer user; otherwise
        the reason, naming the entry, is in why. */
    bool isReadableUser (const zek::State& user, juce::String& why)
    {
        const auto className = getStoredClassName (&user);

        if (isNodeUser (className))
        {
            why = "Skipped the old 3D layer user \"" + className + "\": it has no renderer";
            return false;
        }

        // The class expression is tested first, so an entry without one ends as an unknown class
        // instead of being looked up.
        auto* cls = user.getClassExpression() != nullptr ? const_cast<zek::State&> (user).getClassWithLegacyNames() : nullptr;

        if (cls == nullptr)
        {
            why = "Skipped the old 3D layer user \"" + className + "\": its class is unknown";
            return false;
        }

        // An abstract class is refused as well, since no object could be made from it.
        if (! cls->inheritsFrom (GeometryLayerUser::getStaticClass()) || cls->isAbstract())
        {
            why = "Skipped the old 3D layer user \"" + className + "\": it is no geometry layer user";
            return false;
        }

        return true;
    }
}

// Brings an older state into today's layout before anything is read: node users are converted and
// the generator's placement moves to the layer. The variables are then loaded from the rewritten
// copy, generator first and the rest in stored order. A failure in one variable makes the result
// false but does not stop the others.
bool GeometryLayer::load (zek::ObjectImporter& importer)
{
    const auto& current = importer.getCurrentState();

    if (! isList (current))
        return Layer::load (importer);

    // The rewrite goes to copies: the stored tree may be shared with an undo step, a preset or a
    // second load of the same document.
    auto state = zek::makeState (*current);
    // The name "renderers" is tried only when "users" is absent. The conversion replaces entries
    // in place, so their number and order stay the same.
    auto usersIndex = state->indexOfVariable ("users");

    if (usersIndex < 0)
        usersIndex = state->indexOfVariable ("renderers");

    if (usersIndex >= 0 && isList (state->getVariableValue (usersIndex)))
    {
        auto users = zek::makeState (*state->getVariableValue (usersIndex));

        for (int i = 0; i < users->getNumVariables(); ++i)
            if (auto converted = convertNodeUser (users->getVariableValue (i)))
                users->setVariableValue (i, converted);

        state->setVariableValue (usersIndex, users);
    }

    // The placement was the generator's.
    const auto generatorIndex = state->indexOfVariable ("generator");

    // A placement stored on the layer itself wins; the generator's is then left where it is.
    if (generatorIndex >= 0 && state->indexOfVariable ("placement") < 0)
    {
        const auto& generatorEntry = state->getVariableValue (generatorIndex);

        if (auto* storedGenerator = getOwnedChild (generatorEntry))
        {
            const auto storedPlacement = storedGenerator->findVariableValue ("placement");

            // Only a placement that holds an object is moved; an empty one must not take the place
            // of the layer's default.
            if (getOwnedChild (storedPlacement) != nullptr)
            {
                auto movedGenerator = zek::makeState (*storedGenerator);
                movedGenerator->takeVariable ("placement");
                // The generator is replaced at its own index and the placement is added as a
                // further variable, so generatorIndex stays valid for the loading below.
                state->setVariableValue (generatorIndex, withChild (*generatorEntry, movedGenerator));
                state->addVariable ("placement", storedPlacement);
            }
        }
    }

    // The rewritten state has to be the importer's current one, because the variable scopes below
    // go by its indices. Nothing returns between here and popState(), which keeps the two paired.
    importer.pushState (state);
    bool result = true;

    // The generator first: the modifiers and tools stored on the layer go to it.
    if (generatorIndex >= 0)
    {
        const zek::ObjectImporter::VariableScope entry (importer, generatorIndex);
        // The call stands to the left of the &&, so it runs even after an earlier failure.
        result = loadVariable (importer, "generator") && result;
    }

    for (int i = 0; i < state->getNumVariables(); ++i)
    {
        if (i == generatorIndex)
            continue;

        const auto name = state->getVariableName (i);
        const zek::ObjectImporter::VariableScope entry (importer, i);
        result = loadVariable (importer, name) && result;
    }

    importer.popState();
    return result;
}

// Sends the old names to where their content lives now and leaves the others to the base class. It
// relies on load() having read a stored "generator" before the modifiers and tools that go to it.
bool GeometryLayer::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "geometryGenerator")
        return importer.importObject (generator);

    // Without a generator the modifiers have nowhere to go and the load counts as failed, whereas
    // tools in the same case are passed over as a success.
    if (name == "modifiers")
        return generator.get() != nullptr && generator->loadVariable (importer, name);

    if (name == "tools")
        return loadTools (importer);

    if (name == "users" || name == "renderers" || name == "materials")
        return loadUsers (importer, name);

    return Layer::loadVariable (importer, name);
}

bool GeometryLayer::loadTools (zek::ObjectImporter& importer)
{
    auto* source = generator.get();

    if (source == nullptr)
        return true;

    Tool::appendStoredTools (importer, *this, source->tools);
    return true;
}

// Reduces an old list of users to the one renderer that a layer has now. Entries that cannot be
// used are dropped with a message, and the rest are loaded as if they had been stored under
// "renderer". Dropped entries do not make the load fail.
bool GeometryLayer::loadUsers (zek::ObjectImporter& importer, const juce::String& name)
{
    const auto stored = importer.getCurrentState();

    if (stored == nullptr || stored->isVoid())
        return true;

    if (! isList (stored))
    {
        importer.reportWarning (importer.getContextName (getClassName() + "::load()"),
                                "Skipped the old 3D layer users \"" + name + "\": they are no list");
        return true;
    }

    auto kept = zek::makeState();
    kept->setType (zek::State::Type::variables);

    for (int i = 0; i < stored->getNumVariables(); ++i)
    {
        auto entry = stored->getVariableValue (i);
        auto* user = getOwnedChild (entry);

        // An entry that holds no object is left out without a message.
        if (user == nullptr)
            continue;

        const auto className = getStoredClassName (user);

        // A collider draws nothing, so it has no place in the renderer; the message tells the user
        // where colliders are set now.
        if (className == "ColliderNodeUser")
        {
            const zek::VolatileTransactionScope unrecorded (*this);
            zek::getCurrentExecutionContext().error (colliderUserMessage);
            continue;
        }

        if (name != "users" && className == "ReferenceNodeRenderer")
        {
            auto reference = zek::makeState (*user);
            reference->setClassExpression (zek::ClassExpression::fromName ("ReferenceGeometryLayerUser"));
            entry = withChild (*entry, reference);
            // The check below must see the new class name. The new entry holds the copy, which
            // keeps this pointer valid once reference goes out of scope.
            user = reference.get();
        }

        // Older documents are untrusted: what cannot be a user is left out, and the rest still loads.
        if (juce::String why; ! isReadableUser (*user, why))
        {
            importer.reportWarning (importer.getContextName (getClassName() + "::load()"), why);
            continue;
        }

        kept->addUnnamedVariable (entry);
    }

    // With nothing kept, the renderer is left as it is and the load still succeeds.
    if (kept->getNumVariables() == 0)
        return true;

    auto value = kept->getVariableValue (0);

    // Several users need a group, since the layer holds a single renderer; one alone is used
    // directly. Two drawing users and a collider become a group of two, while one drawing user and
    // a collider become that user without a group.
    if (kept->getNumVariables() > 1)
    {
        auto group = zek::makeState();
        group->setType (zek::State::Type::variables);
        group->setClassExpression (zek::ClassExpression::fromName ("GroupGeometryLayerUser"));
        group->addVariable ("renderers", kept);
        value = zek::makeState();
        value->setOwnedState (group);
    }

    // Pushed so that the base class reads the assembled value as the current state for "renderer".
    importer.pushState (value);
    const auto result = Layer::loadVariable (importer, "renderer");
    importer.popState();
    return result;
}

void GeometryLayer::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Without a generator the tools stay on the layer, and an empty list has nothing to move.
    if (&variable == &tools && ! areChangesAtomic() && generator.get() != nullptr && ! tools.isEmpty())
    {
        const zek::ScopedLoadingState silent (*this);

        // The last first: tools that arrived in one change end up in the generator's list reversed.
        // A removal below comes back here and moves what is left; the loop then finds none.
        while (generator.get() != nullptr && ! tools.isEmpty())
        {
            const auto last = tools.getNumElements() - 1;
            // Added to the generator's list before it leaves this one, so that a list holds the
            // tool throughout. Tools A, B and C arrive there as C, B, A.
            generator->tools.append (tools.getElement (last), true);
            tools.removeAt (last, true);
        }
    }

    Layer::variableChanged (variable, changedObject);
}

bool GeometryLayer::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // The layer's list only passes tools on to the generator, so it is not shown.
    if (&variable == &tools)
        return false;

    return Layer::isVariableVisible (variable, declarator);
}

juce::Colour GeometryLayer::getDisplayColour() const
{
    return juce::Colour (241, 195, 85);
}

// The layer has no intensity of its own: it lends out its renderer's, and null without one.
zek::Object* GeometryLayer::getIntensityVariable() const
{
    auto* user = renderer.get();
    return user != nullptr ? user->getIntensityVariable() : nullptr;
}

Element* GeometryLayer::getProxiedElement() const
{
    return generator.get();
}

bool GeometryLayer::checkStatus (zek::SuccessStatus& status)
{
    // Checked first because nothing can be drawn or collided with without a generator, whatever
    // the renderer is.
    if (generator.get() == nullptr)
    {
        status.setError ("Layer has no generator");
        return false;
    }

    if (renderer.get() != nullptr)
        return Layer::checkStatus (status);

    auto* conditionClass = zek::findClass (pluginClassNames::collisionParticleCondition);

    // With no such class registered, it cannot be told whether the layer serves as a collider, so
    // the missing renderer is not reported.
    if (conditionClass == nullptr)
        return Layer::checkStatus (status);

    // A condition of a particle rule that points at the layer makes it a collider: it needs no renderer.
    for (int i = 0; i < getNumViews(); ++i)
        if (auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (getView (i)))
            if (pointer->get() == this && pointer->findAncestorOfClass (conditionClass, 2) != nullptr)
                return Layer::checkStatus (status);

    // Reached when no collision condition points at the layer. It is a warning and not an error,
    // unlike a missing generator, yet the check still returns false.
    status.setWarning ("Layer has no renderer");
    return false;
}

// Makes the layer through its class object instead of plain new. Either argument may be null,
// which leaves that part as creation set it. If no layer can be made the result is null, and
// neither argument has been handed over.
GeometryLayer* createGeometryLayer (GeometryGenerator* generator, GeometryLayerUser* user)
{
    auto* layer = dynamic_cast<GeometryLayer*> (GeometryLayer::getStaticClass()->createObject());

    if (layer == nullptr)
        return nullptr;

    if (generator != nullptr)
        layer->generator.set (generator, true);

    if (user != nullptr)
        layer->renderer.set (user, true);

    return layer;
}

PALVO_DEFINE_STATIC_CLASS (GeometryLayer)

GeometryLayerClass::GeometryLayerClass()
    : CppClassOf ({ "Layer", false,
                    { { "friendlyName", "\"3D Layer\"" }, { "canHavePresets", "false" }, { "creatableInteractively", "false" },
                      { "mainValue", "\"generator\"" }, { "secondValue", "\"renderer\"" } },
                    { ZEK_VARIABLE (GeometryLayer, generator, "OwnedPointer(GeometryGenerator)", false, { { "parametersSection", "true" } }),
                      ZEK_VARIABLE (GeometryLayer, placement, "OwnedPointer(Placement3d)", false,
                                    { { "default", "=> 'PositionOrientation3dPlacement void" }, { "parametersSection", "true" } }),
                      ZEK_VARIABLE (GeometryLayer, renderer, "OwnedPointer(GeometryLayerUser)", false, { { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
