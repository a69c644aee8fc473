/*
 * Gives the encoder fragment shaders their objects' setup and their meta-classes, built from the
 * shader sources in the included .pglsl.h headers. The base shader declares nine variables on top
 * of "FragmentShader"; the five encoders name "EncoderFragmentShader" as their base and add only a
 * source of their own. A variable shared by the encoders is thus handled in two places, the base
 * constructor, which parents the member to the shader object, and the base meta-class, which
 * declares it by name and type.
 */
#include "PalvoSDK/Graphics/PixelEncoder/EncoderFragmentShader.h"

#include "PalvoSDK/StaticClass.h"

#include "EncoderFragmentShader.pglsl.h"
#include "TextureToMuxedFragmentShader.pglsl.h"
#include "TextureToMuxedUYVY422FragmentShader.pglsl.h"
#include "TextureToMuxedYCoCgFragmentShader.pglsl.h"
#include "TextureToPlanar3dFragmentShader.pglsl.h"
#include "TextureToPlanar4dFragmentShader.pglsl.h"

namespace palvo
{

EncoderFragmentShader::EncoderFragmentShader()
{
    // The list holds the same nine members as the ZEK_VARIABLE entries below, and the two must be
    // kept in step: a member added to only one would be either declared without a parent or
    // parented without being declared. The element type is spelled out because the members have
    // different classes, and a plain braced list of their addresses would not deduce a common
    // pointer type.
    for (auto* variable : std::initializer_list<zek::Object*> { &inputTexture, &colorSpace, &alphaScaleFactor,
                                                                &blackOpaqueBackGround, &premultiplyAlpha, &verticalFlip,
                                                                &outputResolution, &textureGamma, &encoderGamma })
        variable->setParent (this);
}

// Defaulted here rather than in the class bodies, so the code that destroys the members is
// generated in this source file.
EncoderFragmentShader::~EncoderFragmentShader() = default;
TextureToMuxedFragmentShader::~TextureToMuxedFragmentShader() = default;
TextureToMuxedUYVY422FragmentShader::~TextureToMuxedUYVY422FragmentShader() = default;
TextureToMuxedYCoCgFragmentShader::~TextureToMuxedYCoCgFragmentShader() = default;
TextureToPlanar3dFragmentShader::~TextureToPlanar3dFragmentShader() = default;
TextureToPlanar4dFragmentShader::~TextureToPlanar4dFragmentShader() = default;

// The base and the five encoders have one line each; a further encoder needs its own here, besides
// its destructor and meta-class constructor.
PALVO_DEFINE_STATIC_CLASS (EncoderFragmentShader)
PALVO_DEFINE_STATIC_CLASS (TextureToMuxedFragmentShader)
PALVO_DEFINE_STATIC_CLASS (TextureToMuxedUYVY422FragmentShader)
PALVO_DEFINE_STATIC_CLASS (TextureToMuxedYCoCgFragmentShader)
PALVO_DEFINE_STATIC_CLASS (TextureToPlanar3dFragmentShader)
PALVO_DEFINE_STATIC_CLASS (TextureToPlanar4dFragmentShader)

EncoderFragmentShaderClass::EncoderFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (EncoderFragmentShader),
                     { "FragmentShader", false, {},
                       { ZEK_VARIABLE (EncoderFragmentShader, inputTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (EncoderFragmentShader, colorSpace, "Matrix4d", false),
                         ZEK_VARIABLE (EncoderFragmentShader, alphaScaleFactor, "Real", false),
                         ZEK_VARIABLE (EncoderFragmentShader, blackOpaqueBackGround, "Boolean", false),
                         ZEK_VARIABLE (EncoderFragmentShader, premultiplyAlpha, "Boolean", false),
                         ZEK_VARIABLE (EncoderFragmentShader, verticalFlip, "Boolean", false),
                         ZEK_VARIABLE (EncoderFragmentShader, outputResolution, "PixelSize", false),
                         ZEK_VARIABLE (EncoderFragmentShader, textureGamma, "GammaValue", false),
                         ZEK_VARIABLE (EncoderFragmentShader, encoderGamma, "GammaValue", false) } })
{
}

// The braces stop after the first two fields, so no variables are listed: the encoder relies on
// those declared by its base.
TextureToMuxedFragmentShaderClass::TextureToMuxedFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (TextureToMuxedFragmentShader), { "EncoderFragmentShader", false })
{
}

TextureToMuxedUYVY422FragmentShaderClass::TextureToMuxedUYVY422FragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (TextureToMuxedUYVY422FragmentShader), { "EncoderFragmentShader", false })
{
}

TextureToMuxedYCoCgFragmentShaderClass::TextureToMuxedYCoCgFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (TextureToMuxedYCoCgFragmentShader), { "EncoderFragmentShader", false })
{
}

// The base is given as text, which the compiler does not check against a class: renaming
// EncoderFragmentShader means changing this string in the five encoder constructors too.
TextureToPlanar3dFragmentShaderClass::TextureToPlanar3dFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (TextureToPlanar3dFragmentShader), { "EncoderFragmentShader", false })
{
}

TextureToPlanar4dFragmentShaderClass::TextureToPlanar4dFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (TextureToPlanar4dFragmentShader), { "EncoderFragmentShader", false })
{
}

} // namespace palvo
