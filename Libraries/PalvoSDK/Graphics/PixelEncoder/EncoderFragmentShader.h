#pragma once

#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Type/GammaValue.h"
#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/PixelSize.h"

namespace palvo
{

//==============================================================================
/**
    The colour pipeline shared by the fragment stages that turn a rendered texture into the pixel
    layout of an output frame. Its snippet "EncoderFragmentShader.pglsl" (`getEncodedColor`) looks
    `inputTexture` up at the pixel's coordinate (one texel footprint, y flipped with `verticalFlip`),
    clamps the colour to [0, 1], composites it on opaque black when `blackOpaqueBackGround` is set,
    converts its rgb from `textureGamma` to `encoderGamma`, premultiplies it when `premultiplyAlpha`
    is set, maps it through `colorSpace` (the product colorSpace × (r, g, b, 1) of a column-major
    matrix: the inverse of a pixel format's getColorSpaceMatrix() gives Y, Cb, Cr), and scales alpha by `alphaScaleFactor` (times
    255/256 unless the factor is exactly 1, so that a full alpha stays below the next stored step).

    Variables, in this order (no declared defaults: these are the constructor's):
    `inputTexture` ("WeakPointer(Texture)", null: the encoder does not own it), `colorSpace`
    ("Matrix4d", identity), `alphaScaleFactor` ("Real", 0: alpha 0 until set), `blackOpaqueBackGround`,
    `premultiplyAlpha`, `verticalFlip` ("Boolean", false), `outputResolution` ("PixelSize", 0 × 0:
    the size of the frame written, which the packed 4:2:2 encoder needs for its column parity),
    `textureGamma` and `encoderGamma` ("GammaValue", 2.2).

    The pixel encoder makes one of the concrete encoders below per output format, fills these
    variables and renders it full frame. Like every object, used by one thread at a time (the
    rendering thread).
*/
class EncoderFragmentShader : public graphics::FragmentShader
{
public:
    EncoderFragmentShader();
    ~EncoderFragmentShader() override;

    zek::WeakPointer<Texture> inputTexture;
    graphics::Matrix4d colorSpace;
    zek::Real alphaScaleFactor;
    zek::Boolean blackOpaqueBackGround;
    zek::Boolean premultiplyAlpha;
    zek::Boolean verticalFlip;
    zek::PixelSize outputResolution;
    graphics::GammaValue textureGamma;
    graphics::GammaValue encoderGamma;

    /** The registered meta-class, null while the PixelEncoder library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** Writes the encoded colour as it is to the first colour target (RGBA in any colour space).
    Snippet "TextureToMuxedFragmentShader.pglsl". */
class TextureToMuxedFragmentShader : public EncoderFragmentShader
{
public:
    ~TextureToMuxedFragmentShader() override;
    static zek::Class* getStaticClass() noexcept;
};

/** Packed 4:2:2, one (chroma, luma) pair per pixel in red and green: with a colour space mapping
    RGB to (Y, Cb, Cr), the encoded green (Cb) on even columns and blue (Cr) on odd ones, then the
    encoded red (Y); blue and alpha 0. The parity follows the unflipped column of the frame `outputResolution` wide.
    Snippet "TextureToMuxedUYVY422FragmentShader.pglsl"; MuxedUYVY422ToTexture reads it back. */
class TextureToMuxedUYVY422FragmentShader : public EncoderFragmentShader
{
public:
    ~TextureToMuxedUYVY422FragmentShader() override;
    static zek::Class* getStaticClass() noexcept;
};

/** Packed YCoCg: red Co + 128/255, green Cg + 128/255, blue the scale code 0, alpha Y, computed
    from the encoded colour's rgb (`colorSpace` is normally the identity). Snippet
    "TextureToMuxedYCoCgFragmentShader.pglsl"; YCoCgToTexture reads it back. */
class TextureToMuxedYCoCgFragmentShader : public EncoderFragmentShader
{
public:
    ~TextureToMuxedYCoCgFragmentShader() override;
    static zek::Class* getStaticClass() noexcept;
};

/** One float per plane: the encoded r, g, b to the first three colour targets. Snippet
    "TextureToPlanar3dFragmentShader.pglsl" (declares `Planar3dFragmentOutput`). */
class TextureToPlanar3dFragmentShader : public EncoderFragmentShader
{
public:
    ~TextureToPlanar3dFragmentShader() override;
    static zek::Class* getStaticClass() noexcept;
};

/** One float per plane: the encoded r, g, b, a to the first four colour targets. Snippet
    "TextureToPlanar4dFragmentShader.pglsl" (declares `Planar4dFragmentOutput`). */
class TextureToPlanar4dFragmentShader : public EncoderFragmentShader
{
public:
    ~TextureToPlanar4dFragmentShader() override;
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "EncoderFragmentShader": base "FragmentShader", its nine variables, the snippet. */
class EncoderFragmentShaderClass : public ShaderClassOf<EncoderFragmentShader, EncoderFragmentShaderClass>
{ public: EncoderFragmentShaderClass(); };
/** The meta-class "TextureToMuxedFragmentShader": base "EncoderFragmentShader". */
class TextureToMuxedFragmentShaderClass : public ShaderClassOf<TextureToMuxedFragmentShader, TextureToMuxedFragmentShaderClass>
{ public: TextureToMuxedFragmentShaderClass(); };
/** The meta-class "TextureToMuxedUYVY422FragmentShader": base "EncoderFragmentShader". */
class TextureToMuxedUYVY422FragmentShaderClass : public ShaderClassOf<TextureToMuxedUYVY422FragmentShader, TextureToMuxedUYVY422FragmentShaderClass>
{ public: TextureToMuxedUYVY422FragmentShaderClass(); };
/** The meta-class "TextureToMuxedYCoCgFragmentShader": base "EncoderFragmentShader". */
class TextureToMuxedYCoCgFragmentShaderClass : public ShaderClassOf<TextureToMuxedYCoCgFragmentShader, TextureToMuxedYCoCgFragmentShaderClass>
{ public: TextureToMuxedYCoCgFragmentShaderClass(); };
/** The meta-class "TextureToPlanar3dFragmentShader": base "EncoderFragmentShader". */
class TextureToPlanar3dFragmentShaderClass : public ShaderClassOf<TextureToPlanar3dFragmentShader, TextureToPlanar3dFragmentShaderClass>
{ public: TextureToPlanar3dFragmentShaderClass(); };
/** The meta-class "TextureToPlanar4dFragmentShader": base "EncoderFragmentShader". */
class TextureToPlanar4dFragmentShaderClass : public ShaderClassOf<TextureToPlanar4dFragmentShader, TextureToPlanar4dFragmentShaderClass>
{ public: TextureToPlanar4dFragmentShaderClass(); };

} // namespace palvo
