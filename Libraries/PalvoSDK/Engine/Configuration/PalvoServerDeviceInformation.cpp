/*
 * Builds and registers the small record that describes one shared device, linking its own two
 * variables to it.
 */
#include "PalvoSDK/Engine/Configuration/PalvoServerDeviceInformation.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PalvoServerDeviceInformation::PalvoServerDeviceInformation()
{
    // Only the members declared by this class are linked here; name comes from the NameableObject
    // base.
    deviceClass.setParent (this);
    visibleInFullNetwork.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (PalvoServerDeviceInformation)

PalvoServerDeviceInformationClass::PalvoServerDeviceInformationClass()
    : CppClassOf ({ "NameableObject", false, {},
                    { ZEK_VARIABLE (PalvoServerDeviceInformation, deviceClass, "ClassObject", false),
                      ZEK_VARIABLE (PalvoServerDeviceInformation, visibleInFullNetwork, "Boolean", false) } })
{
}

} // namespace palvo
