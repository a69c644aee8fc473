/*
 * Produces a generator's picture on demand. generate prepares the generator, lets the kind's
 * produceTexture fill the result, sends a copy through the modifiers and, while helpers are
 * recorded, swaps the texture for a decorator that carries them. generateTexture, getShaderObject
 * and the warm-up in preload all go through it. The remaining code places the generator in its
 * surroundings: resolution, gamma and rendering parameters are looked up from the objects above,
 * while canvas changes are signalled up to them. Loading puts the modifiers last.
 */
#include "PalvoSDK/Layer/TextureGenerator.h"

#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/SurfaceComponent.h"
#include "PalvoSDK/Layer/Placement2d.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationScope.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/Texture/TextureMaskFrameBufferRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/SharedElement.h"
#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

namespace
{
    /** object itself when it is a T, else its parent when that is one, else its nearest T above. */
    template <class T>
    T* findSelfOrAbove (zek::Object* object)
    {
        // Null is accepted so that callers can pass getParent() without testing it.
        if (object == nullptr)
            return nullptr;

        if (auto* self = dynamic_cast<T*> (object))
            return self;

        return zek::findAncestorOfType<T> (*object, -1);
    }
}

//==============================================================================
TextureGenerator::TextureGenerator()
{
    modifiers.setParent (this);
    helpersTexture.setParent (this);
    renderingGamma.setParent (this);
    canvasChangedTrigger.setParent (this);
}

TextureGenerator::~TextureGenerator() = default;

Box2d TextureGenerator::getContentBox() const
{
    return Box2d (Box2d::Initial::unit);
}

bool TextureGenerator::generate (TextureGenerationResult& result)
{
    const ElementGpuTimerScope profiling (*this);

    if (! isLoaded())
        performPreload();

    // A negative frame means that the generator was never updated. Without frame information the
    // update is left out and generation goes on.
    if (getLastUpdateFrame() < 0)
        if (auto* frame = getFrameInformation())
            postUpdate (*frame);

    result.canvas = this;

    // A kind that answers true but leaves no texture counts as a failure too, so the modifiers and
    // helpers below can rely on a texture being there.
    if (! produceTexture (result) || result.texture == nullptr)
        return false;

    // The modifiers work on a copy: when one of them gives nothing, the generator's own texture stays.
    auto modified = result;

    if (TextureModifier::applyTextureModifiers (modifiers, modified))
        result = modified;

    if (areHelpersRecordedOnThisThread())
    {
        // The plain texture must go into the decorator before result is pointed at the decorator
        // below; the other way round, the decorator would be given itself. Helpers are added in a
        // fixed order: the generator, its tools, then its active modifiers.
        helpersTexture.setTexture (result.texture, DecoratorTexture::ImportHelpers::yes);
        helpersTexture.addHelper (*this);
        Tool::renderHelpersOfTools (tools, helpersTexture);
        TextureModifier::addModifierHelpers (modifiers, helpersTexture);
        result.texture = &helpersTexture;
    }

    return true;
}

std::unique_ptr<TextureLayer> TextureGenerator::createTextureLayer (zek::Class* placementClass)
{
    jassert (getParent() == nullptr);   // the new layer takes the generator into its `generator`

    auto renderer = std::make_unique<SingleTextureRenderer>();

    if (placementClass != nullptr)
        if (auto* placement = dynamic_cast<Placement2d*> (placementClass->createObject()))
            renderer->setPlacement (placement);

    auto layer = std::make_unique<TextureLayer>();
    layer->generator.set (this, true);
    // The layer takes the renderer over. Without release the unique_ptr would delete it at the end
    // of this method while the layer still pointed to it.
    layer->setRenderer (renderer.release());
    return layer;
}

Canvas* TextureGenerator::findResolutionSource (juce::String& name)
{
    auto* element = getParentElement();

    // A missing parent element does not mean a missing parent: the device is searched for along
    // the plain object parents, beginning with the direct one.
    if (element == nullptr)
    {
        auto* device = findSelfOrAbove<VideoOutputDevice> (getParent());

        if (device == nullptr)
            return nullptr;

        name = "Device";
        return device;
    }

    for (; element != nullptr; element = element->getParentElement())
    {
        // Tested ahead of the canvas check, so these kinds are passed over even if one of them is
        // a canvas itself.
        if (dynamic_cast<SharedElement*> (element) != nullptr || dynamic_cast<ShapeRenderer*> (element) != nullptr
             || dynamic_cast<SurfaceComponent*> (element) != nullptr)
            continue;

        // The modifier's answer is final, even when it is null; the walk does not resume above it.
        if (auto* modifier = dynamic_cast<TextureModifier*> (element))
            return modifier->findModifierResolutionSource (name);

        if (auto* map = dynamic_cast<ContentMap*> (element))
        {
            name = "Content Map";
            return &map->rasterizer;
        }

        if (auto* canvas = dynamic_cast<Canvas*> (element))
        {
            name = "Parent";
            return canvas;
        }

        if (auto* layer = dynamic_cast<TextureLayer*> (element))
        {
            if (auto* compo = findSelfOrAbove<Compo> (layer->getParent()))
            {
                name = "Parent Compo";
                return compo;
            }

            SceneTargetSet targets;
            layer->collectTargets (targets, false);

            // With no target or several there is no single canvas to inherit. For two targets,
            // say, name stays untouched and the walk moves on to the element above the layer.
            if (targets.size() == 1)
            {
                name = "Scene Target";
                return *targets.begin();
            }
        }
    }

    return nullptr;
}

