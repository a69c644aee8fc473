/*
 * Joins a texture generator to a renderer: render asks the generator for a result, publishes it
 * for the time of the draw and hands it to the renderer. Questions about targets, bounds and depth
 * buffer are passed on to these two members, either of which may be null. A change in the
 * generator travels through variableChanged to the renderer. The load functions take in older
 * stored forms, in which the layer itself held an opacity, tools and a list of renderers, and they
 * rely on the generator being loaded first.
 */
#include "PalvoSDK/Layer/Texture/TextureLayer.h"

#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/LayerInterpreter.h"
#include "PalvoSDK/Layer/LayerVectorScene.h"
#include "PalvoSDK/Layer/Texture/GroupTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/Leaf3dTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationScope.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

namespace
{
    /** Whether renderer draws in 3D. */
    bool isLeaf3dRenderer (TextureRenderer& renderer)
    {
        return dynamic_cast<Leaf3dTextureRenderer*> (&renderer) != nullptr;
    }
}

//==============================================================================
TextureLayer::TextureLayer()
{
    generator.setParent (this);
    renderer.setParent (this);
}

TextureLayer::~TextureLayer() = default;

void TextureLayer::setRenderer (TextureRenderer* newRenderer)
{
    renderer.set (newRenderer, true);
}

void TextureLayer::setTarget (SceneTarget* target)
{
    if (auto* current = getRenderer())
        current->setTarget (target);
}

// Called for a replaced generator and for a change inside the present one, since variableChanged
// tests only which variable the change came through.
void TextureLayer::generatorChanged()
{
    canvasChanged.trig();

    if (auto* current = getRenderer())
        current->signalCanvasChanged();
}

//==============================================================================
void TextureLayer::collectContentKinds (bool& has2dContent, bool& has3dContent)
{
    // A layer without a renderer counts as 2D content.
    if (auto* current = getRenderer(); current != nullptr && isLeaf3dRenderer (*current))
        has3dContent = true;
    else
        has2dContent = true;
}

void TextureLayer::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter)
{
    auto* source = getGenerator();
    auto* target = getRenderer();

    if (source == nullptr || target == nullptr)
        return;

    bool draw = false;

    if (interpreter.renders2d())
    {
        draw = target->isRenderedBy (interpreter);
    }
    else
    {
        // In a pass that isn't 2D, the content of a nested composition is drawn in its own right,
        // whatever kind of renderer this layer has. The composition's flat texture follows below
        // if the renderer is a 3D one.
        if (auto* compo = dynamic_cast<Compo*> (source); compo != nullptr && interpreter.entersNestedCompos())
        {
            const ElementGpuTimerScope profiling (*compo);
            compo->getContentLayer().render (graphicsRenderer, interpreter);
        }

        draw = isLeaf3dRenderer (*target);
    }

    // Decided before generate, so a pass that doesn't draw this layer doesn't make it produce a
    // texture.
    if (! draw)
        return;

    TextureGenerationResult result;

    if (! source->generate (result))
        return;

    graphicsRenderer.addHelper (*this);
    // Must stay alive until the renderer has drawn, because code inside the draw reads the current
    // result from it. The change count is read after generate, so it includes changes made while
    // generating.
    const TextureGenerationScope published (result, source->getChangeCount());

    // Tested after generating: a renderer that is inactive or waiting for activation draws
    // nothing, yet its generator has still produced for this pass.
    if (target->activation.getValue() == zek::ActivationState::active)
    {
        const ElementGpuTimerScope profiling (*target);
        target->lastInputTexture.set (result.texture, true);
        // The layer adds no opacity of its own, hence the factor 1.0. A group at opacity 0.5 then
        // hands its children 1.0 × 0.5 = 0.5.
        target->render (graphicsRenderer, result, 1.0, interpreter);
    }
}

void TextureLayer::collectTargets (SceneTargetSet& targets, bool activeOnly)
{
    // An inactive renderer is never handed the texture: it draws into no target.
    if (auto* current = getRenderer(); current != nullptr && ! (activeOnly && current->activation.getValue() == zek::ActivationState::inactive))
    {
        zek::IgnoreVariableDependenciesDeclarator ignored;
        current->collectSceneTargets (targets, activeOnly, ignored);
    }
}

bool TextureLayer::usesDepthBuffer()
{
    auto* current = getRenderer();
    return current != nullptr && current->usesDepthBuffer();
}

Box2d TextureLayer::getBoundingBox()
{
    auto* source = getGenerator();
    const auto canvasBox = source != nullptr ? source->getBounds() : Box2d (Box2d::Initial::unit);
    auto* current = getRenderer();
    return current != nullptr ? current->computeBoundingBox (canvasBox) : canvasBox;
}

