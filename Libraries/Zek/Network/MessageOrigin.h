#pragma once

#include <juce_core/juce_core.h>

namespace zek
{

class ObjectSpaceScope;
class Service;

//==============================================================================
/**
    Whoever sends messages: a service of this process, or the proxy of a remote service on a network
    connection. A received message keeps its origin (not owned) while it is executed, and answers
    through it. An origin that goes away first makes its receivers forget it (Service::forgetOrigin).
*/
class MessageOrigin
{
public:
    virtual ~MessageOrigin() = default;

    /** The scope in which messages from this origin are created and resolved by receiver (the object
        spaces they refer to), or null when there is none. Called on receiver's thread. */
    virtual ObjectSpaceScope* getObjectSpaceScope (Service& receiver) = 0;

    /** The origin's name (a service's name). */
    virtual juce::String getOriginName() const = 0;
};

} // namespace zek
