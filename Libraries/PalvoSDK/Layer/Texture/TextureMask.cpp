/*
 * Gives a 2D mask its canvas and draws it into a renderer's current target. The mask has no size
 * of its own: it searches its parents for the element it works for and takes over that canvas's
 * size and resolution, on preload, in preUpdate, and again when either is asked for while still
 * zero. Drawing asks the concrete kind for a texture, remembers it, then draws it at the mask's
 * opacity and blending mode.
 */
#include "PalvoSDK/Layer/Texture/TextureMask.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/Layer/Shape/ShapeModifier.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TextureMask::TextureMask() : opacity (1.0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &resolution, &blendingMode, &opacity, &inverse })
        variable->setParent (this);

    // These two are parented as well, although the meta-class below does not declare them as
    // variables.
    canvasChangedTrigger.setParent (this);
    lastMaskTexture.setParent (this);
}

TextureMask::~TextureMask() = default;

void TextureMask::addHelpers (HelpersHost& host)
{
    host.addHelper (*this);
}

void TextureMask::renderMask (GraphicsRenderer& renderer, const TextureGenerationResult& result)
{
    auto* texture = createMaskTexture (result);
    // Recorded before the null check, so a mask that fails to make a texture also clears the one
    // remembered from an earlier draw.
    setLastMaskTexture (texture);

    if (texture == nullptr)
        return;

    // The pop below must stay paired with this push, or later draws would inherit this mask's
    // mode.
    renderer.pushBlendingMode (TextureMaskBlendingMode::getRendererBlendingMode (blendingMode.getValue()));
    renderer.renderTexture (texture, opacity.getValue());
    renderer.popBlendingMode();
}

Texture* TextureMask::getLastMaskTexture() const
{
    return lastMaskTexture.get();
}

void TextureMask::setLastMaskTexture (Texture* texture)
{
    lastMaskTexture.set (texture, false);
}

//==============================================================================
Canvas* TextureMask::findResolutionSource (juce::String& name)
{
    // The nearest match wins: a mask in a texture modifier that itself lies in a content area gets
    // the modifier's source. An enclosing mask matches none of the three tests, so the walk passes
    // it.
    for (auto* element = getParentElement(); element != nullptr; element = element->getParentElement())
    {
        if (auto* modifier = dynamic_cast<TextureModifier*> (element))
            return modifier->findModifierResolutionSource (name);

        if (auto* area = dynamic_cast<ContentArea*> (element))
        {
            name = "Content Area";
            return area;
        }

        if (dynamic_cast<ShapeModifier*> (element) != nullptr)
        {
            name = "Shape";
            return &getElementCanvas (*element);
        }
    }

    return nullptr;
}

void TextureMask::updateResolutionSource()
{
    juce::String name;
    auto* source = findResolutionSource (name);

    if (source == nullptr)
    {
        // The zero size also marks an unresolved source: while it stands, getSize searches again
        // on each call.
        resolution.setSourceCanvas ("Inherited Resolution", nullptr);
        referenceSize = {};
        return;
    }

    resolution.setSourceCanvas (name + " Resolution", source);
    referenceSize = source->getSize();
}

void TextureMask::updateResolutionSourceOfCanvas() const
{
    // The canvas queries are const; following the source is no change of the mask's own.
    const_cast<TextureMask*> (this)->updateResolutionSource();
}

//==============================================================================
juce::Colour TextureMask::getDisplayColour() const
{
    return juce::Colour (120, 140, 255);
}

bool TextureMask::preUpdate (FrameInformation& frame)
{
    // Comes first so that the base class's update already finds the current size and resolution.
    updateResolutionSource();
    return AnnotatedElement::preUpdate (frame);
}

bool TextureMask::preload()
{
    updateResolutionSource();
    return true;
}

glm::vec2 TextureMask::getSize() const
{
    if (referenceSize.x == 0.0f || referenceSize.y == 0.0f)
        updateResolutionSourceOfCanvas();

    return referenceSize;
}

glm::vec2 TextureMask::getResolution() const
{
    if (resolution.width.getValue() == 0 || resolution.height.getValue() == 0)
        updateResolutionSourceOfCanvas();

    return { (float) resolution.width.getValue(), (float) resolution.height.getValue() };
}

Canvas* TextureMask::getCanvasOfChild (zek::Object&)
{
    // Elsewhere the child gets the mask with the source found last; getSize and getResolution
    // still search if their values are zero.
    if (isRunningInRenderingService())
        updateResolutionSource();

    return this;
}

bool TextureMask::rayHitTest (const FloatSegment3d&, glm::vec3&)
{
    return false;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (TextureMask)

TextureMaskClass::TextureMaskClass()
    : CppClassOf ({ "AnnotatedElement", true,
                    { { "friendlyName", "\"2D Mask\"" }, { "mainValue", "\"opacity\"" }, { "secondValue", "\"blendingMode\"" } },
                    { ZEK_VARIABLE (TextureMask, resolution, "InheritableImageResolution", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (TextureMask, blendingMode, "TextureMaskBlendingMode", false),
                      ZEK_VARIABLE (TextureMask, opacity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (TextureMask, inverse, "Boolean", false) } })
{
}

} // namespace palvo
