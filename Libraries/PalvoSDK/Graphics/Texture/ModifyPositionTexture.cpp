#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ModifyPositionTexture::ModifyPositionTexture()
{
    inputTexture.setParent (this);
    maskTexture.setParent (this);
    transform.setParent (this);
    wrapModes.setParent (this);
}

bool ModifyPositionTexture::showsInputUnmoved()
{
    if (inputTexture.get() == nullptr)
        return false;

    auto* moved = transform.get();
    return moved == nullptr || moved->isIdentity();
}

PALVO_DEFINE_STATIC_CLASS (ModifyPositionTexture)

ModifyPositionTextureClass::ModifyPositionTextureClass()
    : CppClassOf ({ "Texture", false, { { "baseLookupCost", "0.7" } },
                    { ZEK_VARIABLE (ModifyPositionTexture, inputTexture, "WeakPointer(Texture)", false),
                      ZEK_VARIABLE (ModifyPositionTexture, maskTexture, "WeakPointer(Texture)", false),
                      ZEK_VARIABLE (ModifyPositionTexture, transform, "WeakPointer(Transform2d)", false) } })
{
}

} // namespace palvo
