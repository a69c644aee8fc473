#pragma once

#include "PalvoSDK/Engine/Device/Device.h"

namespace palvo
{

//==============================================================================
/**
    A control device that receives lighting-control universes (frames of up to 512 channels addressed
    by a universe number) and makes each universe, or each channel of one, a controller of the engine.
    Nothing declared of its own. Abstract.
*/
class UniverseControlDevice : public ControlDevice
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UniverseControlDevice" (base "ControlDevice", abstract). */
class UniverseControlDeviceClass : public zek::CppClassOf<UniverseControlDevice, UniverseControlDeviceClass>
{ public: UniverseControlDeviceClass(); };

} // namespace palvo
