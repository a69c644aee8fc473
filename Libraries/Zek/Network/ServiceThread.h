#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace zek
{

class Service;

//==============================================================================
/**
    The thread of a running service, named after the service's friendly name: it makes the service
    the thread's current one and runs its loop (initialize, steps until asked to exit and the queue
    is empty, shutdown).

    A thread that does not end within its stop's time-out is abandoned rather than killed: killing a
    thread (pthread_cancel) unwinds it by force through code that may hold locks or swallow the
    unwinding, which leaves the process in no known state. An abandoned thread object is kept alive
    in a process-wide list; the thread touches its service no more once the step it is stuck in
    returns (it then ends by itself), so the service object may be destroyed meanwhile as long as the
    code the thread is stuck in does not itself use the service. A thread that never returns stays
    blocked until the process ends.
*/
class ServiceThread : public juce::Thread
{
public:
    explicit ServiceThread (Service& service);
    ~ServiceThread() override;

    void run() override;

    /** True once the thread's stop gave up on it: its service may be gone. */
    bool isAbandoned() const noexcept    { return abandoned.load(); }

    /** Keeps a thread that did not stop in time alive in the process-wide list. */
    static void abandon (std::unique_ptr<ServiceThread> thread);
    /** Deletes the abandoned threads that have ended since; returns how many still run. */
    static int reapAbandonedThreads();

private:
    Service& service;
    std::atomic<bool> abandoned { false };

    JUCE_DECLARE_NON_COPYABLE (ServiceThread)
};

} // namespace zek
