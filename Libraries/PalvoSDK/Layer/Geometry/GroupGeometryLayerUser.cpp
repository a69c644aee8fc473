/*
 * Draws one geometry through a list of owned users and answers depth and type queries by asking
 * the same list. Every walk over that list goes through getActiveUser, so inactive users neither
 * draw nor count in an answer. Loading runs in two stages: load rewrites a State that holds a
 * single stored renderer, then loadVariable maps old variable names to current ones and appends
 * that renderer to the list.
 */
#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Geometry/GeometryRenderer.h"
#include "PalvoSDK/Layer/LayerWalkDepth.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

GroupGeometryLayerUser::GroupGeometryLayerUser()
{
    renderers.setParent (this);
}

GroupGeometryLayerUser::~GroupGeometryLayerUser() = default;

GeometryLayerUser* GroupGeometryLayerUser::getActiveUser (int index)
{
    // A null element and an inactive user both give null, so callers need only one test.
    auto* user = renderers.getTypedElement (index);
    return user != nullptr && user->activation.getValue() == zek::ActivationState::active ? user : nullptr;
}

bool GroupGeometryLayerUser::writesDepth()
{
    // Held until the method returns, because a user in the list may be a group that walks its own
    // list in turn. A refused walk answers false, as an empty group does.
    const LayerWalkDepth depth;

    if (depth.isRefused())
        return false;

    for (int i = 0; i < renderers.getNumElements(); ++i)
        if (auto* user = getActiveUser (i); user != nullptr && user->writesDepth())
            return true;

    return false;
}

bool GroupGeometryLayerUser::acceptsGeometryType (juce::int64 geometryType)
{
    const LayerWalkDepth depth;

    if (depth.isRefused())
        return false;

    // The first active user that accepts the type settles the answer, so later users are not
    // asked.
    for (int i = 0; i < renderers.getNumElements(); ++i)
        if (auto* user = getActiveUser (i); user != nullptr && user->acceptsGeometryType (geometryType))
            return true;

    return false;
}

void GroupGeometryLayerUser::renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                                             double opacityFactor)
{
    // Opacities multiply down the tree: a factor of 0.5 with a group opacity of 0.5 hands 0.25 to
    // each user as its factor.
    const auto groupOpacity = opacityFactor * opacity.getValue();

    for (int i = 0; i < renderers.getNumElements(); ++i)
        if (auto* user = getActiveUser (i); user != nullptr && user->checkGeometryRequirement (geometry))
            user->render (graphicsRenderer, interpreter, geometry, groupOpacity);

    // Called once after the loop, not per user, so the group's users share one step. It runs even
    // when no user has drawn.
    graphicsRenderer.advanceDepthOffset();
}

void GroupGeometryLayerUser::renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled)
{
    const LayerWalkDepth depth;

    if (depth.isRefused())
        return;

    // There is no geometry to test here, so active users are asked whatever their requirement.
    for (int i = 0; i < renderers.getNumElements(); ++i)
        if (auto* user = getActiveUser (i))
            user->renderBuiltinHelpers (renderer, enabled);
}

bool GroupGeometryLayerUser::load (zek::ObjectImporter& importer)
{
    const auto& current = importer.getCurrentState();
    const auto stored = current != nullptr ? current->findVariableValue ("renderer") : zek::StatePtr();
    auto* storedRenderer = stored != nullptr ? stored->getOwnedStatePointer() : nullptr;

    // A null current State leaves storedRenderer null, so the first test also guards the call on
    // current in the second.
    if (storedRenderer == nullptr || current->getType() != zek::State::Type::variables)
        return GeometryLayerUser::load (importer);

    auto state = zek::makeState (*current);
    auto renderer = zek::makeState (*storedRenderer);

    // The index advances only when nothing is removed, since removal shifts the next variable into
    // place i. With opacity at 0 and depthBuffer at 1, removing the first brings depthBuffer to 0,
    // which is read next.
    for (int i = 0; i < state->getNumVariables();)
    {
        const auto& name = state->getVariableName (i);

        if (name == "blendingMode" || name == "depthBuffer" || name == "opacity")
        {
            renderer->addVariable (name, state->getVariableValue (i));
            state->removeVariable (i);
        }
        else
        {
            ++i;
        }
    }

    // The entry is copied too, so that giving it the edited renderer leaves the original entry
    // alone.
    auto rendererEntry = zek::makeState (*stored);
    rendererEntry->setOwnedState (renderer);
    state->setVariableValue (state->indexOfVariable ("renderer"), rendererEntry);

    // The pushed State must be popped before returning, on failure as well, so the result is kept
    // first.
    importer.pushState (state);
    const auto result = GeometryLayerUser::load (importer);
    importer.popState();
    return result;
}

bool GroupGeometryLayerUser::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "preModifiers")
        return GeometryLayerUser::loadVariable (importer, "modifiers");

    if (name == "postModifiers")
        return GeometryLayerUser::loadVariable (importer, "effects");

    if (name == "users")
        return GeometryLayerUser::loadVariable (importer, "renderers");

    if (name == "renderer")
    {
        // Owns the object while it loads, so a failed import frees it on return. On success
        // release hands it over to the list.
        zek::OwnedPointer<GeometryRenderer> loaded;
        loaded.setParent (this);

        if (! importer.importObject (loaded) || loaded.get() == nullptr)
            return false;

        renderers.append (loaded.release(), true);
        return true;
    }

    return GeometryLayerUser::loadVariable (importer, name);
}

bool GroupGeometryLayerUser::canAssignFrom (const zek::Object& source) const
{
    // Only a user can join `renderers`; a group is refused, so that groups never nest by assignment.
    return dynamic_cast<const GeometryLayerUser*> (&source) != nullptr
            && dynamic_cast<const GroupGeometryLayerUser*> (&source) == nullptr;
}

bool GroupGeometryLayerUser::assignFrom (const zek::Object& source)
{
    if (! canAssignFrom (source))
        return false;

    // The source stays with its owner; only the copy joins the list, which then owns it.
    auto* copy = dynamic_cast<GeometryLayerUser*> (source.clone (nullptr));

    if (copy == nullptr)
        return false;

    renderers.append (copy, true);
    return true;
}

PALVO_DEFINE_STATIC_CLASS (GroupGeometryLayerUser)

GroupGeometryLayerUserClass::GroupGeometryLayerUserClass()
    : CppClassOf ({ "GeometryLayerUser", false, {},
                    { ZEK_VARIABLE (GroupGeometryLayerUser, renderers, "OwnedVector(GeometryLayerUser)", false) } })
{
}

} // namespace palvo
