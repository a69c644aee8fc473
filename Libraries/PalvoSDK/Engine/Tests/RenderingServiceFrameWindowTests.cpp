#include "PalvoSDK/Engine/Tests/RenderingServiceTestSupport.h"

#include "Zek/Core/Tests/StallMeter.h"
#include "Zek/Network/Message.h"
#include "Zek/Network/Task.h"

#include <mutex>

namespace palvo::enginetest
{
namespace
{

/** What a probe saw on the service's thread, within a frame. */
struct Probe
{
    double atMs = 0.0;
    juce::int64 frameNumber = -1;
    std::deque<double> mirroringTimes, updateTimes, renderTimes;
};

std::mutex probeLock;
std::vector<Probe> probes;

/** A task that never ends and records, at each step (in the frame's update), how many
    milliseconds ago the frame's time was taken. */
class FrameTimeAgeTask : public zek::Task
{
public:
    static std::vector<double>& ages()      { static std::vector<double> list; return list; }

    bool step (double&, juce::String&) override
    {
        if (auto* service = dynamic_cast<RenderingService*> (zek::Service::getCurrent()))
            if (auto* engine = service->getEngine())
            {
                const auto age = juce::Time::getMillisecondCounterHiRes() - engine->renderingContext.frameInformation.time.getValue() * 1000.0;
                const std::lock_guard<std::mutex> guard (probeLock);
                ages().push_back (age);
            }

        return true;
    }
};

/** What the next probe does first on the service's thread (then forgotten). */
std::function<void (RenderingService&)> probeJob;

/** A task that never ends, counting its steps. */
class EndlessTask : public zek::Task
{
public:
    static std::atomic<int>& steps()        { static std::atomic<int> count { 0 }; return count; }
    bool step (double&, juce::String&) override     { ++steps(); return true; }
};

/** A message that records the frame it runs in (see Probe). */
class FrameProbeMessage : public zek::Message
{
public:
    void execute (zek::ExecutionContext&) override
    {
        Probe probe;
        probe.atMs = juce::Time::getMillisecondCounterHiRes();

        if (auto* service = dynamic_cast<RenderingService*> (zek::Service::getCurrent()))
        {
            if (auto job = std::exchange (probeJob, nullptr))
                job (*service);

            if (auto* engine = service->getEngine())
                probe.frameNumber = engine->renderingContext.frameInformation.number.getValue();

            probe.mirroringTimes = service->getMirroringTimes();
            probe.updateTimes = service->getUpdateTimes();
            probe.renderTimes = service->getRenderTimes();
        }

        const std::lock_guard<std::mutex> guard (probeLock);
        probes.push_back (std::move (probe));
    }
};

class FrameProbeMessageClass : public zek::CppClassOf<FrameProbeMessage, FrameProbeMessageClass>
{ public: FrameProbeMessageClass() : CppClassOf ({ "Message", false, {}, {} }) {} };

/**
    A rendering service on its own thread with its window, under the virtual X server, configured
    by the test before it starts; the test sees its frames through probe messages.
*/
class PalvoSDKRenderingServiceFrameWindowTest : public RenderingServiceTest
{
protected:
    PalvoSDKRenderingServiceFrameWindowTest()
    {
        const std::lock_guard<std::mutex> guard (probeLock);
        probes.clear();
    }

    /** Saves the engine configuration the service loads, as configure leaves it. */
    void saveEngineConfiguration (const std::function<void (EngineGeneralConfiguration&)>& configure)
    {
        EngineConfiguration configuration;
        configure (configuration.general);
        saveConfiguration ("Engine", configuration);
    }

    /** What a probe sent now saw (fails the test and answers an empty probe after 30 s: the first
        frame of a window waits for the window and its context, which a loaded machine makes slow). */
    Probe probe (RenderingService& service)
    {
        const auto count = [] { const std::lock_guard<std::mutex> guard (probeLock); return probes.size(); };
        const auto before = count();
        service.processMessages ({ zek::Object::exportState (FrameProbeMessage(), false, true) }, nullptr);

        for (int i = 0; i < 6000 && count() == before; ++i)
            juce::Thread::sleep (5);

        const std::lock_guard<std::mutex> guard (probeLock);

        if (probes.size() == before)
        {
            ADD_FAILURE() << "the probe did not run";
            return {};
        }

        return probes.back();
    }

    ~PalvoSDKRenderingServiceFrameWindowTest() override     { destroyServices(); }

