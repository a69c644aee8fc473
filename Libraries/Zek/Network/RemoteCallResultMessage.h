#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Network/Message.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace zek
{

//==============================================================================
/**
    The answer to a remote call: the number of the call it answers and the value it produced. Its
    variables, in order: callNumber (PositiveInteger), resultValue (ObjectOwnedPointer).
*/
class RemoteCallResultMessage : public Message
{
public:
    /** Call number 0, no result. */
    RemoteCallResultMessage();
    /** Call number number, holding result (may be null). */
    RemoteCallResultMessage (juce::int32 number, Object* result);

    PositiveInteger callNumber;
    ObjectOwnedPointer resultValue;

    /** When the origin is a message processor (the one the call was sent through), hands this result
        to its receiveRemoteCallResult; otherwise nothing. */
    void execute (ExecutionContext& context) override;
};

/** The meta-class "RemoteCallResultMessage". */
class RemoteCallResultMessageClass : public CppClassOf<RemoteCallResultMessage, RemoteCallResultMessageClass>
{
public:
    RemoteCallResultMessageClass();
};

} // namespace zek