Canvas* TextureLayer::getSecondCanvasOfChild (zek::Object& child)
{
    // The renderer's second canvas is the generator, the source of the texture it draws; other
    // children get the inherited answer.
    if (&child == &renderer)
        return getGenerator();

    return DefaultCanvasProvider<Layer>::getSecondCanvasOfChild (child);
}

//==============================================================================
juce::Colour TextureLayer::getDisplayColour() const
{
    return juce::Colour (120, 140, 255);
}

zek::Object* TextureLayer::getIntensityVariable() const
{
    // The layer has no opacity variable of its own, so the renderer's stands in for it.
    auto* current = getRenderer();
    return current != nullptr ? current->findVariable ("opacity") : nullptr;
}

Element* TextureLayer::getProxiedElement() const
{
    if (auto* source = getGenerator())
        return source;

    return Layer::getProxiedElement();
}

bool TextureLayer::checkStatus (zek::SuccessStatus& status)
{
    // Checked before the renderer, so a layer lacking both reports the missing generator.
    if (getGenerator() == nullptr)
    {
        status.setError ("No generator");
        return false;
    }

    if (getRenderer() == nullptr)
    {
        status.setError ("No renderer");
        return false;
    }

    return Layer::checkStatus (status);
}

//==============================================================================
void TextureLayer::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &generator)
    {
        generatorChanged();

        // A new generator passes the changes of what it holds on to the layer.
        if (&changedObject == &generator)
            if (auto* source = getGenerator())
                source->setFlag (zek::Object::propagateChildrenChanges);
    }
    else if (&variable == &tools && ! areChangesAtomic())
    {
        // Held back while changes are atomic, since the list may still be in the middle of being
        // changed.
        moveToolsToGenerator();
    }

    Layer::variableChanged (variable, changedObject);
}

void TextureLayer::moveToolsToGenerator()
{
    auto* source = getGenerator();

    // Removing a tool below changes the list again and can lead back here through variableChanged;
    // movingTools stops that second entry.
    if (source == nullptr || movingTools || tools.isEmpty())
        return;

    const juce::ScopedValueSetter<bool> moving (movingTools, true);
    const zek::ScopedLoadingState silent (*this);

    // The last first: tools that arrived in one change end up in the generator's list reversed.
    while (getGenerator() != nullptr && ! tools.isEmpty())
    {
        // With tools A, B and C, the generator's list receives C, then B, then A.
        const auto last = tools.getNumElements() - 1;
        source->tools.append (tools.getElement (last), true);
        tools.removeAt (last, true);
    }
}

bool TextureLayer::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &tools)
        return false;

    return Layer::isVariableVisible (variable, declarator);
}

// For the three redirected names a missing renderer or generator gives null at once, without
// asking the base class.
zek::Object* TextureLayer::findVariable (const juce::String& name) const
{
    // Older paths and links name the renderer's and the generator's variables on the layer.
    if (name == "opacity")
        return getRenderer() != nullptr ? getRenderer()->findVariable (name) : nullptr;

    if (name == "modifiers")
        return getGenerator() != nullptr ? &getGenerator()->modifiers : nullptr;

    if (name == "blendingMode")
    {
        auto* current = getRenderer();
        auto* blendingModeClass = BlendingMode::getStaticClass();

        if (current == nullptr || blendingModeClass == nullptr)
            return nullptr;

        // Searched by declared class and not by name, so a renderer may call its blending mode
        // something else. The first match in declaration order wins.
        if (auto* cls = current->getClass())
            for (int i = 0; i < cls->getNumVariables(); ++i)
                if (auto* declaration = cls->getVariableDeclarationAt (i))
                    if (auto* declared = declaration->getDeclaredClass(); declared != nullptr && declared->inheritsFrom (blendingModeClass))
                        return cls->getVariable (*current, i);

        return nullptr;
    }

    return Layer::findVariable (name);
}

bool TextureLayer::load (zek::ObjectImporter& importer)
{
    // A copy: the importer's stack of States grows below, which moves what it holds.
    const auto current = importer.getCurrentState();

    if (current == nullptr || current->getType() != zek::State::Type::variables)
        return Layer::load (importer);

    // The generator first: the older lists below move what they hold into it.
    auto reordered = zek::makeState (*current);

    // loadRenderers and loadTools put modifiers and tools into the generator and pass over them
    // when there is none, so a generator stored after those lists has to be moved ahead of them.
    if (auto storedGenerator = reordered->takeVariable ("generator"))
        reordered->addVariable ("generator", storedGenerator, true);

    importer.pushState (reordered);
    auto ok = Layer::load (importer);
    // Balances the push above, so the caller finds the importer at the State it passed in.
    importer.popState();

    // An opacity stored on the layer is folded into the renderer's once both are known, which is
    // why this follows Layer::load. It reads the original State, not the reordered copy.
    const auto storedOpacity = current->findVariableValue ("opacity");
    double layerOpacity = 0.0;

    if (storedOpacity != nullptr && storedOpacity->getType() == zek::State::Type::real)
        layerOpacity = storedOpacity->getReal();
    else if (storedOpacity != nullptr && storedOpacity->getType() == zek::State::Type::integer)
        layerOpacity = (double) storedOpacity->getInteger();
    else
        return ok;

    // The two opacities multiply: a renderer at 0.5 under a layer at 0.4 ends at 0.2. The product
    // is limited to 0 to 1. Without a renderer the stored value has nowhere to go and the load
    // result stands.
    if (auto* opacity = dynamic_cast<zek::Real*> (getRenderer() != nullptr ? getRenderer()->findVariable ("opacity") : nullptr))
        opacity->setValue (juce::jlimit (0.0, 1.0, opacity->getValue() * layerOpacity), zek::Notify::yes);

    return ok;
}

