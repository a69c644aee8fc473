#pragma once

#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "Zek/Network/Message.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    One control event, which a control device sends to its service once per frame and which reaches
    the device's views (ControlDeviceView) when it executes: `device` (weak pointer to the
    ControlDevice it comes from), `controllerIdentifier` (the owned identifier of the controller that
    changed), `value` (the controller's new value, of the identifier's value class; changes of the
    held value propagate to the message) and `timestamp` (Seconds; the control devices here leave it
    at 0).
*/
class ControlEventMessage : public zek::Message
{
public:
    ControlEventMessage();

    zek::WeakPointer<ControlDevice> device;
    zek::OwnedPointer<ControllerIdentifier> controllerIdentifier;
    zek::ObjectOwnedPointer value;
    zek::Seconds timestamp;

    /** Hands the message to its device's handleMirroringMessage when `device` resolves; else nothing. */
    void execute (zek::ExecutionContext& context) override;
    /** The device's name and " " when `device` resolves, the identifier's text, "=" when both the
        identifier's and the value's texts are not empty, and the value's text. */
    juce::String toString() const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ControlEventMessage" (base "Message"). */
class ControlEventMessageClass : public zek::CppClassOf<ControlEventMessage, ControlEventMessageClass>
{ public: ControlEventMessageClass(); };

} // namespace palvo
