/*
 * Sets up the position-moving texture, describes its variables to the shader engine, and tells
 * callers when the move has no effect.
 */
#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"

#include "PalvoSDK/StaticClass.h"

#include "ModifyPositionTexture.pglsl.h"

namespace palvo
{

ModifyPositionTexture::ModifyPositionTexture()
{
    inputTexture.setParent (this);
    maskTexture.setParent (this);
    transform.setParent (this);
    wrapModes.setParent (this);
}

ModifyPositionTexture::~ModifyPositionTexture() = default;

// With an input, a null transform gives true and a transform that is not the identity gives false.
bool ModifyPositionTexture::showsInputUnmoved()
{
    // Without an input there is nothing to show, so even a missing transform must not give true.
    if (inputTexture.get() == nullptr)
        return false;

    // The weak pointer is read once, so the null test and the identity test see the same object.
    auto* moved = transform.get();
    return moved == nullptr || moved->isIdentity();
}

PALVO_DEFINE_STATIC_CLASS (ModifyPositionTexture)

ModifyPositionTextureClass::ModifyPositionTextureClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ModifyPositionTexture),
                     { "Texture", false, { { "baseLookupCost", "0.7" } },
                       { ZEK_VARIABLE (ModifyPositionTexture, inputTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (ModifyPositionTexture, maskTexture, "WeakPointer(Texture)", false),
                         ZEK_VARIABLE (ModifyPositionTexture, transform, "WeakPointer(Transform2d)", false),
                         ZEK_VARIABLE (ModifyPositionTexture, wrapModes, "FrameWrapModes", false) } })
{
}

} // namespace palvo
