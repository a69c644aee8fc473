/*
 * Sets up the region-extracting decorator and describes its two variables to the shader engine;
 * the input they act on comes from the DecoratorTexture base.
 */
#include "PalvoSDK/Graphics/Texture/ExtractedTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "ExtractedTexture.pglsl.h"

namespace palvo
{

ExtractedTexture::ExtractedTexture()
{
    // This parents the pointer variable, not a Transform2d: the pointer is weak, so the
    // transform's owner must keep it alive.
    transform.setParent (this);
    wrapModes.setParent (this);
}

ExtractedTexture::~ExtractedTexture() = default;

PALVO_DEFINE_STATIC_CLASS (ExtractedTexture)

ExtractedTextureClass::ExtractedTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ExtractedTexture),
                     { "DecoratorTexture", false, { { "baseLookupCost", "0.1" } },
                       { ZEK_VARIABLE (ExtractedTexture, transform, "WeakPointer(Transform2d)", false),
                         ZEK_VARIABLE (ExtractedTexture, wrapModes, "FrameWrapModes", false) } })
{
}

} // namespace palvo
