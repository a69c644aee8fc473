/*
 * Checks that a slot runs its creation function once and hands out one object, under eight threads
 * asking together and under a request made from inside the creation function. The threads record
 * what they received and are joined before the results are compared. The nested request must get
 * null while the outer one still fills the slot.
 */
#include "Zek/Core/ProcessSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zek
{
namespace
{
struct SingletonProbe
{
    int id = 0;
};

TEST (ProcessSingleton, StartsEmptyAndCreatesOnceWhenManyThreadsAskAtOnce)
{
    ProcessSingleton<SingletonProbe> slot;
    EXPECT_EQ (slot.get(), nullptr);

    std::atomic<int> numCreated { 0 };
    std::atomic<int> numWaiting { 0 };
    constexpr int numThreads = 8;
    std::vector<SingletonProbe*> seen ((size_t) numThreads, nullptr);
    std::vector<std::unique_ptr<SingletonProbe>> made;
    std::mutex madeLock;

    std::vector<std::thread> threads;
    for (int i = 0; i < numThreads; ++i)
    {
        threads.emplace_back ([&, i]
        {
            ++numWaiting;
            // Holds each thread until all eight have counted themselves, so that their requests
            // overlap.
            while (numWaiting.load() < numThreads)
                std::this_thread::yield();

            // Each thread writes only its own element of a vector sized beforehand, so this needs
            // no lock.
            seen[(size_t) i] = slot.getOrCreate ([&]
            {
                // Slow creation: the other threads pass the unlocked test meanwhile and queue on the
                // lock, so only the second test, under the lock, keeps them from creating again.
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
                auto created = std::make_unique<SingletonProbe>();
                created->id = ++numCreated;
                auto* raw = created.get();
                const std::lock_guard<std::mutex> guard (madeLock);
                // Keeps the probe alive after the lambda returns, since the slot receives only a
                // raw pointer.
                made.push_back (std::move (created));
                return raw;
            });
        });
    }

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (numCreated.load(), 1);
    ASSERT_NE (slot.get(), nullptr);
    for (auto* s : seen)
        EXPECT_EQ (s, slot.get());

    // Once set, the object is handed out without calling create again.
    EXPECT_EQ (slot.getOrCreate ([]() -> SingletonProbe* { ADD_FAILURE() << "created twice"; return nullptr; }), slot.get());
}

TEST (ProcessSingleton, ARequestMadeWhileCreatingGetsNoObject)
{
    ProcessSingleton<SingletonProbe> slot;
    SingletonProbe probe;
    // Starts non-null, so the null expected below can only come from the nested request.
    SingletonProbe* inner = &probe;

    auto* outer = slot.getOrCreate ([&]
    {
        inner = slot.getOrCreate ([&] { return &probe; });
        return &probe;
    });

    EXPECT_EQ (outer, &probe);
    EXPECT_EQ (inner, nullptr);
    EXPECT_EQ (slot.get(), &probe);
}

} // namespace
} // namespace zek
