#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/State.h"

#include <vector>

namespace zek
{

class ExecutionContext;
class MessageOrigin;

/** The States of messages as they are handed from processor to processor, shared, in order. */
using MessageStates = std::vector<StatePtr>;

//==============================================================================
/**
    What travels between message processors: a reflected object sent as its State and created again
    from it on the receiving side, where execute() runs on the receiving service's thread. Each kind
    of message is a class of its own.

    The origin (who sent it) is set by the receiving service; it is not a variable and never travels.
*/
class Message : public Object
{
public:
    Message() = default;

    /** Runs the message on the receiving side, on the receiving service's thread, inside its dispatch
        pass; reports go to context. Nothing in the base. */
    virtual void execute (ExecutionContext& context);

    /** Who sent the received message (not owned), or null for a message made locally. */
    MessageOrigin* getOrigin() const noexcept               { return origin; }
    void setOrigin (MessageOrigin* newOrigin) noexcept      { origin = newOrigin; }

private:
    MessageOrigin* origin = nullptr;
};

/** The meta-class "Message": abstract, no variables. */
class MessageClass : public CppClassOf<Message, MessageClass>
{
public:
    MessageClass();
};

} // namespace zek
