#pragma once

#include "Zek/Network/Message.h"

namespace palvo
{

class Engine;

//==============================================================================
/**
    Asks the engine that receives it (from a remote user interface) to enumerate its devices again:
    every device factory of the engine whose enumeratesDevices is true refreshes its enumeration, in
    the order of the engine's factories. Nothing of its own; executed
    on the receiving service's thread (the rendering service's); without an engine it does nothing.
*/
class RefreshDeviceEnumerationMessage : public zek::Message
{
public:
    /** Refreshes the enumerations of the engine that findEngine finds for the message. */
    void execute (zek::ExecutionContext& context) override;
    /** refreshEnumeration on every factory of engine that enumerates its devices, in order. */
    static void refreshEnumerations (Engine& engine);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "RefreshDeviceEnumerationMessage" (base "Message", no variables). */
class RefreshDeviceEnumerationMessageClass : public zek::CppClassOf<RefreshDeviceEnumerationMessage, RefreshDeviceEnumerationMessageClass>
{ public: RefreshDeviceEnumerationMessageClass(); };

} // namespace palvo
