#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Element/ElementProfileRecord.h"
#include "PalvoSDK/Graphics/Tests/FakeGraphicsTimer.h"
#include "Graphics/Context/Tests/InertGraphicsContext.h"

namespace palvo::elementtest
{
namespace
{

using PalvoSDKElementGpuTimerScopeTest = ElementTest;

TEST_F (PalvoSDKElementGpuTimerScopeTest, MarksTheElementDrawnOnlyWhileTheEngineProfiles)
{
    auto* leaf = install (make<ElementTestLeaf> ("ElementTestLeaf", "leaf"));
    ASSERT_NE (leaf, nullptr);

    {
        const ElementGpuTimerScope scope (*leaf);
    }
    EXPECT_FALSE (leaf->frameProfileRendered.getValue());

    engine->configuration.general.profile.setValue (true);

    // A drawing that leaves early still ends its measure: the scope's destructor runs.
    const auto drawAndLeave = [leaf]
    {
        const ElementGpuTimerScope outer (*leaf);
        const ElementGpuTimerScope inner (*leaf);
        throw std::runtime_error ("left early");
    };
    EXPECT_THROW (drawAndLeave(), std::runtime_error);
    EXPECT_TRUE (leaf->frameProfileRendered.getValue());

    engine->configuration.general.profile.setValue (false);
}

//==============================================================================
using FakeTimer = test::FakeGraphicsTimer;

/** What the fake timers of a drawn element share with the test. */
struct FakeTimers
{
    double nextDuration = 0.0;
    std::vector<FakeTimer*> made;
};

FakeTimers* fakeTimers = nullptr;

class FakeTimedRecord : public ElementProfileRecord
{
protected:
    std::unique_ptr<graphics::GraphicsTimer> createTimer (graphics::GraphicsContext&) override
    {
        auto timer = std::make_unique<FakeTimer> (fakeTimers->nextDuration);
        fakeTimers->made.push_back (timer.get());
        return timer;
    }
};

/** A renderable element whose drawings are timed by fake timers; its update can take a while. */
class DrawnLeaf : public ElementTestLeaf
{
public:
    bool isRenderable() const override              { return true; }
    std::unique_ptr<ElementProfileRecord> createProfileRecord() const override { return std::make_unique<FakeTimedRecord>(); }

    void postUpdate (FrameInformation& frame) override
    {
        if (busyMilliseconds > 0)
            juce::Thread::sleep (busyMilliseconds);

        ElementTestLeaf::postUpdate (frame);
    }

    int busyMilliseconds = 0;
};

class DrawnLeafClass : public zek::CppClassOf<DrawnLeaf, DrawnLeafClass>
{ public: DrawnLeafClass() : CppClassOf ({ "ElementTestLeaf", false, {}, {} }) {} };

TEST_F (PalvoSDKElementGpuTimerScopeTest, TheOutermostDrawingOfAFrameRunsOneGpuTimerWhoseTimeIsPublishedNextFrame)
{
    const enginetest::ScopedTestClasses drawnClasses ("ElementGpuTimerDrawn", { zek::registerClass<DrawnLeafClass> ("ElementTestDrawnLeaf") });
    FakeTimers timers;
    fakeTimers = &timers;
    auto* context = new graphics::test::InertGraphicsContext();
    service.graphicsContext.set (context, true);
    auto* leaf = install (make<DrawnLeaf> ("ElementTestDrawnLeaf", "leaf"));
    ASSERT_NE (leaf, nullptr);

    // Profiling off: no timer is made.
    context->beginFrame (1);
    leaf->beginProfiling();
    leaf->endProfiling();
    EXPECT_TRUE (timers.made.empty());

    engine->configuration.general.profile.setValue (true);
    {
        const ElementGpuTimerScope outer (*leaf);
        {
            const ElementGpuTimerScope inner (*leaf);
        }
        ASSERT_EQ (timers.made.size(), 1u);
        EXPECT_TRUE (timers.made[0]->running);                      // the inner pair leaves it running
        EXPECT_EQ (timers.made[0]->starts, 1);
        timers.nextDuration = 4.0;
    }
    EXPECT_FALSE (timers.made[0]->running);                         // the outer end stops it

    // A second drawing in the same frame takes the list's next timer.
    {
        const ElementGpuTimerScope again (*leaf);
    }
    ASSERT_EQ (timers.made.size(), 2u);

    // The next frame's first drawing closes the frame: both timers' 4 ms.
    context->beginFrame (2);
    {
        const ElementGpuTimerScope next (*leaf);
    }
    runFrame();
    EXPECT_GE (leaf->frameProfileTime.getValue(), 8.0);
    EXPECT_LT (leaf->frameProfileTime.getValue(), 8.0 + 1000.0);

    engine->configuration.general.profile.setValue (false);
    service.dataSpace.clear();                                      // before its class goes
    fakeTimers = nullptr;
}

TEST_F (PalvoSDKElementGpuTimerScopeTest, TheUpdatesCpuTimeGoesIntoTheRecordAndAFrameWithoutDrawingEndsAtTheNextUpdate)
{
    const enginetest::ScopedTestClasses drawnClasses ("ElementGpuTimerDrawn", { zek::registerClass<DrawnLeafClass> ("ElementTestDrawnLeaf") });
    FakeTimers timers;
    timers.nextDuration = 1000.0;    // far above any CPU time the updates take
    fakeTimers = &timers;
    auto* context = new graphics::test::InertGraphicsContext();
    service.graphicsContext.set (context, true);
    auto* leaf = install (make<DrawnLeaf> ("ElementTestDrawnLeaf", "leaf"));
    ASSERT_NE (leaf, nullptr);
    leaf->busyMilliseconds = 3;
    engine->configuration.general.profile.setValue (true);

    const auto draw = [leaf] { const ElementGpuTimerScope scope (*leaf); };
    const auto shown = [leaf] { return leaf->frameProfileTime.getValue(); };

    // The first drawing ends the frame of the first update: its CPU time alone.
    context->beginFrame (1);
    runFrame();
    draw();
    runFrame();
    EXPECT_GE (shown(), 2.5);
    EXPECT_LT (shown(), 1000.0);

    // The next frame's drawing ends the frame the first timer ran in.
    context->beginFrame (2);
    draw();
    runFrame();
    EXPECT_GE (shown(), 1002.5);

    // A frame without drawing still ends: first with the timer of the last drawing, then with the
    // CPU time alone, not the last drawn frame's total kept on show.
    runFrame();
    EXPECT_GE (shown(), 1002.5);
    runFrame();
    EXPECT_GE (shown(), 2.5);
    EXPECT_LT (shown(), 1000.0);

    engine->configuration.general.profile.setValue (false);
    service.dataSpace.clear();                                      // before its class goes
    fakeTimers = nullptr;
}

} // namespace
} // namespace palvo::elementtest
