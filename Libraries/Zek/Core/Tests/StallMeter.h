#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <thread>

namespace zek::test
{

/** A thread that only sleeps 10 ms at a time, and keeps the longest it overslept: how long the
    machine itself stalled its threads meanwhile. Tests of periodic work allow it for that. */
class StallMeter
{
public:
    StallMeter()
        : thread ([this]
          {
              while (measuring)
              {
                  const auto before = juce::Time::getMillisecondCounterHiRes();
                  juce::Thread::sleep (10);
                  longestMs = juce::jmax (longestMs.load(), juce::Time::getMillisecondCounterHiRes() - before - 10.0);
              }
          })
    {
    }

    ~StallMeter()       { stop(); }

    /** Ends the measure: the longest stall in ms. */
    double stop()
    {
        measuring = false;

        if (thread.joinable())
            thread.join();

        return longestMs;
    }

private:
    std::atomic<bool> measuring { true };
    std::atomic<double> longestMs { 0.0 };
    std::thread thread;
};

} // namespace zek::test
