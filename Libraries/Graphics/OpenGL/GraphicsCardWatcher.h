#pragma once

#include "Graphics/Type/GraphicsCardProperties.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/BoundedMemorySize.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace graphics
{

//==============================================================================
/**
    A background thread ("GraphicsCardWatcher") that lists the machine's graphics cards through a
    display-identification environment of its own, then samples their loads and memory use once per
    period until it is stopped. The graphics context owns one, starts it at initialisation and copies
    the results into its report with copyResults.

    Results: one GraphicsCardProperties per card of the environment, in its order (filled once per
    start), and the video and shared memory of the chosen card: the card named at start, else the
    first one. The video-memory bound is the card's dedicated memory, plus its shared system memory
    when includeShared is true; the shared-memory bound is its shared system memory. Without any card
    both are 0 of 0. Loads are clamped to [0, 1]; a card that does not report loads gets 0 for all four.

    Threads: start, stop and copyResults are called by the owner's thread; the watcher thread is the
    only writer of the results, and writes them under the results lock, which copyResults takes too.
    The driver is queried outside the lock, so a reader waits only for the copy of the values.
*/
class GraphicsCardWatcher : public juce::Thread
{
public:
    /** Not started: no cards, both memory figures 0 of 0, not initialised. */
    GraphicsCardWatcher();

    /** Stops the thread (as stop does) when it still runs. */
    ~GraphicsCardWatcher() override;

    /** Stores the settings and starts the thread. forceWin32 is handed to the environment factory
        (only the platform's own back-end then); cardName chooses the card the memory figures follow;
        periodMs is the time between two samples (at least 1 ms is used). The previous results are
        dropped. Calling it while the thread runs is a mistake and does nothing. */
    void start (bool forceWin32, const juce::String& cardName, juce::int32 periodMs, bool includeShared);

    /** Copies the cards and the two memory figures into the targets: each target takes the class of
        the watcher's object, then its content by the object copy (a target that is the watcher's own
        object is left alone).

        With wait, first waits, one period at a time, until the first sample was taken; false without
        copying when the thread ends, is asked to stop or was never started before that. Without wait,
        only tries the results lock: false when the watcher thread holds it at that moment. */
    bool copyResults (zek::OwnedVector<GraphicsCardProperties>& cardsTarget, zek::BoundedMemorySize& videoMemoryTarget,
                      zek::BoundedMemorySize& sharedMemoryTarget, bool wait);

    /** Asks the thread to stop and waits for it up to 2 x period + 1000 ms; a thread that does not end
        by then is killed, with the error "GraphicsCardWatcher thread killed by force" reported to the
        calling thread's execution context. Nothing when the thread does not run. */
    void stop();

    /** True once the first sample was taken since the last start. Any thread. */
    bool isInitialised() const noexcept      { return initialised.load(); }

    /** How long stop waits for a period: 2 x period + 1000 ms. */
    static int getStopTimeOutMilliseconds (juce::int32 periodMs) noexcept;

private:
    void run() override;

    juce::CriticalSection lock;
    zek::OwnedVector<GraphicsCardProperties> cards;
    zek::BoundedMemorySize videoMemory;
    zek::BoundedMemorySize sharedMemory;
    bool forceWin32 = false;
    juce::String cardName;
    juce::int32 period = 200;
    bool includeShared = false;
    std::atomic<bool> initialised { false };

    // Running from start until the thread body returns; with the event (signalled at the first
    // sample and at the end of the body) it lets a waiting copyResults return as soon as it can.
    std::atomic<bool> bodyRunning { false };
    juce::WaitableEvent progress { true };

    JUCE_DECLARE_NON_COPYABLE (GraphicsCardWatcher)
};

} // namespace graphics
