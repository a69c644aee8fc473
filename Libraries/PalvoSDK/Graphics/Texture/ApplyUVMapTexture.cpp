/*
 * Attaches the variables of the UV-map texture to their owner and registers the class with its
 * snippet, lookup cost and variable list. No pixel is computed here: the four textures and the
 * filtering switch are inputs to the snippet.
 */
#include "PalvoSDK/Graphics/Texture/ApplyUVMapTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "ApplyUVMapTexture.pglsl.h"

namespace palvo
{

ApplyUVMapTexture::ApplyUVMapTexture()
{
    // Takes zek::Object pointers so that the Boolean can share the loop with the texture pointers.
    // Each member listed here is also registered below, and the two lists must stay in step.
    for (auto* variable : std::initializer_list<zek::Object*> { &backgroundTexture, &inputTexture, &uvMapTexture,
                                                                &maskTexture, &disableFiltering })
        variable->setParent (this);
}

ApplyUVMapTexture::~ApplyUVMapTexture() = default;

PALVO_DEFINE_STATIC_CLASS (ApplyUVMapTexture)

ApplyUVMapTextureClass::ApplyUVMapTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ApplyUVMapTexture),
                     { "Texture", false, { { "baseLookupCost", "2.0" } },
                       { ZEK_VARIABLE (ApplyUVMapTexture, backgroundTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (ApplyUVMapTexture, inputTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (ApplyUVMapTexture, uvMapTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (ApplyUVMapTexture, maskTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (ApplyUVMapTexture, disableFiltering, "Boolean", false) } })
{
}

} // namespace palvo
