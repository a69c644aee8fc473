#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/ClassObject.h"
#include "Zek/Atomic/NameableObject.h"

namespace palvo
{

//==============================================================================
/**
    One device an engine shares on the network, as its server announces it. Its variables, after
    name: deviceClass (ClassObject, the device's base class) and visibleInFullNetwork (Boolean: false
    when the device is shared with the current session only). Used by one thread at a time.
*/
class PalvoServerDeviceInformation : public zek::NameableObject
{
public:
    PalvoServerDeviceInformation();

    zek::ClassObject deviceClass;
    zek::Boolean visibleInFullNetwork;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PalvoServerDeviceInformation" (base "NameableObject"). */
class PalvoServerDeviceInformationClass : public zek::CppClassOf<PalvoServerDeviceInformation, PalvoServerDeviceInformationClass>
{
public:
    PalvoServerDeviceInformationClass();
};

} // namespace palvo
