/*
 * Carries a client's description to the receiving end of a connection: execute climbs from the
 * message's origin through its parents to the first connection and stores the text there.
 */
#include "Zek/Network/NetworkClientHelloMessage.h"

#include "Zek/Network/NetworkConnection.h"
#include "Zek/Network/NetworkMessageProcessor.h"

namespace zek
{

NetworkClientHelloMessage::NetworkClientHelloMessage()
{
    description.setParent (this);
}

NetworkClientHelloMessage::NetworkClientHelloMessage (const juce::String& text)
    : NetworkClientHelloMessage()
{
    description.setValue (text, Notify::no);
}

void NetworkClientHelloMessage::execute (ExecutionContext&)
{
    auto* processor = dynamic_cast<NetworkMessageProcessor*> (getOrigin());

    // An origin that is no network processor, or is null, has no connection to describe, so the
    // message does nothing.
    if (processor == nullptr)
        return;

    for (auto* p = processor->getParent(); p != nullptr; p = p->getParent())
    {
        if (auto* connection = dynamic_cast<NetworkConnection*> (p))
        {
            // Only the nearest connection up the parent chain is changed; the notification tells
            // observers of its new description.
            connection->description.setValue (description.get(), Notify::yes);
            return;
        }
    }
}

NetworkClientHelloMessageClass::NetworkClientHelloMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (NetworkClientHelloMessage, description, "String", false) } })
{
}

} // namespace zek
