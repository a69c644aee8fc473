#pragma once

#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "Zek/Network/Message.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    One control event, which a control device posts to its views (ControlDeviceView): `device`
    (weak pointer to the ControlDevice it comes from), `controllerIdentifier` (the owned identifier
    of the controller that changed, null when none), `value` (the controller's new value, an owned
    object of any class, null when none) and `timestamp` (Seconds, the time of the event).
*/
class ControlEventMessage : public zek::Message
{
public:
    ControlEventMessage();

    zek::WeakPointer<ControlDevice> device;
    zek::OwnedPointer<ControllerIdentifier> controllerIdentifier;
    zek::ObjectOwnedPointer value;
    zek::Seconds timestamp;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ControlEventMessage" (base "Message"). */
class ControlEventMessageClass : public zek::CppClassOf<ControlEventMessage, ControlEventMessageClass>
{ public: ControlEventMessageClass(); };

} // namespace palvo
