/*
 * Runs chains of texture modifiers over one generation result. applyTextureModifiers hands the
 * record from modifier to modifier, and apply replaces its texture, either from the modifier's
 * cache for the current frame or by calling the kind's modifyTexture. A null texture is the
 * failure signal that ends a chain. getMaskTexture serves those modifyTexture calls and depends on
 * the renderer that preload makes and unload drops. The gamma and resolution lookups share no
 * state with this; they climb the parent elements to find whoever owns the modifier.
 */
#include "PalvoSDK/Layer/Texture/TextureModifier.h"

#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationScope.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/Texture/TextureMaskFrameBufferRenderer.h"
#include "PalvoSDK/Layer/TextureGenerator.h"
#include "PalvoSDK/Layer/TextureRenderer.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/ObjectImporter.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"

namespace palvo
{

TextureModifier::TextureModifier() : intensity (1.0)
{
    intensity.setParent (this);
    masks.setParent (this);
    cachedInput.setParent (this);
    cachedOutput.setParent (this);
}

TextureModifier::~TextureModifier() = default;

void TextureModifier::addHelpers (HelpersHost& host)
{
    host.addHelper (*this);

    for (int i = 0; i < masks.getNumElements(); ++i)
        if (auto* mask = masks.getTypedElement (i); mask != nullptr && mask->activation.getValue() == zek::ActivationState::active)
            mask->addHelpers (host);
}

juce::Colour TextureModifier::getDisplayColour() const
{
    return juce::Colour (120, 140, 255);
}

double TextureModifier::getRenderingGamma() const
{
    auto* parent = getParentElement();

    // Modifiers held by modifiers recurse here, so the question climbs until it reaches an owner
    // that is no modifier.
    if (auto* modifier = dynamic_cast<TextureModifier*> (parent))
        return modifier->getRenderingGamma();

    if (auto* generator = dynamic_cast<TextureGenerator*> (parent))
        return generator->getRenderingGamma();

    if (auto* map = dynamic_cast<ContentMap*> (parent))
        return map->getRenderingGamma();

    if (auto* renderer = dynamic_cast<TextureRenderer*> (parent))
    {
        SceneTargetSet targets;
        zek::IgnoreVariableDependenciesDeclarator ignored;
        renderer->collectSceneTargets (targets, true, ignored);

        // A renderer without scene targets does not settle the gamma; the search goes on with its
        // ancestors below.
        if (! targets.empty())
            return getTargetsRenderingGamma (targets, *renderer);
    }

    if (parent != nullptr)
    {
        // Reached only when the direct parent gave no answer. A generator anywhere above is
        // preferred to a content map, even when the map is the nearer of the two.
        if (auto* generator = zek::findAncestorOfType<TextureGenerator> (*parent, -1))
            return generator->getRenderingGamma();

        if (auto* map = zek::findAncestorOfType<ContentMap> (*parent, -1))
            return map->getRenderingGamma();
    }

    if (auto* pipeline = findPipeline (*this))
        return pipeline->getGammaValue();

    return graphics::GammaValue::defaultGamma;
}

Texture* TextureModifier::getMaskTexture (const TextureGenerationResult& result) const
{
    if (maskRenderer != nullptr)
        return maskRenderer->renderMaskStack (result, masks, intensity.getValue());

    auto* resources = GraphicsStandardResources::get();
    return resources != nullptr ? &resources->getWhiteTexture() : nullptr;
}

bool TextureModifier::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Answering true here keeps the name from reaching the base class, and nothing is read from
    // it.
    if (name == "previewMask")
        return true;

    if (name == "compositeMask")
    {
        // The mask was stored as an object of its own: its body holds the entries.
        const auto stored = importer.getCurrentState();
        // When the stored value owns no body, nothing is pushed, and the two lookups below run on
        // the importer's current state as it stands.
        auto* body = stored != nullptr ? stored->getOwnedStatePointer() : nullptr;

        if (body != nullptr)
            importer.pushState (zek::StatePtr (body));

        // Both entries are optional: a missing one leaves its member as it is, so `intensity`
        // keeps the 1.0 of the constructor if nothing else has set it.
        if (importer.findVariableValue ("opacity") != nullptr)
            importer.readObjectVariable ("opacity", intensity);

        if (importer.findVariableValue ("masks") != nullptr)
            importer.readObjectVariable ("masks", masks);

        // Popped under the same condition as the push, so the importer's stack is balanced again
        // for the variables that follow.
        if (body != nullptr)
            importer.popState();

        return true;
    }

    return AnnotatedElement::loadVariable (importer, name);
}

bool TextureModifier::preload()
{
    maskRenderer = std::make_unique<TextureMaskFrameBufferRenderer>();
    maskRenderer->initialize (getGraphicsContext(), this, {}, false);
    return true;
}

void TextureModifier::unload()
{
    // The test allows unload without an earlier preload. The frame buffer goes back first, while
    // the renderer still exists to release it.
    if (maskRenderer != nullptr)
        maskRenderer->releaseFrameBuffer();

    maskRenderer.reset();
}

