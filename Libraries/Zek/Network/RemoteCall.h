#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Network/Message.h"

namespace zek
{

class MessageProcessor;

//==============================================================================
/**
    A message that asks the receiving service to do something and answers with a
    RemoteCallResultMessage carrying the same call number. Derived calls implement perform() only.
    Its variable: callNumber (PositiveInteger; 0 until the call is sent through a processor).
*/
class RemoteCall : public Message
{
public:
    /** Call number 0. */
    RemoteCall();

    PositiveInteger callNumber;

    /** Does the work on the receiving service's thread. Returns the result object or null; a result
        that belongs to nobody (a counted object without holder, or a variable without owner) is
        destroyed after it has been exported. caller is the processor that sent the call. */
    virtual Object* perform (ExecutionContext& context, MessageProcessor& caller) = 0;

    /** When the origin is a message processor: in the section "Perform RPC " + the class's friendly
        name, perform() and its logged result (a status as its report, another object as " => " + its
        text, none as "Null result"); then the result message goes back to the origin. A call without
        such an origin is ignored. */
    void execute (ExecutionContext& context) override;
};

/** The meta-class "RemoteCall": abstract. */
class RemoteCallClass : public CppClassOf<RemoteCall, RemoteCallClass>
{
public:
    RemoteCallClass();
};

} // namespace zek
