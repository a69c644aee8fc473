#pragma once

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "Graphics/Type/GammaValue.h"
#include "Graphics/Type/Matrix4d.h"
#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Real.h"

#include <vector>

namespace palvo
{

//==============================================================================
/**
    A texture that turns a frame stored in another pixel layout (packed 4:2:2, planes, YCoCg) into
    colours: it reads the frame through its Sampler2d inputs, one per buffer of the frame, and
    decodes it with its variables, after the inherited `resolution`:
    - `colorSpaceTransformation` ("Matrix4d", identity): from the stored values to RGB, as the
      product matrix × (x, y, z, w) of a column-major matrix (PixelFormat::getColorSpaceMatrix());
    - `alphaInterpreter` ("OwnedPointer(AlphaInterpreter)", empty): how ApplyColorMatrix reads the
      stored alpha (the other decoders do not use it);
    - `alphaScaleFactor` ("Real", 0): what the stored alpha is multiplied by (Planar4dToTexture
      only: alpha 0 until it is set);
    - `frameGamma` ("GammaValue", 2.2): the gamma the frame is encoded with;
    - `ignoreGamma` ("Boolean", false): the frame's values are taken as they are (raw).

    Whoever owns a decoder sets its inputs and variables (DecoderTextureSet for video inputs); the
    decoding itself is in the snippets: "DecoderTexture.pglsl" (the interface `DecoderTexture` with
    `decodeAlphaAndColor` and `decodeColor`, which apply the matrix and bring the colour from the
    frame gamma to the rendering gamma) and one struct per decoder class. Rendering thread.
*/
class DecoderTexture : public LeafTexture
{
public:
    DecoderTexture();
    ~DecoderTexture() override;

    graphics::Matrix4d colorSpaceTransformation;
    zek::OwnedPointer<AlphaInterpreter> alphaInterpreter;
    zek::Real alphaScaleFactor;
    graphics::GammaValue frameGamma;
    zek::Boolean ignoreGamma;

    /** The format of the frames decoded (not a declared variable: set by the owner with the frame). */
    graphics::PixelFormat pixelFormat;

    /** The sampler inputs, in the order of the frame's buffers (none for this base). */
    virtual std::vector<graphics::Sampler2d*> getSamplerInputs()   { return {}; }

    static zek::Class* getStaticClass() noexcept;
};

/** A decoder of one buffer: `sampler` ("Sampler2d"). The base of the one-buffer decoders. */
class SingleSamplerDecoderTexture : public DecoderTexture
{
public:
    SingleSamplerDecoderTexture();

    graphics::Sampler2d sampler;

    std::vector<graphics::Sampler2d*> getSamplerInputs() override  { return { &sampler }; }
};

/** Applies `colorSpaceTransformation` to the values of one buffer (RGB, RGBA, 4:2:0 and planar
    formats of other component counts). */
class ApplyColorMatrix : public SingleSamplerDecoderTexture
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** Packed 4:2:2 stored U Y V Y. */
class MuxedUYVY422ToTexture : public SingleSamplerDecoderTexture
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** Packed 4:2:2 stored U Y V Y with alpha. */
class MuxedUYVY422RGBAToTexture : public SingleSamplerDecoderTexture
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** Packed 4:2:2 stored Y U Y V. */
class MuxedYUYV422ToTexture : public SingleSamplerDecoderTexture
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** YCoCg with its scale in one buffer. */
class YCoCgToTexture : public SingleSamplerDecoderTexture
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** Three planes: `sampler1` to `sampler3` ("Sampler2d"). */
class Planar3dToTexture : public DecoderTexture
{
public:
    Planar3dToTexture();

    graphics::Sampler2d sampler1, sampler2, sampler3;

    std::vector<graphics::Sampler2d*> getSamplerInputs() override  { return { &sampler1, &sampler2, &sampler3 }; }

    static zek::Class* getStaticClass() noexcept;
};

/** Four planes, the fourth alpha: `sampler1` to `sampler4` ("Sampler2d"). */
class Planar4dToTexture : public DecoderTexture
{
public:
    Planar4dToTexture();

    graphics::Sampler2d sampler1, sampler2, sampler3, sampler4;

    std::vector<graphics::Sampler2d*> getSamplerInputs() override  { return { &sampler1, &sampler2, &sampler3, &sampler4 }; }

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "DecoderTexture": base "LeafTexture" (creates instances), its five variables, the
    interface snippet. */
class DecoderTextureClass : public ShaderClassOf<DecoderTexture, DecoderTextureClass>
{ public: DecoderTextureClass(); };
/** The meta-class "ApplyColorMatrix": base "DecoderTexture", `sampler`. */
class ApplyColorMatrixClass : public ShaderClassOf<ApplyColorMatrix, ApplyColorMatrixClass>
{ public: ApplyColorMatrixClass(); };
/** The meta-class "MuxedUYVY422ToTexture": base "DecoderTexture", `sampler`. */
class MuxedUYVY422ToTextureClass : public ShaderClassOf<MuxedUYVY422ToTexture, MuxedUYVY422ToTextureClass>
{ public: MuxedUYVY422ToTextureClass(); };
/** The meta-class "MuxedUYVY422RGBAToTexture": base "DecoderTexture", `sampler`. */
class MuxedUYVY422RGBAToTextureClass : public ShaderClassOf<MuxedUYVY422RGBAToTexture, MuxedUYVY422RGBAToTextureClass>
{ public: MuxedUYVY422RGBAToTextureClass(); };
/** The meta-class "MuxedYUYV422ToTexture": base "DecoderTexture", `sampler`. */
class MuxedYUYV422ToTextureClass : public ShaderClassOf<MuxedYUYV422ToTexture, MuxedYUYV422ToTextureClass>
{ public: MuxedYUYV422ToTextureClass(); };
/** The meta-class "Planar3dToTexture": base "DecoderTexture", `sampler1` to `sampler3`. */
class Planar3dToTextureClass : public ShaderClassOf<Planar3dToTexture, Planar3dToTextureClass>
{ public: Planar3dToTextureClass(); };
/** The meta-class "Planar4dToTexture": base "DecoderTexture", `sampler1` to `sampler4`. */
class Planar4dToTextureClass : public ShaderClassOf<Planar4dToTexture, Planar4dToTextureClass>
{ public: Planar4dToTextureClass(); };
/** The meta-class "YCoCgToTexture": base "DecoderTexture", `sampler`. */
class YCoCgToTextureClass : public ShaderClassOf<YCoCgToTexture, YCoCgToTextureClass>
{ public: YCoCgToTextureClass(); };

} // namespace palvo
