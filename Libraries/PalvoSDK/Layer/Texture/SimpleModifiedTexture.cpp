/*
 * Ties the second texture and the embedded snippet to the shader class system; the mixing is done
 * by the snippet, and the C++ side only holds and declares the variable.
 */
#include "PalvoSDK/Layer/Texture/SimpleModifiedTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "SimpleModifiedTexture.pglsl.h"

namespace palvo
{

SimpleModifiedTexture::SimpleModifiedTexture()
{
    modifiedTexture.setParent (this);
}

SimpleModifiedTexture::~SimpleModifiedTexture() = default;

PALVO_DEFINE_STATIC_CLASS (SimpleModifiedTexture)

SimpleModifiedTextureClass::SimpleModifiedTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (SimpleModifiedTexture),
                     { "ModifiedTexture", false, {},
                       { ZEK_VARIABLE (SimpleModifiedTexture, modifiedTexture, "WeakPointer(Texture)", false) } })
{
}

} // namespace palvo
