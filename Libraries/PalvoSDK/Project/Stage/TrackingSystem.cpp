#include "PalvoSDK/Project/Stage/TrackingSystem.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TrackingSystem::TrackingSystem()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &device, &trackers, &autoRemoveTimeout })
        variable->setParent (this);

    if (auto* timeout = autoRemoveTimeout.getTypedValue())
        timeout->setValue (0.1, zek::Notify::no);
}

TrackingSystem::~TrackingSystem() = default;

PALVO_DEFINE_STATIC_CLASS (TrackingSystem)

TrackingSystemClass::TrackingSystemClass()
    : CppClassOf ({ "StageElement", false, {},
                    { ZEK_VARIABLE (TrackingSystem, device, "ControlDeviceSelector", false),
                      ZEK_VARIABLE (TrackingSystem, trackers, "OwnedVector(Tracker)", false),
                      ZEK_VARIABLE (TrackingSystem, autoRemoveTimeout, "Option(Seconds)", false,
                                    { { "default", "{enabled=false, value=0.1}" } }) } })
{
}

} // namespace palvo
