/*
 * Brings the value of a remote call back to the calling side, where executing the message passes
 * it to the processor that is its origin.
 */
#include "Zek/Network/RemoteCallResultMessage.h"

#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/MessageProcessor.h"

namespace zek
{

RemoteCallResultMessage::RemoteCallResultMessage()
{
    callNumber.setParent (this);
    resultValue.setParent (this);
}

// Delegates first, so both variables have their parent before they get values.
RemoteCallResultMessage::RemoteCallResultMessage (juce::int32 number, Object* result)
    : RemoteCallResultMessage()
{
    callNumber.setValue (number, Notify::no);
    resultValue.set (result, false);
}

void RemoteCallResultMessage::execute (ExecutionContext&)
{
    if (auto* processor = dynamic_cast<MessageProcessor*> (getOrigin()))
        processor->receiveRemoteCallResult (*this);
}

// RemoteCall::execute() adds the result's state under the name resultValue, so the two must stay
// in step.
RemoteCallResultMessageClass::RemoteCallResultMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (RemoteCallResultMessage, callNumber, "PositiveInteger", false),
                      ZEK_VARIABLE (RemoteCallResultMessage, resultValue, "ObjectOwnedPointer", false) } })
{
}

} // namespace zek
