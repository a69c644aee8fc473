#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/HitTestable.h"
#include "PalvoSDK/Layer/Texture/TextureMaskBlendingMode.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class GraphicsRenderer;
class HelpersHost;
class Texture;
class TextureGenerationResult;

//==============================================================================
/**
    A 2D mask ("2D Mask"): for every point of a canvas, how much of an effect applies there, 0 to 1.
    Masks stand in ordered lists (a texture modifier's `masks`), combined mask after mask by each
    one's `blendingMode` (add, remove, multiply, replace) at its `opacity` into one mask texture
    (TextureMaskFrameBufferRenderer). `inverse` is for the kinds to apply. Abstract: a kind says
    which texture holds its values (createMaskTexture).

    Its `resolution` follows the canvas of the element it works for (its resolution source): the
    nearest texture modifier above it (that modifier's own resolution source), content area or
    shape modifier, looking past enclosing masks. The mask is a canvas of that resolution and of the
    source's size, and the canvas of its own parts. Hit tests hit nothing.

    Rendering service thread, but for loading and editing.
*/
class TextureMask : public AnnotatedElement,
                    public Canvas,
                    public CanvasProvider,
                    public HitTestable
{
public:
    TextureMask();
    ~TextureMask() override;

    InheritableImageResolution resolution;
    TextureMaskBlendingMode blendingMode;
    zek::Percentage opacity;
    zek::Boolean inverse;

    /** Fires when the canvas the mask gives its parts changes. Not a declared variable. */
    zek::Trigger canvasChangedTrigger;

    //==============================================================================
    /** Hands the mask to host's helpers. */
    virtual void addHelpers (HelpersHost& host);
    /** Whether the mask must go through the stack's frame buffer even alone: false here. */
    virtual bool requiresFrameBuffer() const            { return false; }
    /** Whether a single add or replace mask may be used as it is, without a frame buffer: true here. */
    virtual bool canBeUsedDirectly() const              { return true; }
    /** The texture (a MaskTexture, or any texture whose red channel counts) that holds the mask's
        values for result, valid until the mask makes its next one; null when it cannot make one. */
    virtual Texture* createMaskTexture (const TextureGenerationResult& result) = 0;
    /** Draws the mask into renderer's current target: createMaskTexture (remembered as the last
        mask texture), drawn at `opacity` with the blending mode of `blendingMode`; nothing when
        there is no texture. */
    virtual void renderMask (GraphicsRenderer& renderer, const TextureGenerationResult& result);
    /** The samples per pixel the mask needs of the stack's frame buffer: 1 here. */
    virtual int getRequiredMultiSampling() const        { return 1; }

    /** The mask texture the mask made last (renderMask or the stack's shortcut), or null. */
    Texture* getLastMaskTexture() const;
    /** Records texture as the last mask texture (not owned). */
    void setLastMaskTexture (Texture* texture);

    /** The canvas the mask works for, its short name in name (the caller adds " Resolution"): from
        the parent up, past masks and other elements, the first texture modifier gives its own
        resolution source, a content area itself ("Content Area"), a shape modifier its element
        canvas ("Shape"). Null when there is none. */
    Canvas* findResolutionSource (juce::String& name);
    /** `resolution` follows the source under its name + " Resolution", and the reference size
        becomes the source's size; no source and (0, 0) when findResolutionSource finds none. */
    void updateResolutionSource();

    //==============================================================================
    /** Opaque (120, 140, 255). */
    juce::Colour getDisplayColour() const override;
    bool isRenderable() const override                  { return true; }
    /** The resolution source, then the element's update. */
    bool preUpdate (FrameInformation& frame) override;
    /** The resolution source; true. */
    bool preload() override;

    /** The resolution source's size (updated first when it has a zero side). */
    glm::vec2 getSize() const override;
    /** `resolution`'s width and height (the source updated first when one of them is 0). */
    glm::vec2 getResolution() const override;
    zek::Object& asObject() override                    { return *this; }
    /** The mask itself (its source updated first on the rendering service). */
    Canvas* getCanvasOfChild (zek::Object& child) override;
    zek::Trigger* getCanvasChangedTrigger() override    { return &canvasChangedTrigger; }

    /** No hit. */
    bool rayHitTest (const FloatSegment3d& segment, glm::vec3& position) override;

    static zek::Class* getStaticClass() noexcept;

private:
    glm::vec2 referenceSize { 0.0f, 0.0f };
    mutable zek::WeakPointer<Texture> lastMaskTexture;

    void updateResolutionSourceOfCanvas() const;
};

/** The meta-class "TextureMask": abstract, base "AnnotatedElement", friendlyName "2D Mask",
    mainValue "opacity", secondValue "blendingMode"; resolution (InheritableImageResolution,
    advanced), blendingMode, opacity (1.0, often animated), inverse. */
class TextureMaskClass : public zek::CppClassOf<TextureMask, TextureMaskClass>
{ public: TextureMaskClass(); };

} // namespace palvo
