#pragma once

#include "Graphics/Type/RenderingGammaProvider.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>

namespace palvo
{

class Canvas;
class HelpersHost;
class TextureGenerationResult;
class TextureMask;
class TextureMaskFrameBufferRenderer;

//==============================================================================
/**
    An element that turns one texture into another for the current frame (a colour correction, a
    blur, a distortion): the items of the ordered `modifiers` lists of texture generators and the
    other owners of such lists, applied in order, each one's output the next one's input. Its effect
    is weighted by `intensity` (Percentage, 1 by default) and limited by its `masks` (texture masks,
    combined in order into one mask texture between preload and unload). It keeps its last output for the frame, so
    that a texture asked for twice in one frame is modified once. The content of a "2dm" document.
    Abstract: each kind says how it modifies (modifyTexture).

    Modifiers are applied on the rendering service's thread only.
*/
class TextureModifier : public AnnotatedElement,
                        public graphics::RenderingGammaProvider
{
public:
    TextureModifier();
    ~TextureModifier() override;

    zek::Percentage intensity;
    zek::OwnedVector<TextureMask> masks;

    //==============================================================================
    /** Records this modifier's helpers into host (a graphics renderer or a helpers texture), then
        those of each active mask. */
    virtual void addHelpers (HelpersHost& host);
    /** Reads result's texture and puts the modified one in its place; false when it cannot make one. */
    virtual bool modifyTexture (TextureGenerationResult& result) = 0;

    //==============================================================================
    /** The texture the modifier's effect is weighted by, for result (its red channel counts): between
        preload and unload the combined `masks` scaled by `intensity` (without an active mask, the
        uniform mask of `intensity` clamped to [0, 1]); otherwise the opaque white texture of the
        rendering service's standard resources (the modifier then applies at full strength), null
        without standard resources. Valid until the next call. Rendering thread. */
    Texture* getMaskTexture (const TextureGenerationResult& result) const;
    /** The renderer of the masks, between preload and unload; null otherwise. */
    TextureMaskFrameBufferRenderer* getMaskRenderer() const noexcept     { return maskRenderer.get(); }

    //==============================================================================
    /** Opaque (120, 140, 255). */
    juce::Colour getDisplayColour() const override;
    bool isRenderable() const override              { return true; }
    /** The gamma of the nearest of: the parent element when it is a modifier or a generator; the
        parent when it is a content map, or a texture renderer drawing into scene targets (their
        common gamma); the generator, then the content map, above the parent; the pipeline above the
        modifier; else 2.2. */
    double getRenderingGamma() const override;
    /** Older documents: a stored "compositeMask" gives its "opacity" to `intensity` and its "masks"
        to `masks`; a stored "previewMask" is dropped. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** Makes the mask renderer for the element's graphics context (its frame buffer when first
        used); true. */
    bool preload() override;
    /** The mask renderer gives back its frame buffer and goes. */
    void unload() override;

    /**
        The canvas whose resolution the modifier inherits, with its short name in name: going up
        through the modifiers that hold this one, the owner of the outermost one decides: a generator
        ("Parent"), a content map ("Content Map"), a texture renderer (the generator of its texture
        layer, "Texture Generator"), a layer (a channel layer's canvas, or the object its weak
        pointer "channel" points to, "Channel"), else the element's canvas ("Context"). Null when
        the owner gives none.
    */
    Canvas* findModifierResolutionSource (juce::String& name);

    //==============================================================================
    /** Applies each active modifier of modifiers in order to result (the list's size is read again
        after each one); stops and answers false as soon as one leaves no texture; true otherwise,
        also for an empty list. */
    static bool applyTextureModifiers (zek::OwnedVector<TextureModifier>& modifiers, TextureGenerationResult& result);
    /** The texture that the chain makes of a copy of result (the caller's record is left alone), or
        null when the chain leaves none. */
    static Texture* getModifiedTexture (zek::OwnedVector<TextureModifier>& modifiers, const TextureGenerationResult& result);
    /** addHelpers (host) of every active modifier of the list. */
    static void addModifierHelpers (zek::OwnedVector<TextureModifier>& modifiers, HelpersHost& host);

    static zek::Class* getStaticClass() noexcept;

private:
    // The last modification: its frame (a value no frame number takes at first), its input and output.
    juce::int64 cachedFrame = 4294967295;
    zek::WeakPointer<Texture> cachedInput, cachedOutput;
    std::unique_ptr<TextureMaskFrameBufferRenderer> maskRenderer;

    /** One modifier's step of the chain: served from the frame's cache when the input is the one
        cached, else modifyTexture with result published as the current generation result. */
    void apply (TextureGenerationResult& result);
};

/** The meta-class "TextureModifier": abstract, base "AnnotatedElement", friendlyName "2D Modifier",
    documentExtension "2dm", mainValue "intensity"; intensity (Percentage, 1.0, excluded from presets,
    often animated), masks (OwnedVector(TextureMask), excluded from presets). */
class TextureModifierClass : public zek::CppClassOf<TextureModifier, TextureModifierClass>
{ public: TextureModifierClass(); };

} // namespace palvo
