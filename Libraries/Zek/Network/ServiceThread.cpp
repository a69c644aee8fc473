#include "Zek/Network/ServiceThread.h"

#include "Zek/Network/AbandonedThreadList.h"
#include "Zek/Network/Service.h"

#include <exception>

namespace zek
{

ServiceThread::ServiceThread (Service& s)
    : juce::Thread (s.getName()),
      service (s)
{
}

ServiceThread::~ServiceThread()
{
    // Only ended threads are deleted (Service::stop and reapAbandonedThreads make sure of it).
    jassert (! isThreadRunning());
}

void ServiceThread::run()
{
    const Service::ScopedCurrent current (&service);

    // juce::Thread catches and drops whatever run() throws. An exception that escapes the service
    // loop (which has already reported it) must reach the process's unhandled-exception handling
    // instead: inside this catch block std::terminate sees it as the exception being handled.
    try
    {
        service.runLoop (*this);
    }
    catch (...)
    {
        std::terminate();
    }
}

void ServiceThread::abandon (std::unique_ptr<ServiceThread> thread)
{
    if (thread == nullptr)
        return;

    thread->abandoned.store (true);
    AbandonedThreadList::forKind<ServiceThread>().keep (std::move (thread));
}

int ServiceThread::reapAbandonedThreads()
{
    return AbandonedThreadList::forKind<ServiceThread>().reap();
}

} // namespace zek
