#pragma once

#include "Zek/Core/Class.h"

namespace zek
{

//==============================================================================
/**
    What travels between message processors (services, network connections, stores): objects hand
    one to receiveMessage and views hear it through messageReceived. Each kind of message is a class
    of its own, so that a message is saved, loaded and sent like any other object.
*/
class Message : public Object
{
public:
    Message() = default;
};

/** The meta-class "Message": abstract, no variables. */
class MessageClass : public CppClassOf<Message, MessageClass>
{
public:
    MessageClass();
};

} // namespace zek
