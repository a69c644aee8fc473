#pragma once

#include <juce_core/juce_core.h>

namespace zek
{

class ObjectSpace;

//==============================================================================
/**
    An owner of object spaces (a service, or the proxy of a remote service): the place where messages
    look up the spaces they name. Called on the thread of the service that executes the message.
*/
class ObjectSpaceScope
{
public:
    virtual ~ObjectSpaceScope() = default;

    /** The owned object space with that name, or null. */
    virtual ObjectSpace* findObjectSpace (const juce::String& name) = 0;
};

} // namespace zek
