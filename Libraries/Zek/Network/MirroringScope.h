#pragma once

#include <juce_core/juce_core.h>

namespace zek
{

class Message;
class ObjectSpace;
class ObjectSpaceScope;

/** The scope in which a received mirroring message finds its space: its origin's scope for the
    current service, or, for a message made in this process, the current service. Null without one. */
ObjectSpaceScope* findMirroringScope (const Message& message);

} // namespace zek