//==============================================================================
Box2d TextureGenerator::getBounds() const
{
    auto box = getContentBox();

    // The masks of a mask modifier narrow the box; the modifier class comes from a library of its own,
    // and without it no modifier of the list is one.
    auto* maskModifierClass = zek::findClass (pluginClassNames::maskTextureModifier);

    if (maskModifierClass == nullptr)
        return box;

    for (int i = 0; i < modifiers.getNumElements(); ++i)
    {
        auto* modifier = modifiers.getTypedElement (i);

        // The class is compared exactly, so a modifier of a class derived from the mask modifier
        // would not narrow the box.
        if (modifier != nullptr && modifier->activation.getValue() == zek::ActivationState::active
             && modifier->getClass() == maskModifierClass)
            box.intersect (TextureMaskFrameBufferRenderer::computeMaskStackBox (modifier->masks));
    }

    return box;
}

zek::Object* TextureGenerator::getRenderingParameters()
{
    auto* compo = findSelfOrAbove<Compo> (this);
    return compo != nullptr ? &compo->rasterizer.quality : nullptr;
}

// For an anchor the answer is whatever getSecondCanvasOfChild gives. The version here gives null
// for it, so a kind with an anchor must override that method to name its source.
Canvas* TextureGenerator::getCanvasOfChild (zek::Object& child)
{
    // A kind's anchor is placed in its source, not in the generator's own output.
    if (&child == findVariable ("anchor") && child.getClassName() == "Canvas2dPosition" && dynamic_cast<Canvas2dPosition*> (&child) != nullptr)
        return getSecondCanvasOfChild (child);

    return this;
}

Canvas* TextureGenerator::getSecondCanvasOfChild (zek::Object& child)
{
    // The address compared is that of the list itself; a single modifier passed as child gets
    // null.
    return &child == &modifiers ? this : nullptr;
}

void TextureGenerator::signalCanvasChanged()
{
    CanvasProvider::signalCanvasChanged();

    if (auto* layer = findSelfOrAbove<TextureLayer> (getParent()))
        layer->generatorChanged();

    if (auto* parent = getParent())
    {
        // The direct parent is tried first, then the providers above it. Only the one found is
        // called: when it is a generator too, its own signal carries the change further up.
        auto* provider = dynamic_cast<CanvasProvider*> (parent);

        if (provider == nullptr)
            provider = findParentCanvasProvider (*parent, -2);

        if (provider != nullptr)
            provider->signalCanvasChanged();
    }
}

double TextureGenerator::getRenderingGamma() const
{
    // The searches below start at the parent, so a generator that is itself a composition does not
    // find itself there; its own gamma is used only when the surroundings give none.
    if (auto* parent = getParentElement())
    {
        if (auto* layer = dynamic_cast<TextureLayer*> (parent))
        {
            SceneTargetSet targets;
            layer->collectTargets (targets, true);

            if (! targets.empty())
                return getTargetsRenderingGamma (targets, *layer);
        }

        // A composition that returns no gamma value does not end the search; the content map is
        // asked next.
        if (auto* compo = findSelfOrAbove<Compo> (parent))
            if (auto* gamma = compo->getRenderingGammaValue())
                return gamma->getValue();

        if (auto* map = findSelfOrAbove<ContentMap> (parent))
            return map->getRenderingGamma();
    }

    // The cast is needed because getRenderingGammaValue is not const; the value is only read here.
    auto* own = const_cast<TextureGenerator*> (this)->getRenderingGammaValue();
    return own != nullptr ? own->getValue() : renderingGamma.getValue();
}

zek::Object* TextureGenerator::getShaderObject()
{
    // This is a full generation, with preload on demand, modifiers and helpers, not a look at a
    // stored texture.
    return generateTexture (*this);
}

zek::Class* TextureGenerator::getFallbackShaderClass()
{
    return zek::findClass (pluginClassNames::uniformTextureGenerator);
}

//==============================================================================
juce::Colour TextureGenerator::getDisplayColour() const
{
    return juce::Colour (120, 140, 255);
}

