#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/Message.h"

namespace zek
{

//==============================================================================
/**
    How a client introduces itself: received on a connection, it sets that connection's description
    (so the connection's name ends with it). A NetworkClient sends one each time it connects.
    Its variables: those of Message, then description (String).
*/
class NetworkClientHelloMessage : public Message
{
public:
    NetworkClientHelloMessage();
    explicit NetworkClientHelloMessage (const juce::String& description);

    StringObject description;

    /** When the origin is a network proxy, sets the description of the connection that owns it (with
        a change notification); any other origin: nothing. */
    void execute (ExecutionContext& context) override;
};

/** The meta-class "NetworkClientHelloMessage". */
class NetworkClientHelloMessageClass : public CppClassOf<NetworkClientHelloMessage, NetworkClientHelloMessageClass>
{
public:
    NetworkClientHelloMessageClass();
};

} // namespace zek
