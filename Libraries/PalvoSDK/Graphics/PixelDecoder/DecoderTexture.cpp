#include "PalvoSDK/Graphics/PixelDecoder/DecoderTexture.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

DecoderTexture::DecoderTexture()
{
    colorSpaceTransformation.setParent (this);
    alphaScaleFactor.setParent (this);
    frameGamma.setParent (this);
    ignoreGamma.setParent (this);
}

SingleSamplerDecoderTexture::SingleSamplerDecoderTexture()
{
    sampler.setParent (this);
}

Planar3dToTexture::Planar3dToTexture()
{
    for (auto* s : { &sampler1, &sampler2, &sampler3 })
        s->setParent (this);
}

Planar4dToTexture::Planar4dToTexture()
{
    for (auto* s : { &sampler1, &sampler2, &sampler3, &sampler4 })
        s->setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (DecoderTexture)
PALVO_DEFINE_STATIC_CLASS (ApplyColorMatrix)
PALVO_DEFINE_STATIC_CLASS (MuxedUYVY422ToTexture)
PALVO_DEFINE_STATIC_CLASS (MuxedUYVY422RGBAToTexture)
PALVO_DEFINE_STATIC_CLASS (MuxedYUYV422ToTexture)
PALVO_DEFINE_STATIC_CLASS (Planar3dToTexture)
PALVO_DEFINE_STATIC_CLASS (Planar4dToTexture)
PALVO_DEFINE_STATIC_CLASS (YCoCgToTexture)

DecoderTextureClass::DecoderTextureClass()
    : CppClassOf ({ "LeafTexture", false, {},
                    { ZEK_VARIABLE (DecoderTexture, colorSpaceTransformation, "Matrix4d", false),
                      ZEK_VARIABLE (DecoderTexture, alphaScaleFactor, "Real", false),
                      ZEK_VARIABLE (DecoderTexture, frameGamma, "GammaValue", false),
                      ZEK_VARIABLE (DecoderTexture, ignoreGamma, "Boolean", false) } })
{
}

ApplyColorMatrixClass::ApplyColorMatrixClass()
    : CppClassOf ({ "DecoderTexture", false, { { "baseLookupCost", "0.6" } },
                    { ZEK_VARIABLE (ApplyColorMatrix, sampler, "Sampler2d", false) } })
{
}

MuxedUYVY422ToTextureClass::MuxedUYVY422ToTextureClass()
    : CppClassOf ({ "DecoderTexture", false, { { "baseLookupCost", "1.6" } },
                    { ZEK_VARIABLE (MuxedUYVY422ToTexture, sampler, "Sampler2d", false) } })
{
}

MuxedUYVY422RGBAToTextureClass::MuxedUYVY422RGBAToTextureClass()
    : CppClassOf ({ "DecoderTexture", false, { { "baseLookupCost", "1.6" } },
                    { ZEK_VARIABLE (MuxedUYVY422RGBAToTexture, sampler, "Sampler2d", false) } })
{
}

MuxedYUYV422ToTextureClass::MuxedYUYV422ToTextureClass()
    : CppClassOf ({ "DecoderTexture", false, { { "baseLookupCost", "1.6" } },
                    { ZEK_VARIABLE (MuxedYUYV422ToTexture, sampler, "Sampler2d", false) } })
{
}

Planar3dToTextureClass::Planar3dToTextureClass()
    : CppClassOf ({ "DecoderTexture", false, { { "baseLookupCost", "0.6" } },
                    { ZEK_VARIABLE (Planar3dToTexture, sampler1, "Sampler2d", false),
                      ZEK_VARIABLE (Planar3dToTexture, sampler2, "Sampler2d", false),
                      ZEK_VARIABLE (Planar3dToTexture, sampler3, "Sampler2d", false) } })
{
}

Planar4dToTextureClass::Planar4dToTextureClass()
    : CppClassOf ({ "DecoderTexture", false, { { "baseLookupCost", "0.8" } },
                    { ZEK_VARIABLE (Planar4dToTexture, sampler1, "Sampler2d", false),
                      ZEK_VARIABLE (Planar4dToTexture, sampler2, "Sampler2d", false),
                      ZEK_VARIABLE (Planar4dToTexture, sampler3, "Sampler2d", false),
                      ZEK_VARIABLE (Planar4dToTexture, sampler4, "Sampler2d", false) } })
{
}

YCoCgToTextureClass::YCoCgToTextureClass()
    : CppClassOf ({ "DecoderTexture", false, {},
                    { ZEK_VARIABLE (YCoCgToTexture, sampler, "Sampler2d", false) } })
{
}

} // namespace palvo