    const ScopedTestClasses classes { "RenderingServiceFrameWindowTests", { zek::registerClass<FrameProbeMessageClass> ("FrameProbeMessage") } };
};

TEST_F (PalvoSDKRenderingServiceFrameWindowTest, WithAWindowFramesComeNoFasterThanTheRequestedRate)
{
    saveEngineConfiguration ([] (EngineGeneralConfiguration& general)
    {
        general.requestedFrameRate.p.setValue (50);
        general.requestedFrameRate.q.setValue (1);
    });

    auto& service = makeService (false);
    ASSERT_TRUE (service.start());

    const auto first = probe (service);
    ASSERT_GE (first.frameNumber, 0) << getOutput();
    auto last = first;
    zek::test::StallMeter machine;

    while (last.frameNumber >= 0 && last.frameNumber < first.frameNumber + 100 && last.atMs - first.atMs < 10000.0)
    {
        juce::Thread::sleep (20);
        last = probe (service);
    }

    const auto stallMs = machine.stop();
    service.stop (20000);

    // 100 frames: 99 whole frame durations at least between the first and the last (the probes
    // see them to within a few milliseconds); the upper bound is generous, for loaded machines,
    // and allows what the machine itself stalled.
    ASSERT_GE (last.frameNumber, first.frameNumber + 100);
    EXPECT_GE (last.atMs - first.atMs, 1980.0);
    EXPECT_LE (last.atMs - first.atMs, 2600.0 + stallMs) << "the machine stalled up to " << stallMs << " ms";

    // The window's context was made the thread's once, for the first frame, and stayed so.
    EXPECT_EQ (getOutput().indexOf ("Activate Windows Graphics Context"),
               getOutput().lastIndexOf ("Activate Windows Graphics Context")) << getOutput();
    EXPECT_TRUE (getOutput().contains ("Activate Windows Graphics Context")) << getOutput();
}

TEST_F (PalvoSDKRenderingServiceFrameWindowTest, UpdatingAfterTheFirstWindowsRenderLeavesTheMirroringAndUpdateSamplesAtZero)
{
    saveEngineConfiguration ([] (EngineGeneralConfiguration& general)
    {
        general.requestedFrameRate.p.setValue (200);
        general.profile.setValue (true);
        general.renderingClockAdvancedParameters.updateAfterRender.setValue (true);
    });

    auto& service = makeService (false);
    ASSERT_TRUE (service.start());

    EndlessTask::steps() = 0;
    probeJob = [] (RenderingService& running) { running.getEngine()->tasks.tasks.append (new EndlessTask(), true); };
    probe (service);

    // At least ten frames after the task came (a loaded machine may take longer than 50 ms).
    auto seen = probe (service);
    for (int i = 0; i < 200 && seen.frameNumber >= 0 && (seen.renderTimes.size() < 10 || EndlessTask::steps().load() < 10); ++i)
    {
        juce::Thread::sleep (50);
        seen = probe (service);
    }

    service.stop (20000);

    // The probes ran: the messages are dispatched by the update that follows the render.
    ASSERT_GE (seen.frameNumber, 10);
    ASSERT_GE (seen.renderTimes.size(), 10u);
    EXPECT_EQ (seen.mirroringTimes, std::deque<double> (seen.renderTimes.size(), 0.0));
    EXPECT_EQ (seen.updateTimes, std::deque<double> (seen.renderTimes.size(), 0.0));
    EXPECT_GT (*std::max_element (seen.renderTimes.begin(), seen.renderTimes.end()), 0.0);
    EXPECT_GE (EndlessTask::steps().load(), 10) << "the engine's update still runs each frame";
}

TEST_F (PalvoSDKRenderingServiceFrameWindowTest, TheFrameTimeIsTakenBeforeOrAfterTheFirstWindowsSwap)
{
    // Updating after the render, the update comes between the swap and the two moments the time
    // may be taken: just before it, or at the end of the previous frame, a whole paced frame of
    // 100 ms earlier. The clock is used as it comes (no locking onto an ideal one).
    for (const auto afterSwap : { false, true })
    {
        SCOPED_TRACE (afterSwap ? "after the swap" : "before the swap");
        {
            const std::lock_guard<std::mutex> guard (probeLock);
            FrameTimeAgeTask::ages().clear();
        }

        saveEngineConfiguration ([afterSwap] (EngineGeneralConfiguration& general)
        {
            general.requestedFrameRate.p.setValue (10);
            auto& clock = general.renderingClockAdvancedParameters;
            clock.updateAfterRender.setValue (true);
            clock.useImperfectClock.setValue (true);
            clock.frameTimeMesurementAfterSwap.setValue (afterSwap);
        });

        auto& service = makeService (false);
        ASSERT_TRUE (service.start());
        probeJob = [] (RenderingService& running) { running.getEngine()->tasks.tasks.append (new FrameTimeAgeTask(), true); };
        probe (service);

        // About a second of frames' ages, however long a loaded machine takes to give them.
        const auto numAges = [] { const std::lock_guard<std::mutex> guard (probeLock); return FrameTimeAgeTask::ages().size(); };
        for (int i = 0; i < 300 && numAges() < 10; ++i)
            juce::Thread::sleep (50);

        service.stop (20000);

        std::vector<double> ages;
        {
            const std::lock_guard<std::mutex> guard (probeLock);
            ages = FrameTimeAgeTask::ages();
        }

        ASSERT_GE (ages.size(), 5u);
        std::sort (ages.begin(), ages.end());
        const auto median = ages[ages.size() / 2];

        if (afterSwap)
            EXPECT_GT (median, 60.0);
        else
            EXPECT_LT (median, 30.0);

        destroyService (service);
    }
}

} // namespace
} // namespace palvo::enginetest