bool TextureGenerator::preload()
{
    if (getRootElement() != this)
        return true;

    // The scope lasts to the end of the method, so the default result is published during the
    // warm-up draw as well as during the generation.
    const TextureGenerationScope scope (getDefaultCanvasAndTexture(), TextureGenerationScope::preloadTag);
    auto* texture = generateTexture (*this);
    auto* context = getGraphicsContext();

    if (texture != nullptr && getParentElement() == nullptr && context != nullptr)
    {
        // Drawn once without a target: what the texture draws with is made now, not at its first frame.
        auto renderer = ConcreteGraphicsRenderer::create (*context, true);
        renderer->pushBlendingMode (GraphicsRenderer::normalBlending);
        renderer->renderTexture (texture, 1.0);
        renderer->popBlendingMode();
    }

    return true;
}

bool TextureGenerator::load (zek::ObjectImporter& importer)
{
    // A copy: the importer's stack of States grows below, which moves what it holds.
    const auto current = importer.getCurrentState();
    const auto index = current != nullptr && current->getType() == zek::State::Type::variables
                         ? current->indexOfVariable ("modifiers") : -1;

    // Nothing needs moving when "modifiers" is absent or already last. With file, modifiers,
    // anchor the index is 1 and the last index 2, so the state is rebuilt as file, anchor,
    // modifiers.
    if (index < 0 || index == current->getNumVariables() - 1)
        return AnnotatedElement::load (importer);

    // The modifiers are read last, once the variables that decide their canvas are in place.
    auto reordered = zek::makeState (*current);
    // The inner call runs first, so the entry has left its old place before it is added at the
    // end.
    reordered->addVariable ("modifiers", reordered->takeVariable ("modifiers"));
    importer.pushState (reordered);
    const auto ok = AnnotatedElement::load (importer);
    // Popped whether or not the load succeeded, so that the importer is back at the caller's state
    // in both cases.
    importer.popState();
    return ok;
}

bool TextureGenerator::canAssignFrom (const zek::Object& other) const
{
    return dynamic_cast<const TextureGenerator*> (&other) != nullptr;
}

bool TextureGenerator::assignFrom (const zek::Object& other)
{
    auto* source = dynamic_cast<const TextureGenerator*> (&other);

    if (source == nullptr)
        return false;

    // The pointers are gathered before setElements is called, because taking the objects over
    // could change the source's list while it is being walked. An empty source empties this list,
    // and nothing but the modifiers is carried across, since the two generators may be of
    // different kinds.
    std::vector<zek::Object*> taken;

    for (int i = 0; i < source->modifiers.getNumElements(); ++i)
        taken.push_back (source->modifiers.getElement (i));

    modifiers.setElements (taken, true);
    return true;
}

//==============================================================================
Texture* generateTexture (TextureGenerator& generator)
{
    TextureGenerationResult result;
    return generator.generate (result) ? result.texture : nullptr;
}

bool hasActiveModifiers (const zek::OwnedVector<TextureModifier>& modifiers)
{
    // The comparison is exact, so 0.001 counts. applyTextureModifiers looks at the activation
    // alone: a modifier at intensity 0 is still applied there although it does not count here.
    for (int i = 0; i < modifiers.getNumElements(); ++i)
        if (auto* modifier = modifiers.getTypedElement (i))
            if (modifier->activation.getValue() == zek::ActivationState::active && modifier->intensity.getValue() != 0.0)
                return true;

    return false;
}

//==============================================================================
ReferenceTextureGenerator::ReferenceTextureGenerator()
{
    referencer.setParent (this);
}

ImageFileTextureGenerator::ImageFileTextureGenerator()
{
    file.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (TextureGenerator)
PALVO_DEFINE_STATIC_CLASS (ReferenceTextureGenerator)
PALVO_DEFINE_STATIC_CLASS (ImageFileTextureGenerator)

TextureGeneratorClass::TextureGeneratorClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "friendlyName", "\"2D Generator\"" }, { "documentExtension", "\"compo\"" } },
                    { ZEK_VARIABLE (TextureGenerator, modifiers, "OwnedVector(TextureModifier)", false, { { "showAtBottom", "true" } }) } })
{
}

// The `false` marks a class that can be instantiated, where TextureGenerator passes `true` as an
// abstract one. `modifiers` comes with the base class and is not listed again.
ReferenceTextureGeneratorClass::ReferenceTextureGeneratorClass()
    : CppClassOf ({ "TextureGenerator", false, {},
                    { ZEK_VARIABLE (ReferenceTextureGenerator, referencer, "Referencer(TextureGenerator)", false) } })
{
}

// Registered the same way, adding only `file` to what the base declares.
ImageFileTextureGeneratorClass::ImageFileTextureGeneratorClass()
    : CppClassOf ({ "TextureGenerator", false, {},
                    { ZEK_VARIABLE (ImageFileTextureGenerator, file, "FileReference(Color2dBuffer)", false) } })
{
}

} // namespace palvo
