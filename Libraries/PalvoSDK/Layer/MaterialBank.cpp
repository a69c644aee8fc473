#include "PalvoSDK/Layer/MaterialBank.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

MaterialBank::MaterialBank()
{
    materials.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (MaterialBank)

MaterialBankClass::MaterialBankClass()
    : CppClassOf ({ "Bank", false, { { "friendlyName", "\"Materials\"" } },
                    { ZEK_VARIABLE (MaterialBank, materials, "OwnedVector(GeometryLayerUser)", false, { { "parametersSection", "true" } }) } })
{
}

} // namespace palvo
