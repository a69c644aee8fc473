#include "PalvoSDK/Engine/Device/EventClock.h"

#if (defined (__x86_64__) || defined (__i386__)) && (defined (__GNUC__) || defined (__clang__))
 #include <cpuid.h>
 #include <x86intrin.h>
 #define PALVO_EVENT_CLOCK_TSC 1
#else
 #define PALVO_EVENT_CLOCK_TSC 0
#endif

#include <limits>

namespace palvo
{

namespace
{
    double readReferenceClock()     { return juce::Time::getMillisecondCounterHiRes(); }

   #if PALVO_EVENT_CLOCK_TSC
    inline juce::int64 readTimeStampCounter()   { return (juce::int64) __rdtsc(); }

    /** Whether the time-stamp counter ticks at a fixed rate whatever the core's speed and sleep
        state (the "invariant TSC" bit). */
    bool hasInvariantTimeStampCounter()
    {
        unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;

        if (__get_cpuid (0x80000000u, &eax, &ebx, &ecx, &edx) == 0 || eax < 0x80000007u)
            return false;

        if (__get_cpuid (0x80000007u, &eax, &ebx, &ecx, &edx) == 0)
            return false;

        return (edx & (1u << 8)) != 0;
    }
   #endif

   #if PALVO_EVENT_CLOCK_TSC
    /** Ticks of the time-stamp counter for n readings of a source (the counter's own resolution,
        where the reference clock would only tell microseconds). */
    template <typename Source>
    double timeReadings (Source&& source, int n)
    {
        volatile double sink = 0.0;
        const auto start = readTimeStampCounter();

        for (int i = 0; i < n; ++i)
            sink = sink + (double) source();

        return (double) (readTimeStampCounter() - start);
    }
   #endif

    /** The processor's counter when it is steady and cheaper to read than the reference: a virtual
        machine may trap its reads, which then cost far more than the reference clock. The fastest
        of a few rounds counts, as a round may be cut by another thread taking the core. */
    EventClock::Counter chooseSharedCounter()
    {
       #if PALVO_EVENT_CLOCK_TSC
        if (! hasInvariantTimeStampCounter())
            return nullptr;

        constexpr int rounds = 8, n = 256;
        auto counterCost = std::numeric_limits<double>::max(), referenceCost = counterCost;

        for (int i = 0; i < rounds; ++i)
        {
            counterCost = juce::jmin (counterCost, timeReadings (readTimeStampCounter, n));
            referenceCost = juce::jmin (referenceCost, timeReadings (readReferenceClock, n));
        }

        if (counterCost * 1.5 < referenceCost)
            return readTimeStampCounter;
       #endif

        return nullptr;
    }
}

//==============================================================================
EventClock::EventClock (Counter c, Reference r, double calibration, double anchorPeriod)
    : counter (c), reference (r), calibrationMilliseconds (calibration), anchorMilliseconds (anchorPeriod)
{
    jassert (reference != nullptr);         // the reference clock is what the readings follow
}

double EventClock::getMilliseconds() noexcept
{
    if (counter == nullptr)
        return reference();

   #if PALVO_EVENT_CLOCK_TSC
    // The shared clock's counter is read in place, without a call through the pointer.
    const auto ticks = counter == readTimeStampCounter ? readTimeStampCounter() : counter();
   #else
    const auto ticks = counter();
   #endif

    const auto begin = sequence.load (std::memory_order_acquire);
    const auto fromTicks = anchorTicks.load (std::memory_order_relaxed);
    const auto span = anchorSpan.load (std::memory_order_relaxed);
    const auto fromMs = anchorMs.load (std::memory_order_relaxed);
    const auto rate = msPerTick.load (std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_acquire);

    if ((begin & 1u) == 0 && sequence.load (std::memory_order_relaxed) == begin && rate > 0.0)
    {
        const auto elapsed = ticks - fromTicks;

        if (elapsed >= 0 && elapsed < span)
            return fromMs + (double) elapsed * rate;
    }

    return readAndReanchor();
}

double EventClock::readAndReanchor() noexcept
{
    const std::unique_lock<std::mutex> lock (anchorLock, std::try_to_lock);

    if (! lock.owns_lock())
        return reference();

    const auto publish = [this] (juce::int64 newTicks, double newMs, double newRate, juce::int64 newSpan)
    {
        const auto begin = sequence.load (std::memory_order_relaxed);
        sequence.store (begin + 1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        anchorTicks.store (newTicks, std::memory_order_relaxed);
        anchorSpan.store (newSpan, std::memory_order_relaxed);
        anchorMs.store (newMs, std::memory_order_relaxed);
        msPerTick.store (newRate, std::memory_order_relaxed);
        sequence.store (begin + 2, std::memory_order_release);
    };

    // Read under the lock, after any anchor another thread published: a pair read before could be
    // older than that anchor, and would look like a counter that went back. The reference is read
    // between two counts, and the pair is as good as the count between them is short: a thread
    // taken off its core between the two readings would otherwise pair them milliseconds apart.
    auto ms = 0.0;
    juce::int64 ticks = 0, window = std::numeric_limits<juce::int64>::max();

    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto before = counter();
        const auto reading = reference();
        const auto after = counter();

        if (after >= before && after - before < window)
        {
            window = after - before;
            ticks = before + window / 2;
            ms = reading;
        }
    }

    if (window == std::numeric_limits<juce::int64>::max())
    {
        // The counter went back between two counts: nothing measured so far can be trusted.
        publish (0, 0.0, 0.0, 0);
        measuring = false;
        return reference();
    }

    if (measuring)
    {
        const auto spanTicks = ticks - measureTicks;
        const auto spanMs = ms - measureMs;

        if (spanTicks <= 0 || spanMs < 0.0)
        {
            // The counter (or the reference) went back: nothing measured so far can be trusted.
            publish (0, 0.0, 0.0, 0);
            measuring = false;
        }
        else if (spanMs >= calibrationMilliseconds && (window + measureWindow) * 1000 > spanTicks)
        {
            // A pair's count too uncertain for a rate to a thousandth: the next reading tries again,
            // from this pair when the start was the worse one.
            if (measureWindow > window)
            {
                measureTicks = ticks;
                measureWindow = window;
                measureMs = ms;
            }

            return ms;
        }
        else if (spanMs >= calibrationMilliseconds)
        {
            // The rate is measured afresh over each period, so a change of the counter's rate (a
            // virtual machine moved to another host) lasts one period at most. A period lasts at
            // most ten times the span the rate was measured over: the error of the reference's
            // readings, spread over that span, then moves the readings by ten times that error at
            // most, and the periods grow tenfold from the calibration up to anchorMilliseconds.
            const auto rate = spanMs / (double) spanTicks;
            const auto period = juce::jmin (anchorMilliseconds, 10.0 * spanMs);
            const auto span = (juce::int64) juce::jlimit (1.0, 9.0e18, period / rate);
            publish (ticks, ms, rate, span);
            measureTicks = ticks;
            measureWindow = window;
            measureMs = ms;
            return ms;
        }
        else
        {
            return ms;
        }
    }

    measuring = true;
    measureTicks = ticks;
    measureWindow = window;
    measureMs = ms;
    return ms;
}

EventClock& EventClock::getShared()
{
    static EventClock clock (chooseSharedCounter(), readReferenceClock, 1.0, 1000.0);
    return clock;
}

} // namespace palvo
