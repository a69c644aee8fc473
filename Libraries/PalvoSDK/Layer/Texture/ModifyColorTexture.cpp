/*
 * Binds the colour modifier, the input and the mask to one shader source. The class derives from
 * "Texture" directly, not from "ModifiedTexture", so the "inputTextureNumLookups" attribute read
 * there has no effect here, although both have an inputTexture and a maskTexture.
 */
#include "PalvoSDK/Layer/Texture/ModifyColorTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "ModifyColorTexture.pglsl.h"

namespace palvo
{

ModifyColorTexture::ModifyColorTexture()
{
    inputTexture.setParent (this);
    maskTexture.setParent (this);
    colorModifier.setParent (this);
}

ModifyColorTexture::~ModifyColorTexture() = default;

PALVO_DEFINE_STATIC_CLASS (ModifyColorTexture)

ModifyColorTextureClass::ModifyColorTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ModifyColorTexture),
                     { "Texture", false, {},
                       { ZEK_VARIABLE (ModifyColorTexture, inputTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (ModifyColorTexture, maskTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (ModifyColorTexture, colorModifier, "WeakPointer(ColorModifier)", false) } })
{
}

} // namespace palvo
