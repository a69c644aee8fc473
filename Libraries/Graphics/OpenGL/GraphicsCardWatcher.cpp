/*
 * Samples graphics-card loads and memory use on a background thread and hands out copies of the
 * latest figures. start resets the results and launches run, which describes the cards once, then
 * loops: query the driver, store the readings under the lock, sleep for a period. copyResults
 * reads the same result objects under that lock, at once or after waiting for the first sample.
 * Two atomics and an event link both sides: initialised says that a sample is stored, bodyRunning
 * that one may still come, and progress wakes the waiter. A restart needs stop first.
 */
#include "Graphics/OpenGL/GraphicsCardWatcher.h"

#include "Pedid/DeviceOutput.h"
#include "Pedid/GraphicsCard.h"
#include "Pedid/GraphicsEnvironment.h"
#include "Pedid/GraphicsEnvironmentFactory.h"
#include "Zek/Core/ExecutionContext.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace graphics
{

namespace
{
    /** A load as the report keeps it: [0, 1], and 0 for what a driver should never answer (NaN). */
    double watcherClampLoad (double load) noexcept
    {
        // NaN fails the comparison and so ends at 0 with the negatives; 1.7 gives 1.0.
        return load > 0.0 ? std::min (load, 1.0) : 0.0;
    }

    juce::int32 watcherToPixels (uint64_t extent) noexcept
    {
        // The limit applies in 64 bits, before the cast: 5000000000 gives 2147483647, where a bare
        // cast would keep the low 32 bits, 705032704.
        return (juce::int32) std::min<uint64_t> (extent, (uint64_t) std::numeric_limits<juce::int32>::max());
    }

    uint64_t watcherAddSaturated (uint64_t a, uint64_t b) noexcept
    {
        // Compares by subtraction because a + b could wrap before the test: with b = 2, an a of
        // max - 1 exceeds max - 2 and gives max.
        return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
    }

    /** What one sample read from the driver for one card, before it is stored under the lock. */
    struct WatcherCardReading
    {
        pedid::GraphicsCard::Performances loads;
        uint64_t usedDedicated = 0;
        uint64_t usedShared = 0;
    };

    GraphicsCardProperties* watcherDescribeCard (pedid::GraphicsCard* card)
    {
        auto* properties = new GraphicsCardProperties();

        // An index the environment answers null for still gets its (empty) entry, so that the entries
        // and the environment's cards keep the same indexes.
        if (card == nullptr)
            return properties;

        properties->name.setValue (card->getName(), zek::Notify::no);
        properties->identifiers.serialNumber.setValue (card->getSerialNumber(), zek::Notify::no);
        properties->identifiers.pciIdentifier.setValue (card->getPciIdentifier(), zek::Notify::no);
        properties->identifiers.osIdentifier.setValue (card->getOsIdentifier(), zek::Notify::no);
        properties->identifiers.osIndex.setValue (card->getOsIndex(), zek::Notify::no);
        // Usage starts at 0 with the card's capacity as the bound; sampling later changes the
        // value alone.
        properties->dedicatedMemory.setValueAndBound (0, card->getDedicatedMemory());
        properties->sharedSystemMemory.setValueAndBound (0, card->getSharedSystemMemory());

        for (size_t i = 0; i < card->getNumberOfOutputs(); ++i)
        {
            auto* output = card->getOutput (i);

            // A null output gets no entry, so indexes in outputs can differ from the card's own,
            // unlike those of the cards.
            if (output == nullptr)
                continue;

            auto* outputProperties = new GraphicsOutputProperties();
            outputProperties->name.setValue (output->getName(), zek::Notify::no);
            // An output with a forced EDID counts as activated even with nothing plugged in.
            outputProperties->activated.setValue (output->hasForcedEdid() || output->isPlugged(), zek::Notify::no);

            const auto position = output->getPosition();
            const auto resolution = output->getResolution();
            outputProperties->bounds.position.x.setValue (position.x, zek::Notify::no);
            outputProperties->bounds.position.y.setValue (position.y, zek::Notify::no);
            outputProperties->bounds.size.width.setValue (watcherToPixels (resolution.width), zek::Notify::no);
            outputProperties->bounds.size.height.setValue (watcherToPixels (resolution.height), zek::Notify::no);
            properties->outputs.append (outputProperties, false);
        }

        return properties;
    }

    /** Gives target the class of source, then source's content; nothing when both are one object. */
    void watcherCopyResult (zek::Object& source, zek::Object& target)
    {
        if (&source == &target)
            return;

        // The class goes first so that the target already has it when copyTo fills it; a source
        // without a class leaves the target's as it is.
        if (auto* cls = source.getClass())
            target.setClass (cls);

        source.copyTo (target);
    }
}

//==============================================================================
GraphicsCardWatcher::GraphicsCardWatcher()
    : juce::Thread ("GraphicsCardWatcher")
{
}

GraphicsCardWatcher::~GraphicsCardWatcher()
{
    // Must happen here, while the lock, the results and the event that run uses still exist.
    stop();
}

int GraphicsCardWatcher::getStopTimeOutMilliseconds (juce::int32 periodMs) noexcept
{
    // Computed in 64 bits: 200 gives 1400, while 2000000000 would give 4000001000 and is capped at
    // the int maximum.
    return (int) std::min<juce::int64> (2 * (juce::int64) periodMs + 1000, std::numeric_limits<int>::max());
}

void GraphicsCardWatcher::start (bool forceWin32ToUse, const juce::String& cardNameToUse, juce::int32 periodMs,
                                 bool includeSharedToUse)
{
    // The watcher is started once per graphics-context initialisation; stop it before starting it again.
    jassert (! isThreadRunning());

    // Release builds compile the assertion out, so this return is what protects the running
    // thread's settings and results.
    if (isThreadRunning())
        return;

    // run reads these settings without the lock, which works because they are written before
    // startThread and not while the thread runs.
    forceWin32 = forceWin32ToUse;
    cardName = cardNameToUse;
    // A period of 0 would sample without pause.
    jassert (periodMs > 0);
    period = std::max<juce::int32> (1, periodMs);
    includeShared = includeSharedToUse;

    {
        const juce::ScopedLock sl (lock);
        cards.clear (false);
        videoMemory.setValueAndBound (0, 0);
        sharedMemory.setValueAndBound (0, 0);
    }

    initialised.store (false);
    progress.reset();
    // Set before the launch, not in run: a waiting copyResults called straight after start could
    // otherwise read false and give up.
    bodyRunning.store (true);

    if (! startThread())
    {
        // Without a thread, run's EndOfBody never executes, so its two steps are done here to let
        // a waiter go.
        bodyRunning.store (false);
        progress.signal();
    }
}

void GraphicsCardWatcher::stop()
{
    if (! isThreadRunning())
        return;

    // stopThread also wakes the thread from its wait between samples, so a normal stop need not
    // last a whole period.
    if (! stopThread (getStopTimeOutMilliseconds (period)))
    {
        zek::getCurrentExecutionContext().error ("GraphicsCardWatcher thread killed by force");
        bodyRunning.store (false);
        progress.signal();
    }
}

bool GraphicsCardWatcher::copyResults (zek::OwnedVector<GraphicsCardProperties>& cardsTarget,
                                       zek::BoundedMemorySize& videoMemoryTarget,
                                       zek::BoundedMemorySize& sharedMemoryTarget, bool wait)
{
    // Call with the lock held: one hold covers all three copies, so they belong to the same
    // sample.
    const auto copyAll = [&]
    {
        watcherCopyResult (cards, cardsTarget);
        watcherCopyResult (videoMemory, videoMemoryTarget);
        watcherCopyResult (sharedMemory, sharedMemoryTarget);
    };

    if (! wait)
    {
        // initialised is not consulted on this path, so before the first sample it can succeed
        // with empty cards or zero usage.
        const juce::ScopedTryLock sl (lock);

        if (! sl.isLocked())
            return false;

        copyAll();
        return true;
    }

    while (! initialised.load())
    {
        // The body sets the flag before it can end: read the flag again once it has ended.
        if (! bodyRunning.load() || threadShouldExit())
        {
            if (! initialised.load())
                return false;

            break;
        }

        // The event is manual-reset, so a signal sent just before this wait is not lost. The
        // timeout makes the loop look at threadShouldExit again, since a stop request does not
        // itself signal progress.
        progress.wait (period);
    }

    const juce::ScopedLock sl (lock);
    copyAll();
    return true;
}

//==============================================================================
void GraphicsCardWatcher::run()
{
    // Runs on every return from the body, early failure included. The flag is cleared before the
    // signal so that a woken waiter sees it.
    struct EndOfBody
    {
        GraphicsCardWatcher& owner;
        ~EndOfBody()
        {
            owner.bodyRunning.store (false);
            owner.progress.signal();
        }
    } endOfBody { *this };

    pedid::GraphicsEnvironment environment;
    juce::String error;

    if (! pedid::createConcreteGraphicsEnvironment (environment, error, forceWin32))
    {
        zek::getCurrentExecutionContext().error ("GraphicsCardWatcher initialize failure: " + error);
        return;
    }

    const auto numCards = environment.getNumberOfGraphicsCards();

    {
        const juce::ScopedLock sl (lock);

        for (size_t i = 0; i < numCards; ++i)
            cards.append (watcherDescribeCard (environment.getGraphicsCard (i)), false);

        uint64_t dedicated = 0, shared = 0;

        if (auto* chosen = environment.findGraphicsCardByName (cardName, true))
        {
            dedicated = chosen->getDedicatedMemory();
            shared = chosen->getSharedSystemMemory();
        }

        // With 8 GB dedicated and 16 GB shared, the video bound is 24 GB when includeShared is
        // set, else 8 GB; the shared bound is 16 GB either way.
        videoMemory.setValueAndBound (0, includeShared ? watcherAddSaturated (dedicated, shared) : dedicated);
        sharedMemory.setValueAndBound (0, shared);
    }

    std::vector<WatcherCardReading> readings;

    while (! threadShouldExit())
    {
        // The driver is asked outside the lock (it may be slow); only the copy into the results is
        // locked, so that a reader never sees a value half written.
        uint64_t chosenUsed = 0, chosenUsedShared = 0;

        if (auto* chosen = environment.findGraphicsCardByName (cardName, true))
        {
            chosenUsed = chosen->getUsedMemory (false);
            chosenUsedShared = chosen->getUsedMemory (true);
        }

        // Reassigning zeroes each reading, so a card that is null this time stores 0 rather than
        // its previous sample.
        readings.assign (std::min (numCards, (size_t) cards.size()), {});

        for (size_t i = 0; i < readings.size(); ++i)
        {
            auto* card = environment.getGraphicsCard (i);

            if (card == nullptr)
                continue;

            // A failed query may have filled some of the loads, so all are reset.
            if (! card->getPerformances (readings[i].loads))
                readings[i].loads = {};

            readings[i].usedDedicated = card->getUsedMemory (false);
            readings[i].usedShared = card->getUsedMemory (true);
        }

        {
            const juce::ScopedLock sl (lock);

            // Both keep their values below their bounds (0 of a bound of 0).
            videoMemory.setValue (chosenUsed, zek::Notify::no);
            sharedMemory.setValue (chosenUsedShared, zek::Notify::no);

            for (size_t i = 0; i < readings.size(); ++i)
            {
                // Entry i belongs to environment card i, because null cards were given entries
                // too.
                auto* entry = cards.getTypedElement ((int) i);
                const auto& reading = readings[i];
                auto& loads = entry->performances;
                loads.gpuLoad.setValue (watcherClampLoad (reading.loads.gpu), zek::Notify::no);
                loads.memoryControllerLoad.setValue (watcherClampLoad (reading.loads.memoryController), zek::Notify::no);
                loads.videoEngineLoad.setValue (watcherClampLoad (reading.loads.videoEngine), zek::Notify::no);
                loads.busInterfaceLoad.setValue (watcherClampLoad (reading.loads.busInterface), zek::Notify::no);
                entry->dedicatedMemory.setValue (reading.usedDedicated, zek::Notify::no);
                entry->sharedSystemMemory.setValue (reading.usedShared, zek::Notify::no);
            }
        }

        // exchange returns the old value, so the signal is sent for the first sample only, once
        // its values are stored.
        if (! initialised.exchange (true))
            progress.signal();

        wait (period);
    }

    environment.release();
}

} // namespace graphics
