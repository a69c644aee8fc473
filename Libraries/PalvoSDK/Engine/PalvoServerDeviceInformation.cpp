/*
 * Sets up a device record's two variables, a class reference and a visibility flag, as children of
 * the record and describes them to the object model under "NameableObject".
 */
#include "PalvoSDK/Engine/PalvoServerDeviceInformation.h"

namespace palvo
{

PalvoServerDeviceInformation::PalvoServerDeviceInformation()
{
    deviceClass.setParent (this);
    visibleInFullNetwork.setParent (this);
}

PalvoServerDeviceInformationClass::PalvoServerDeviceInformationClass()
    : CppClassOf ({ "NameableObject", false, {},
                    { ZEK_VARIABLE (PalvoServerDeviceInformation, deviceClass, "ClassObject", false),
                      ZEK_VARIABLE (PalvoServerDeviceInformation, visibleInFullNetwork, "Boolean", false) } })
{
}

} // namespace palvo
