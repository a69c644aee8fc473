#pragma once

#include "Zek/Network/RemoteCallReturnCallback.h"

#include <juce_core/juce_core.h>

namespace zek
{

class MessageProcessor;
class ObjectSpace;

/** Asks the service behind processor for a copy of its space remoteSpaceName: space accepts the
    mirroring messages of processor from now on, and the answer (the remote root with its tree)
    becomes space's root when it arrives (ObjectSpace::setMirroredRoot). The callback that waits for
    it is owned by space. Returns the call number. Thread of the service that owns space. */
juce::uint64 requestMirroring (ObjectSpace& space, const juce::String& remoteSpaceName, MessageProcessor& processor);

/** The same, waiting up to timeOutMs for the answer (the calling service keeps running its loop).
    True when the answer arrived and was installed. */
bool requestMirroringBlocking (ObjectSpace& space, const juce::String& remoteSpaceName, MessageProcessor& processor,
                               int timeOutMs);

} // namespace zek
