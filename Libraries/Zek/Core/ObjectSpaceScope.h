#pragma once

#include <juce_core/juce_core.h>

namespace zek
{

class ObjectSpace;

//==============================================================================
/**
    An owner of object spaces (a service, or the proxy of a remote service): the place where messages
    and addresses look up the spaces they name. Objects reach the scope they live in through
    Object::findObjectSpaceScope. Called on the thread of the service that executes the message.
*/
class ObjectSpaceScope
{
public:
    virtual ~ObjectSpaceScope() = default;

    /** The object space with that name as seen from this scope, or null. The default asks the
        enclosing scope: the nearest ancestor of the object that implements this interface which is
        a scope itself (that object excluded); null when there is none. */
    virtual ObjectSpace* findObjectSpace (const juce::String& name);
};

} // namespace zek