bool TextureLayer::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Reported as handled here, because load applies the value after the renderer has been read.
    if (name == "opacity")
        return true;

    if (name == "renderers")
        return loadRenderers (importer);

    if (name == "tools")
        return loadTools (importer);

    return Layer::loadVariable (importer, name);
}

bool TextureLayer::loadRenderers (zek::ObjectImporter& importer)
{
    const auto stored = importer.getCurrentState();

    // An empty or unsuitable list counts as success and leaves the present renderer in place.
    if (stored == nullptr || stored->getType() != zek::State::Type::variables || stored->getNumVariables() == 0)
        return true;

    // Several renderers make a group of them.
    if (stored->getNumVariables() > 1)
    {
        auto* groupClass = GroupTextureRenderer::getStaticClass();

        if (auto* group = groupClass != nullptr ? dynamic_cast<GroupTextureRenderer*> (groupClass->createObject()) : nullptr)
        {
            // Installed before its children are imported, so they load into a group that already
            // belongs to the layer.
            setRenderer (group);
            return importer.importObject (group->renderers);
        }
    }

    // Reached with a single stored renderer, or with several when no group could be created; in
    // that case the first one alone is loaded.
    bool ok = false;
    {
        // The block ends this scope before the modifiers are handled, so the importer has left the
        // first entry by then.
        const zek::ObjectImporter::VariableScope first (importer, 0);
        ok = first.isEntered() && importer.importObject (renderer);
    }

    // The modifiers an older renderer kept belong to the generator now.
    auto* current = getRenderer();
    auto* source = getGenerator();
    auto* oldModifiers = current != nullptr ? dynamic_cast<zek::ObjectOwnedVector*> (current->findVariable ("modifiers")) : nullptr;

    if (oldModifiers != nullptr && ! oldModifiers->isEmpty() && source != nullptr)
    {
        for (auto* modifier : oldModifiers->getElements())
            source->modifiers.append (modifier, false);

        // Called once after the loop, for the whole batch of appended modifiers.
        source->modifiers.changed();
        // Emptied only after the loop, since clearing the list earlier would disturb the elements
        // being walked.
        oldModifiers->clear (true);
    }

    return ok;
}

bool TextureLayer::loadTools (zek::ObjectImporter& importer)
{
    auto* source = getGenerator();

    // Without a generator there is no list to take the stored tools; they are passed over and
    // loading goes on.
    if (source == nullptr)
        return true;

    // Goes straight into the generator's list, without the detour through the layer's own tools
    // and moveToolsToGenerator.
    Tool::appendStoredTools (importer, *this, source->tools);
    return true;
}

//==============================================================================
bool isAnyContentMapRequiredLocally (const SceneTargetSet& targets)
{
    // A set, so a root shared by several targets is examined once. The targets themselves must not
    // be null.
    std::set<Element*> roots;

    for (auto* target : targets)
        target->collectRenderRoots (roots);

    // The flag is looked up by name, so roots of different classes can take part; one without a
    // Boolean of that name is skipped. The first root that has it switched on settles the answer,
    // and an empty target set gives false.
    for (auto* root : roots)
        if (auto* required = dynamic_cast<zek::Boolean*> (root->findVariable ("isRequiredLocally")); required != nullptr && required->getValue())
            return true;

    return false;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (TextureLayer)

TextureLayerClass::TextureLayerClass()
    : CppClassOf ({ "Layer", false,
                    { { "friendlyName", "\"2D Layer\"" }, { "canHavePresets", "false" }, { "creatableInteractively", "false" },
                      { "mainValue", "\"generator\"" } },
                    { ZEK_VARIABLE (TextureLayer, generator, "OwnedPointer(TextureGenerator)", false,
                                    { { "parametersSection", "true" }, { "propagateChildrenChanges", "true" } }),
                      ZEK_VARIABLE (TextureLayer, renderer, "OwnedPointer(TextureRenderer)", false,
                                    { { "parametersSection", "true" }, { "default", "=> 'SingleTextureRenderer void" } }) } })
{
}

} // namespace palvo
