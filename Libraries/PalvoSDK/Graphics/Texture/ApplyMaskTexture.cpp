/*
 * Sets up the mask texture's variables and registers them with its shader snippet and lookup cost;
 * the masking itself is done in the snippet.
 */
#include "PalvoSDK/Graphics/Texture/ApplyMaskTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "ApplyMaskTexture.pglsl.h"

namespace palvo
{

ApplyMaskTexture::ApplyMaskTexture()
{
    // The list of base pointers lets one loop handle members of different types. A new variable
    // needs an entry here and in the ZEK_VARIABLE list.
    for (auto* variable : std::initializer_list<zek::Object*> { &opacity, &inputTexture, &maskTexture })
        variable->setParent (this);
}

ApplyMaskTexture::~ApplyMaskTexture() = default;

PALVO_DEFINE_STATIC_CLASS (ApplyMaskTexture)

ApplyMaskTextureClass::ApplyMaskTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ApplyMaskTexture),
                     { "Texture", false, { { "baseLookupCost", "0.4" } },
                       { ZEK_VARIABLE (ApplyMaskTexture, opacity, "Percentage", false),
                         ZEK_VARIABLE (ApplyMaskTexture, inputTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (ApplyMaskTexture, maskTexture, "WeakPointer(Texture)", false) } })
{
}

} // namespace palvo
