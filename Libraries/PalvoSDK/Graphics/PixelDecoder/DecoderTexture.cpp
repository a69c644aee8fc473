/*
 * Binds a family of decoder textures to their shader snippets. The constructors attach the inputs
 * to their object, and each meta-class joins a snippet, a base class name, lookup attributes and
 * the variables to publish. DecoderTexture holds the inputs common to the family, and the concrete
 * decoders name it as their base and add just their samplers. The decoding itself is left to the
 * snippets, so the C++ side carries no pixel work.
 */
#include "PalvoSDK/Graphics/PixelDecoder/DecoderTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "ApplyColorMatrix.pglsl.h"
#include "DecoderTexture.pglsl.h"
#include "MuxedUYVY422RGBAToTexture.pglsl.h"
#include "MuxedUYVY422ToTexture.pglsl.h"
#include "MuxedYUYV422ToTexture.pglsl.h"
#include "Planar3dToTexture.pglsl.h"
#include "Planar4dToTexture.pglsl.h"
#include "YCoCgToTexture.pglsl.h"

namespace palvo
{

// Attaches the inputs common to the decoders; as the base constructor it runs before a derived
// class attaches its samplers.
DecoderTexture::DecoderTexture()
{
    colorSpaceTransformation.setParent (this);
    alphaInterpreter.setParent (this);
    alphaScaleFactor.setParent (this);
    frameGamma.setParent (this);
    ignoreGamma.setParent (this);
}

DecoderTexture::~DecoderTexture() = default;

// No meta-class is defined here for this type, so the meta-classes that publish a single `sampler`
// each list it themselves and name "DecoderTexture" as their base.
SingleSamplerDecoderTexture::SingleSamplerDecoderTexture()
{
    sampler.setParent (this);
}

Planar3dToTexture::Planar3dToTexture()
{
    // The list holds addresses because an initializer list of the samplers themselves would hold
    // copies, and the parent would be set on those.
    for (auto* s : { &sampler1, &sampler2, &sampler3 })
        s->setParent (this);
}

Planar4dToTexture::Planar4dToTexture()
{
    // A sampler left out of this list would still be published by the meta-class but have no
    // parent set here.
    for (auto* s : { &sampler1, &sampler2, &sampler3, &sampler4 })
        s->setParent (this);
}

// One line for each class that has a meta-class below; it supplies the getStaticClass of that
// class.
PALVO_DEFINE_STATIC_CLASS (DecoderTexture)
PALVO_DEFINE_STATIC_CLASS (ApplyColorMatrix)
PALVO_DEFINE_STATIC_CLASS (MuxedUYVY422ToTexture)
PALVO_DEFINE_STATIC_CLASS (MuxedUYVY422RGBAToTexture)
PALVO_DEFINE_STATIC_CLASS (MuxedYUYV422ToTexture)
PALVO_DEFINE_STATIC_CLASS (Planar3dToTexture)
PALVO_DEFINE_STATIC_CLASS (Planar4dToTexture)
PALVO_DEFINE_STATIC_CLASS (YCoCgToTexture)

DecoderTextureClass::DecoderTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (DecoderTexture), { "LeafTexture", false, {},
                    { ZEK_VARIABLE (DecoderTexture, colorSpaceTransformation, "Matrix4d", false),
                      ZEK_VARIABLE (DecoderTexture, alphaInterpreter, "OwnedPointer(AlphaInterpreter)", false,
                                    { { "displayAsParameterGroup", "false" } }),
                      ZEK_VARIABLE (DecoderTexture, alphaScaleFactor, "Real", false),
                      ZEK_VARIABLE (DecoderTexture, frameGamma, "GammaValue", false),
                      ZEK_VARIABLE (DecoderTexture, ignoreGamma, "Boolean", false) } })
{
}

// The smallest concrete decoder: one sampler on top of the inherited inputs, the colour matrix
// among them being the base's colorSpaceTransformation.
ApplyColorMatrixClass::ApplyColorMatrixClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ApplyColorMatrix), { "DecoderTexture", false, { { "baseLookupCost", "0.6" } },
                    { ZEK_VARIABLE (ApplyColorMatrix, sampler, "Sampler2d", false) } })
{
}

// The three muxed decoders publish the same input and the same lookup cost, 1.6; on this side they
// differ only in the snippet they name.
MuxedUYVY422ToTextureClass::MuxedUYVY422ToTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (MuxedUYVY422ToTexture), { "DecoderTexture", false, { { "baseLookupCost", "1.6" } },
                    { ZEK_VARIABLE (MuxedUYVY422ToTexture, sampler, "Sampler2d", false) } })
{
}

MuxedUYVY422RGBAToTextureClass::MuxedUYVY422RGBAToTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (MuxedUYVY422RGBAToTexture), { "DecoderTexture", false, { { "baseLookupCost", "1.6" } },
                    { ZEK_VARIABLE (MuxedUYVY422RGBAToTexture, sampler, "Sampler2d", false) } })
{
}

MuxedYUYV422ToTextureClass::MuxedYUYV422ToTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (MuxedYUYV422ToTexture), { "DecoderTexture", false, { { "baseLookupCost", "1.6" } },
                    { ZEK_VARIABLE (MuxedYUYV422ToTexture, sampler, "Sampler2d", false) } })
{
}

// The sampler names are what tells the planes apart, so their numbering has to stay in step with
// the snippet.
Planar3dToTextureClass::Planar3dToTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Planar3dToTexture), { "DecoderTexture", false, { { "baseLookupCost", "0.6" } },
                    { ZEK_VARIABLE (Planar3dToTexture, sampler1, "Sampler2d", false),
                      ZEK_VARIABLE (Planar3dToTexture, sampler2, "Sampler2d", false),
                      ZEK_VARIABLE (Planar3dToTexture, sampler3, "Sampler2d", false) } })
{
}

// Costs 0.8 with four samplers where the three-plane decoder costs 0.6, which is 0.2 for each
// sampler in both.
Planar4dToTextureClass::Planar4dToTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Planar4dToTexture), { "DecoderTexture", false, { { "baseLookupCost", "0.8" } },
                    { ZEK_VARIABLE (Planar4dToTexture, sampler1, "Sampler2d", false),
                      ZEK_VARIABLE (Planar4dToTexture, sampler2, "Sampler2d", false),
                      ZEK_VARIABLE (Planar4dToTexture, sampler3, "Sampler2d", false),
                      ZEK_VARIABLE (Planar4dToTexture, sampler4, "Sampler2d", false) } })
{
}

// Its attribute list is empty, so unlike the other concrete decoders here it states no
// baseLookupCost of its own.
YCoCgToTextureClass::YCoCgToTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (YCoCgToTexture), { "DecoderTexture", false, {},
                    { ZEK_VARIABLE (YCoCgToTexture, sampler, "Sampler2d", false) } })
{
}

} // namespace palvo
