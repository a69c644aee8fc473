#include "Zek/Network/ServiceThread.h"

#include "Zek/Network/Service.h"

#include <vector>

namespace zek
{

namespace
{
    struct AbandonedThreads
    {
        std::mutex lock;
        std::vector<std::unique_ptr<ServiceThread>> threads;
    };

    AbandonedThreads& getAbandonedThreads()
    {
        // Never destroyed: a thread that never returns must not be waited for (or freed) at exit.
        static auto* abandonedThreads = new AbandonedThreads();
        return *abandonedThreads;
    }
}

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
    service.runLoop (*this);
}

void ServiceThread::abandon (std::unique_ptr<ServiceThread> thread)
{
    if (thread == nullptr)
        return;

    thread->abandoned.store (true);

    auto& abandonedThreads = getAbandonedThreads();
    const std::lock_guard<std::mutex> guard (abandonedThreads.lock);
    abandonedThreads.threads.push_back (std::move (thread));
}

int ServiceThread::reapAbandonedThreads()
{
    auto& abandonedThreads = getAbandonedThreads();
    std::vector<std::unique_ptr<ServiceThread>> ended;
    int stillRunning = 0;

    {
        const std::lock_guard<std::mutex> guard (abandonedThreads.lock);
        auto& threads = abandonedThreads.threads;

        for (auto it = threads.begin(); it != threads.end();)
        {
            if ((*it)->isThreadRunning())
            {
                ++stillRunning;
                ++it;
            }
            else
            {
                ended.push_back (std::move (*it));
                it = threads.erase (it);
            }
        }
    }

    return stillRunning;    // the ended ones are deleted here, outside the lock
}

} // namespace zek