//==============================================================================
Canvas* TextureModifier::findModifierResolutionSource (juce::String& name)
{
    // The outermost of the modifiers that hold this one decides.
    auto* outermost = this;

    // Only direct parents count. With C held by B and B held by A, the loop stops at A, and the
    // element that holds A is examined below.
    while (auto* holder = dynamic_cast<TextureModifier*> (outermost->getParentElement()))
        outermost = holder;

    auto* owner = outermost->getParentElement();

    if (owner == nullptr)
        return nullptr;

    if (auto* generator = dynamic_cast<TextureGenerator*> (owner))
    {
        name = "Parent";
        return generator;
    }

    if (auto* map = dynamic_cast<ContentMap*> (owner))
    {
        name = "Content Map";
        return &map->rasterizer;
    }

    if (dynamic_cast<TextureRenderer*> (owner) != nullptr)
    {
        // The name is set before the layer is looked for, so a null answer from this branch still
        // leaves "Texture Generator" in name.
        name = "Texture Generator";
        auto* layer = dynamic_cast<TextureLayer*> (owner->getParentElement());

        if (layer == nullptr)
            layer = zek::findAncestorOfType<TextureLayer> (*owner, -1);

        return layer != nullptr ? layer->getGenerator() : nullptr;
    }

    if (dynamic_cast<Layer*> (owner) != nullptr)
    {
        if (owner->getClassName() == pluginClassNames::pull3dChannelLayer)
        {
            name = owner->getName() + " Render Resolution";
            return &getElementCanvas (*this);
        }

        // A layer without a "channel" variable of this pointer type falls through to "Context".
        // One whose pointer is empty, or points to something that is no canvas, ends here with
        // null.
        if (auto* channel = dynamic_cast<zek::ObjectWeakPointer*> (owner->findVariable ("channel")))
        {
            name = "Channel";
            return dynamic_cast<Canvas*> (channel->get());
        }
    }

    name = "Context";
    return &getElementCanvas (*this);
}

//==============================================================================
void TextureModifier::apply (TextureGenerationResult& result)
{
    const ElementGpuTimerScope profiling (*this);
    const auto frame = getFrameNumber();

    // A hit needs the same frame, the same input and a texture at both ends. A step that gave no
    // texture leaves a null output, so it is tried again when asked for in the same frame.
    if (frame == cachedFrame && cachedInput.get() == result.texture && cachedInput.get() != nullptr
         && cachedOutput.get() != nullptr)
    {
        result.texture = cachedOutput.get();
        return;
    }

    // The input has to be noted before modifyTexture runs, because that call puts its own texture
    // in result.texture and the key would be lost.
    cachedInput.set (result.texture, false);
    cachedFrame = frame;

    {
        // The inner braces end the publication as soon as modifyTexture is done, before the output
        // is cached.
        const TextureGenerationScope published (result, frame);

        // A refusal becomes a null texture, whatever modifyTexture left in the record, so the
        // caller has one thing to test.
        if (! modifyTexture (result))
            result.texture = nullptr;
    }

    cachedOutput.set (result.texture, false);
}

bool TextureModifier::applyTextureModifiers (zek::OwnedVector<TextureModifier>& modifiers, TextureGenerationResult& result)
{
    for (int i = 0; i < modifiers.getNumElements(); ++i)
    {
        auto* modifier = modifiers.getTypedElement (i);

        if (modifier == nullptr || modifier->activation.getValue() != zek::ActivationState::active)
            continue;

        modifier->apply (result);

        // On failure the record is left with a null texture. Callers that still need their own
        // texture therefore pass a copy, as getModifiedTexture and TextureGenerator::generate do.
        if (result.texture == nullptr)
            return false;
    }

    return true;
}

Texture* TextureModifier::getModifiedTexture (zek::OwnedVector<TextureModifier>& modifiers, const TextureGenerationResult& result)
{
    auto copy = result;
    return applyTextureModifiers (modifiers, copy) ? copy.texture : nullptr;
}

void TextureModifier::addModifierHelpers (zek::OwnedVector<TextureModifier>& modifiers, HelpersHost& host)
{
    for (int i = 0; i < modifiers.getNumElements(); ++i)
        if (auto* modifier = modifiers.getTypedElement (i); modifier != nullptr && modifier->activation.getValue() == zek::ActivationState::active)
            modifier->addHelpers (host);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (TextureModifier)

TextureModifierClass::TextureModifierClass()
    : CppClassOf ({ "AnnotatedElement", true,
                    { { "friendlyName", "\"2D Modifier\"" }, { "documentExtension", "\"2dm\"" }, { "mainValue", "\"intensity\"" } },
                    { ZEK_VARIABLE (TextureModifier, intensity, "Percentage", false,
                                    { { "default", "1.0" }, { "excludeFromPresets", "true" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (TextureModifier, masks, "OwnedVector(TextureMask)", false, { { "excludeFromPresets", "true" } }) } })
{
}

} // namespace palvo
