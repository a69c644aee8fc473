#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"
#include "PalvoSDK/Layer/Texture/NormalizeMaskTexture.h"
#include "PalvoSDK/Layer/Texture/TextureMask.h"
#include "PalvoSDK/Layer/Texture/TextureMaskTexture.h"
#include "PalvoSDK/Type/Box2d.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace palvo
{

class TextureGenerationResult;

//==============================================================================
/**
    Combines a list of texture masks into one mask texture (whose red channel is the mask), on the
    GPU: each active mask, in list order, is drawn at its opacity with its blending mode onto what
    the masks before it left, the first onto a target cleared to 0. Two shortcuts skip the frame
    buffer: no active mask is a uniform mask, and a single add or replace mask that can be used
    directly is its own texture, at most weighted. The stack is drawn again only when its change
    count moves. Its output is read as drawn, never converted from one gamma to another.

    Made by whoever owns a mask list (a texture modifier between its preload and unload), and
    initialised by it with a context (FrameBufferRenderer::initialize). Its answers are its own
    embedded mask textures or its output texture, valid until its next renderMaskStack. Rendering
    service thread.
*/
class TextureMaskFrameBufferRenderer : public FrameBufferRenderer
{
public:
    TextureMaskFrameBufferRenderer();
    ~TextureMaskFrameBufferRenderer() override;

    /** The combined mask of masks for result, scaled by intensity (normally the owner's intensity,
        0 to 1): the uniform mask of the intensity clamped to [0, 1] when no mask is active (or when
        the combination fails); the texture of a single active add or replace mask weighted by
        intensity × its opacity; else the stack drawn at the resolution of result's canvas. Never
        null. */
    Texture* renderMaskStack (const TextureGenerationResult& result, const zek::OwnedVector<TextureMask>& masks, double intensity);

    /** The part of the canvas (normalised coordinates) where the combined mask of masks can be
        other than 0: the unit box when no active mask tells its bounds. */
    static Box2d computeMaskStackBox (const zek::OwnedVector<TextureMask>& masks);

    /** What the shortcuts answer: the uniform mask, a mask texture weighted, any texture's red
        channel weighted. */
    FullMaskTexture fullMask;
    NormalizeMaskTexture normalizeMask;
    TextureMaskTexture textureMask;

private:
    Texture* getUniformMask (double intensity);
    /** texture as a mask at factor: itself when it is a MaskTexture and factor is exactly 1. */
    Texture* wrap (Texture& texture, double factor);
    /** The frame-buffer path; null when the pass cannot begin or gives no texture. */
    Texture* renderStack (const TextureGenerationResult& result, const zek::OwnedVector<TextureMask>& masks, double intensity);

    JUCE_DECLARE_NON_COPYABLE (TextureMaskFrameBufferRenderer)
};

} // namespace palvo
