#pragma once

#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/RemoteCall.h"

namespace zek
{

/** Sends call through processor and runs the calling thread's service loop until its result arrives
    or timeOutMs passes. Returns the result object, which the caller owns from then on (destroy it
    with Object::destroy()), or null: on a time-out, a stop of the service, a call answered with no
    result, or when the calling thread runs no service (the reason is in the service's context, or
    in the current context).

    Call it on the thread of the service that receives the processor's results (for the proxy of a
    remote service, the proxy's local service). No lock is held while it waits: results may arrive on
    any thread and other callers may use the processor meanwhile. A result that arrives after the
    call gave up is dropped. */
Object* callRemoteBlocking (MessageProcessor& processor, RemoteCall& call, int timeOutMs);

/** The same, with the text that names the call in the service's time-out and interruption errors
    ("Time-out while waiting for " + description), in place of "call " + the call's name: a caller
    that calls several peers says which one. */
Object* callRemoteBlocking (MessageProcessor& processor, RemoteCall& call, int timeOutMs, const juce::String& description);

} // namespace zek
