// The cue transport: seeks clamped into its length, outside edits of the position that finalize or
// pause it, rewinds on ready and finalized, its remaining time, what may be edited and seen, its
// time base found above it, older documents, synchronisation from a driver, its progress, the
// markers of a timeline cue through their hooks, and the seek message that carries a user's seek
// from the user-interface service to the rendering service.

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "PalvoSDK/Tool/Animation/TimelineActions.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <cmath>
#include <limits>

namespace palvo::animationtest
{
namespace
{

/** A concrete cue that animates nothing: its length is editable when the test says so. */
class CueTransportTestCue : public Cue
{
public:
    bool lengthEditable = false;
    bool isLengthEditable (zek::VariableDependenciesDeclarator&) const override     { return lengthEditable; }
    Element* getAnimationFunction (zek::Object&, zek::VariableDependenciesDeclarator&) override  { return nullptr; }
    void applyTransport (int, double, juce::int64) override {}
};

/** A plain object holding a transport whose declaration lets its time base be edited. */
class CueTransportTestHolder : public zek::Object
{
public:
    CueTransportTestHolder()    { transport.setParent (this); }
    CueTransport transport;
};

/** A clock device with a transport of its own. */
class CueTransportTestClock : public ClockDevice
{
public:
    CueTransportTestClock()     { transport.setParent (this); }
    CueTransport transport;
};

/** An element that gives the objects below it a time base of 30000/1001, holding a cue. */
class CueTransportTestStage : public Element, public zek::TimeBaseProvider
{
public:
    CueTransportTestStage()     { cue.setParent (this); }
    CueTransportTestCue cue;
    zek::Rational rate { 30000, 1001 };
    zek::Object* getTimeBase (zek::Object&) override    { return &rate; }
};

/** A pipeline holding a cue directly, no element above it. */
class CueTransportTestPipeline : public Pipeline
{
public:
    CueTransportTestPipeline()  { cue.setParent (this); }
    CueTransportTestCue cue;
};

/** A project: its pipeline and a cue beside it. */
class CueTransportTestProject : public zek::Object, public ProjectMarker
{
public:
    CueTransportTestProject()   { pipeline.setParent (this); cue.setParent (this); }
    Pipeline pipeline;
    CueTransportTestCue cue;
    PipelineMarker& getProjectPipeline() override   { return pipeline; }
};

/** A look-ahead with a set answer. */
class CueTransportTestLookAhead : public CueTransportLookAhead
{
public:
    bool running = false;
    double speed = 0.0;
    bool isRunning() override                       { return running; }
    double getSpeed() override                      { return speed; }
    double getPositionAt (double deltaTime) override { return speed * deltaTime; }
};

/** The user-interface service of the seek tests, with a space "data" of its own. */
class CueTransportTestUserInterface : public zek::Service
{
public:
    CueTransportTestUserInterface() : zek::Service ("userinterface")
    {
        space.setParent (this);
        space.setOwnerService (this);
    }

    zek::ObjectSpace space { "data" };
};

class CueTransportTestCueClass : public zek::CppClassOf<CueTransportTestCue, CueTransportTestCueClass>
{ public: CueTransportTestCueClass() : CppClassOf ({ "Cue", false }) {} };

class CueTransportTestHolderClass : public zek::CppClassOf<CueTransportTestHolder, CueTransportTestHolderClass>
{
public:
    CueTransportTestHolderClass()
        : CppClassOf ({ "Object", false, {},
                        { ZEK_VARIABLE (CueTransportTestHolder, transport, "CueTransport", false, { { "timeBaseEditable", "true" } }) } }) {}
};

class CueTransportTestClockClass : public zek::CppClassOf<CueTransportTestClock, CueTransportTestClockClass>
{
public:
    CueTransportTestClockClass()
        : CppClassOf ({ "ClockDevice", false, {}, { ZEK_VARIABLE (CueTransportTestClock, transport, "CueTransport", false) } }) {}
};

class CueTransportTestStageClass : public zek::CppClassOf<CueTransportTestStage, CueTransportTestStageClass>
{
public:
    CueTransportTestStageClass()
        : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (CueTransportTestStage, cue, "CueTransportTestCue", false) } }) {}
};

class CueTransportTestPipelineClass : public zek::CppClassOf<CueTransportTestPipeline, CueTransportTestPipelineClass>
{
public:
    CueTransportTestPipelineClass()
        : CppClassOf ({ "Pipeline", false, {}, { ZEK_VARIABLE (CueTransportTestPipeline, cue, "CueTransportTestCue", false) } }) {}
};

class CueTransportTestProjectClass : public zek::CppClassOf<CueTransportTestProject, CueTransportTestProjectClass>
{
public:
    CueTransportTestProjectClass()
        : CppClassOf ({ "Object", false, {},
                        { ZEK_VARIABLE (CueTransportTestProject, pipeline, "Pipeline", false),
                          ZEK_VARIABLE (CueTransportTestProject, cue, "CueTransportTestCue", false) } }) {}
};

class CueTransportTestUserInterfaceClass : public zek::CppClassOf<CueTransportTestUserInterface, CueTransportTestUserInterfaceClass>
{
public:
    CueTransportTestUserInterfaceClass()
        : CppClassOf ({ "Service", false, {}, { ZEK_VARIABLE (CueTransportTestUserInterface, space, "ObjectSpace", false) } }) {}
};

//==============================================================================
class PalvoSDKCueTransportTest : public AnimationTest
{
protected:
    PalvoSDKCueTransportTest()
    {
        program.addService (service);
        program.addService (userInterface);
    }

    ~PalvoSDKCueTransportTest() override
    {
        // The test classes go before the base fixture clears its spaces.
        userInterface.space.clear();
        service.dataSpace.clear();
        program.removeService (userInterface);
        program.removeService (service);
    }

    template <class T>
    static std::unique_ptr<T> makeObject (const char* className)
    {
        return std::unique_ptr<T> (dynamic_cast<T*> (zek::findClass (className)->createObject()));
    }

    /** A transport without owner, of that length, brought to state by code (the position follows). */
    static std::unique_ptr<CueTransport> makeTransport (double length, int state = AnimationState::ready)
    {
        auto transport = makeObject<CueTransport> ("CueTransport");
        transport->length.setValue (length);
        transport->setState (state, false);
        return transport;
    }

    /** Gives cue's transport that length, and its play parameters the same target length and out point. */
    static void setLength (CueTransportTestCue& cue, double length)
    {
        const zek::ScopedLoadingState quiet (cue.transport);
        cue.transport.length.setValue (length);
        cue.parameters.targetLength.setValue (length);
        cue.parameters.syncOutToTargetLength();
    }

    /** A cue held by the rendering service's data space, and the user interface's copy of it under
        the same uid in its own space "data". */
    std::pair<CueTransportTestCue*, CueTransportTestCue*> makeRenderingAndUserInterfaceCopies (double length)
    {
        auto* rendered = install (make<CueTransportTestCue> ("CueTransportTestCue", "Cue"));
        auto* shown = make<CueTransportTestCue> ("CueTransportTestCue", "Cue");
        shown->setUid (rendered->getUid());
        userInterface.space.setRootObject (shown, true);

        for (auto* cue : { rendered, shown })
            setLength (*cue, length);

        return { rendered, shown };
    }

    const enginetest::ScopedTestClasses cueTransportClasses { "CueTransportTests",
        { zek::registerClass<CueTransportTestCueClass> ("CueTransportTestCue"),
          zek::registerClass<CueTransportTestHolderClass> ("CueTransportTestHolder"),
          zek::registerClass<CueTransportTestClockClass> ("CueTransportTestClock"),
          zek::registerClass<CueTransportTestStageClass> ("CueTransportTestStage"),
          zek::registerClass<CueTransportTestPipelineClass> ("CueTransportTestPipeline"),
          zek::registerClass<CueTransportTestProjectClass> ("CueTransportTestProject"),
          zek::registerClass<CueTransportTestUserInterfaceClass> ("CueTransportTestUserInterface") } };

    zek::Program program { "Cue Transport Tests" };
    CueTransportTestUserInterface userInterface;
};

//==============================================================================
TEST_F (PalvoSDKCueTransportTest, SeekClampsIntoTheLengthAndANaNLeavesThePositionWhereItWas)
{
    struct Case { double to; double expected; };
    const Case cases[] =
    {
        { -3.0, 0.0 }, { 25.0, 20.0 }, { 7.5, 7.5 }, { 20.0, 20.0 },
        { std::numeric_limits<double>::infinity(), 20.0 }, { -std::numeric_limits<double>::infinity(), 0.0 },
        { std::numeric_limits<double>::quiet_NaN(), 4.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.to);
        auto transport = makeTransport (20.0, AnimationState::paused);
        transport->seek (4.0);
        AnimationTriggerSpy spy (*transport);
        transport->seek (c.to);
        EXPECT_EQ (transport->position.getValue(), c.expected);
        EXPECT_EQ (transport->getState(), AnimationState::paused) << "a seek alone changes no state";
        EXPECT_EQ (spy.take(), "");
    }
}

TEST_F (PalvoSDKCueTransportTest, AnOutsideEditOfThePositionIsClampedAndFinalizesAtTheEndOrPausesAwayFromTheStart)
{
    using S = AnimationState;
    struct Case { const char* what; int from; double to; double position; int state; const char* fired; };
    const Case cases[] =
    {
        { "ready, onto the end", S::ready, 20.0, 20.0, S::finalized, "finalize" },
        { "ready, past the end", S::ready, 30.0, 20.0, S::finalized, "finalize" },
        { "ready, away from the start", S::ready, 5.0, 5.0, S::paused, "" },
        { "ready, at the start", S::ready, 0.0, 0.0, S::ready, "" },
        { "finalized, back inside", S::finalized, 5.0, 5.0, S::paused, "" },
        { "playing, inside", S::playing, 5.0, 5.0, S::playing, "" },
        { "paused, onto the end", S::paused, 20.0, 20.0, S::finalized, "finalize" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto transport = makeTransport (20.0, c.from);
        AnimationTriggerSpy spy (*transport);
        transport->position.setValue (c.to);
        EXPECT_EQ (transport->position.getValue(), c.position);
        EXPECT_EQ (transport->getState(), c.state);
        EXPECT_EQ (transport->playing.getValue(), c.state == S::playing);
        EXPECT_EQ (spy.take(), c.fired);
    }
}

TEST_F (PalvoSDKCueTransportTest, TheRemainingTimeFollowsLengthAndPositionAndIsReadOnly)
{
    auto transport = makeTransport (20.0, AnimationState::paused);
    transport->position.setValue (12.0);
    EXPECT_EQ (transport->remainingTime.getValue(), 8.0);

    transport->length.setValue (10.0);
    EXPECT_EQ (transport->remainingTime.getValue(), 0.0) << "never below 0";
    EXPECT_EQ (transport->position.getValue(), 12.0) << "a shorter length moves no position";

    transport->length.setValue (CueTransport::unbounded);
    EXPECT_EQ (transport->remainingTime.getValue(), CueTransport::unbounded);

    // Playback moves the position silently: the remaining time follows all the same.
    transport->length.setValue (20.0);
    transport->synchronize (AnimationState::playing, 15.0, nullptr, 3);
    EXPECT_EQ (transport->remainingTime.getValue(), 5.0);

    EXPECT_TRUE (transport->remainingTime.isReadOnly());
    EXPECT_FALSE (transport->position.isReadOnly());
}

TEST_F (PalvoSDKCueTransportTest, ReadyAndFinalizedRewindToTheStartAndEndOfThePlayParameters)
{
    // Without a cue: 0 and the length.
    auto alone = makeTransport (20.0, AnimationState::paused);
    alone->seek (8.0);
    alone->setState (AnimationState::finalized, true);
    EXPECT_EQ (alone->position.getValue(), 20.0);
    alone->reset.trig();
    EXPECT_EQ (alone->position.getValue(), 0.0);

    // In a cue that loops from an offset of a quarter, in 2 s and out 12 s: ready starts at 4.5 s.
    std::unique_ptr<CueTransportTestCue> cue (make<CueTransportTestCue> ("CueTransportTestCue"));
    auto& parameters = cue->parameters;
    cue->transport.length.setValue (20.0);
    parameters.targetLength.setValue (20.0);

    for (auto [option, value] : { std::pair<zek::ObjectOption*, double> { &parameters.in, 2.0 }, { &parameters.out, 12.0 } })
    {
        option->enabled.setValue (true);
        dynamic_cast<zek::Real*> (option->getValue())->setValue (value);
    }

    parameters.looping.setValue (true);
    parameters.offset.setValue (0.25);

    cue->transport.setState (AnimationState::paused, false);
    cue->transport.setState (AnimationState::ready, false);
    EXPECT_EQ (cue->transport.position.getValue(), 4.5);
    cue->transport.finalize.trig();
    EXPECT_EQ (cue->transport.position.getValue(), 12.0);

    // Edited from outside, `state` rewinds in the rendering service too.
    cue->transport.state.setValue (AnimationState::ready);
    EXPECT_EQ (cue->transport.position.getValue(), 4.5);

    // The transport finds the play parameters' variables through its cue, and none without one.
    EXPECT_EQ (cue->transport.findVariable ("looping"), &parameters.looping);
    EXPECT_EQ (cue->transport.findVariable ("speed"), &parameters.speed);
    EXPECT_EQ (cue->transport.findVariable ("playParameters"), &parameters);
    EXPECT_EQ (alone->findVariable ("looping"), nullptr);
    EXPECT_EQ (alone->findVariable ("stop"), &alone->pause) << "the older names still";
}

TEST_F (PalvoSDKCueTransportTest, WhatMayBeEditedAndSeenDependsOnLengthOutPointAndOwner)
{
    // finalize: a finite length, or a finite out point that is enabled.
    auto alone = makeTransport (CueTransport::unbounded);
    EXPECT_FALSE (alone->finalize.isEditable());
    alone->length.setValue (30.0);
    EXPECT_TRUE (alone->finalize.isEditable());

    std::unique_ptr<CueTransportTestCue> cue (make<CueTransportTestCue> ("CueTransportTestCue"));
    cue->transport.length.setValue (CueTransport::unbounded);
    EXPECT_FALSE (cue->transport.finalize.isEditable());
    cue->parameters.out.enabled.setValue (true);
    dynamic_cast<zek::Real*> (cue->parameters.out.getValue())->setValue (9.0);
    EXPECT_TRUE (cue->transport.finalize.isEditable());

    // length: under a clock device, or a cue that says so.
    EXPECT_FALSE (alone->length.isEditable());
    EXPECT_FALSE (cue->transport.length.isEditable());
    cue->lengthEditable = true;
    EXPECT_TRUE (cue->transport.length.isEditable());
    auto clock = makeObject<CueTransportTestClock> ("CueTransportTestClock");
    EXPECT_TRUE (clock->transport.length.isEditable());

    // timeBase: only where the declaration allows it.
    EXPECT_FALSE (alone->timeBase.isEditable());
    EXPECT_FALSE (cue->transport.timeBase.isEditable());
    auto holder = makeObject<CueTransportTestHolder> ("CueTransportTestHolder");
    EXPECT_TRUE (holder->transport.timeBase.isEditable());

    // play, pause and playing: seen under a cue or a clock device only.
    for (auto* transport : { alone.get(), &holder->transport, &cue->transport, &clock->transport })
    {
        const bool shown = transport != alone.get() && transport != &holder->transport;

        for (auto* variable : std::initializer_list<zek::Object*> { &transport->play, &transport->pause, &transport->playing })
            EXPECT_EQ (variable->isVisible(), shown) << variable->getName();

        EXPECT_TRUE (transport->reset.isVisible());
    }
}

TEST_F (PalvoSDKCueTransportTest, TheTimeBaseComesFromAboveElseThePipelineElse50AndAnEnabledOneIsKept)
{
    auto alone = makeTransport (10.0);
    alone->updateTimeBase();
    auto* value = alone->timeBase.getTypedValue();
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->p.getValue(), 50);
    EXPECT_EQ (value->q.getValue(), 1);
    EXPECT_FALSE (alone->timeBase.isEnabled()) << "filled, still disabled";

    // The element above the cue gives its time base; the Seconds below the transport show it.
    auto stage = makeObject<CueTransportTestStage> ("CueTransportTestStage");
    auto& staged = stage->cue.transport;
    EXPECT_EQ (staged.getTimeBase (staged.position), staged.timeBase.getValue());
    EXPECT_EQ (staged.timeBase.getTypedValue()->p.getValue(), 30000);
    EXPECT_EQ (staged.timeBase.getTypedValue()->q.getValue(), 1001);
    EXPECT_NEAR (staged.position.getFrameRate(), 30000.0 / 1001.0, 1e-9);

    // Attached in the rendering service, a transport fills its time base at once.
    auto* attached = install (make<CueTransportTestStage> ("CueTransportTestStage"));
    EXPECT_EQ (attached->cue.transport.timeBase.getTypedValue()->p.getValue(), 30000);

    // With no element above, the pipeline's time base.
    auto pipeline = makeObject<CueTransportTestPipeline> ("CueTransportTestPipeline");
    pipeline->parameters.timeBase.p.setValue (24);
    auto& piped = pipeline->cue.transport;
    piped.updateTimeBase();
    EXPECT_EQ (piped.timeBase.getTypedValue()->p.getValue(), 24);
    EXPECT_EQ (piped.timeBase.getTypedValue()->q.getValue(), 1);

    // Beside the pipeline, in its project: the project's pipeline.
    auto project = makeObject<CueTransportTestProject> ("CueTransportTestProject");
    project->pipeline.parameters.timeBase.p.setValue (25);
    project->cue.transport.updateTimeBase();
    EXPECT_EQ (project->cue.transport.timeBase.getTypedValue()->p.getValue(), 25);

    // A time base the user gave wins.
    staged.timeBase.enabled.setValue (true);
    staged.timeBase.getTypedValue()->p.setValue (60);
    staged.timeBase.getTypedValue()->q.setValue (1);
    staged.updateTimeBase();
    EXPECT_EQ (staged.timeBase.getTypedValue()->p.getValue(), 60);
    EXPECT_NEAR (staged.position.getFrameRate(), 60.0, 1e-9);
}

TEST_F (PalvoSDKCueTransportTest, ATransportStandsForItsPositionInSecondsAsARealNumber)
{
    auto transport = makeTransport (20.0, AnimationState::paused);
    transport->seek (12.5);
    zek::Real real;
    EXPECT_TRUE (transport->isConvertibleTo (real));
    EXPECT_TRUE (transport->assignTo (real));
    EXPECT_EQ (real.getValue(), 12.5);

    zek::StringObject text;
    EXPECT_FALSE (transport->isConvertibleTo (text));
}

TEST_F (PalvoSDKCueTransportTest, OlderDocumentsLoadTheirPauseFlagAndDropTheirActivationOptions)
{
    struct Case { const char* stored; int state; };
    const Case cases[] =
    {
        { "{pause = true}", AnimationState::playing },
        { "{pause = false}", AnimationState::ready },
        { "{linkWithActivation = true, rewindOnActivation = false, backward = true, forward = false, length = 5}", AnimationState::ready },
    };

    auto& context = service.getExecutionContext();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        auto transport = makeTransport (0.0);
        auto state = zek::State::readFromText (context, c.stored, "test");
        ASSERT_NE (state, nullptr);
        ASSERT_TRUE (zek::loadObjectFromState (*transport, context, state, false));
        EXPECT_EQ (transport->getState(), c.state);
        EXPECT_EQ (transport->playing.getValue(), c.state == AnimationState::playing);
    }

    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKCueTransportTest, SynchronizeTakesStateAndPositionOverSilentlyWithItsLookAheadAndFrame)
{
    auto transport = makeTransport (20.0);
    EXPECT_EQ (transport->lastSyncFrame, -1);
    AnimationTriggerSpy spy (*transport);
    auto lookAhead = std::make_unique<CueTransportTestLookAhead>();
    lookAhead->speed = -2.0;

    transport->synchronize (AnimationState::playing, 20.0, lookAhead.get(), 41);
    EXPECT_EQ (transport->getState(), AnimationState::playing) << "onto the end, yet no finalize: it was no edit";
    EXPECT_EQ (transport->position.getValue(), 20.0);
    EXPECT_EQ (transport->lookAhead.get(), lookAhead.get());
    EXPECT_EQ (transport->lastSyncFrame, 41);
    EXPECT_EQ (spy.take(), "");

    EXPECT_EQ (transport->getLookAheadSpeed (false), -2.0);
    EXPECT_EQ (transport->getLookAheadSpeed (true), 0.0) << "not running";
    lookAhead->running = true;
    EXPECT_EQ (transport->getLookAheadSpeed (true), -2.0);

    lookAhead.reset();
    EXPECT_EQ (transport->lookAhead.get(), nullptr) << "a weak pointer";
    EXPECT_EQ (transport->getLookAheadSpeed (false), 0.0);
}

TEST_F (PalvoSDKCueTransportTest, ProgressIsOneWhenFinalizedZeroWhenReadyOrEmptyElseThePositionsShare)
{
    using S = AnimationState;
    struct Case { double length; int state; double position; double progress; };
    const Case cases[] =
    {
        { 20.0, S::finalized, 3.0, 1.0 },
        { 20.0, S::ready, 3.0, 0.0 },
        { 0.0, S::paused, 0.0, 0.0 },
        { 20.0, S::paused, 5.0, 0.25 },
        { 20.0, S::playing, 20.0, 1.0 },
        { 10.0, S::playing, 15.0, 1.0 },        // a position past a shortened length counts as the end
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.length) + " " + juce::String (c.state) + " " + juce::String (c.position));
        auto transport = makeTransport (c.length);
        transport->synchronize (c.state, c.position, nullptr, 0);
        EXPECT_EQ (transport->getProgress(), c.progress);
    }
}

//==============================================================================
TEST_F (PalvoSDKCueTransportTest, ATimelineCuesTransportGoesToItsMarkersAndClearsItsLoops)
{
    auto timeline = makeObject<TimelineCue> ("TimelineCue");
    auto& transport = timeline->transport;
    transport.length.setValue (20.0);
    auto plain = makeObject<CueTransportTestCue> ("CueTransportTestCue");

    // A timeline without markers has nowhere to go.
    EXPECT_TRUE (transport.hasPreviousAndNext());
    EXPECT_FALSE (plain->transport.hasPreviousAndNext());
    EXPECT_EQ (transport.getTimeMarkers(), &timeline->timeMarkers);
    EXPECT_EQ (plain->transport.getTimeMarkers(), nullptr);
    EXPECT_FALSE (transport.next.isEditable());
    transport.next.trig();
    EXPECT_EQ (transport.position.getValue(), 0.0);

    // One marker at 6, inactive: previous and next still go to it. Its loop action carries a flag.
    auto* marker = new TimeMarker ("Six", 6.0, false);
    auto* loop = new LoopTimelineAction();
    marker->action.set (loop, false);
    marker->applyWhenSeeking.setValue (false);
    marker->activation.setValue (zek::ActivationState::inactive);
    timeline->timeMarkers.append (marker, true);

    EXPECT_TRUE (transport.next.isEditable());
    EXPECT_FALSE (transport.previous.isEditable()) << "no marker before 0";

    transport.next.trig();
    EXPECT_EQ (transport.position.getValue(), 6.0);
    EXPECT_FALSE (transport.next.isEditable());

    // An outside edit of the position, and entering ready or finalized, clear the loops' flags.
    loop->ignoreNextTime.setValue (true);
    transport.position.setValue (9.0);
    EXPECT_FALSE (loop->ignoreNextTime.getValue());
    EXPECT_TRUE (transport.previous.isEditable());
    transport.previous.trig();
    EXPECT_EQ (transport.position.getValue(), 6.0);
    loop->ignoreNextTime.setValue (true);
    transport.previous.trig();
    EXPECT_TRUE (loop->ignoreNextTime.getValue()) << "no marker before 6: nothing happens";
    transport.reset.trig();
    EXPECT_FALSE (loop->ignoreNextTime.getValue()) << "ready clears";

    // A plain cue's transport has no markers to go to.
    plain->transport.length.setValue (20.0);
    plain->transport.next.trig();
    EXPECT_EQ (plain->transport.position.getValue(), 0.0);
}

//==============================================================================
TEST_F (PalvoSDKCueTransportTest, AUserSeekIsClampedInTheUserInterfaceAndArrivesOnceOnTheRenderingCopy)
{
    auto [rendered, shown] = makeRenderingAndUserInterfaceCopies (20.0);

    {
        const zek::Service::ScopedCurrent onUserInterface (&userInterface);
        shown->transport.position.setValue (7.0);
        EXPECT_EQ (shown->transport.position.getValue(), 7.0);
        EXPECT_EQ (rendered->transport.position.getValue(), 0.0) << "not there before the rendering service runs it";
    }

    ASSERT_EQ (service.getNumQueuedMessages(), 1);
    service.dispatchMessages (service.getExecutionContext());
    EXPECT_EQ (rendered->transport.position.getValue(), 7.0);
    EXPECT_EQ (rendered->transport.getState(), AnimationState::paused) << "its own reactions ran";
    EXPECT_EQ (service.getNumQueuedMessages(), 0) << "the rendering service sends nothing further";

    // Past the length: clamped before it leaves.
    {
        const zek::Service::ScopedCurrent onUserInterface (&userInterface);
        shown->transport.position.setValue (90.0);
        EXPECT_EQ (shown->transport.position.getValue(), 20.0);
    }

    service.dispatchMessages (service.getExecutionContext());
    EXPECT_EQ (rendered->transport.position.getValue(), 20.0);
    EXPECT_EQ (rendered->transport.getState(), AnimationState::finalized);

    // Without a service "rendering" the seek stays local.
    program.removeService (service);
    {
        const zek::Service::ScopedCurrent onUserInterface (&userInterface);
        shown->transport.position.setValue (3.0);
    }

    EXPECT_EQ (shown->transport.position.getValue(), 3.0);
    EXPECT_EQ (service.getNumQueuedMessages(), 0);
    program.addService (service);
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

TEST_F (PalvoSDKCueTransportTest, ASeekMessageOfAPeerIsDroppedWhenItsPositionIsNoNumberOrItsTransportIsGone)
{
    auto* rendered = install (make<CueTransportTestCue> ("CueTransportTestCue", "Cue"));
    setLength (*rendered, 20.0);
    rendered->transport.seek (5.0);

    struct Case { double position; double expected; };
    const Case cases[] =
    {
        { std::numeric_limits<double>::quiet_NaN(), 5.0 },
        { std::numeric_limits<double>::infinity(), 5.0 },
        { -std::numeric_limits<double>::infinity(), 5.0 },
        { 1.0e300, 20.0 },      // finite: the transport clamps it itself
        { 11.0, 11.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        const CueTransportSeekMessage message (&rendered->transport, c.position);
        service.sendMessage (message, &userInterface);
        service.dispatchMessages (service.getExecutionContext());
        EXPECT_EQ (rendered->transport.position.getValue(), c.expected);
        rendered->transport.seek (5.0);
    }

    // A peer's State may say what this side would never write: an infinity below 0 is no seek to 0.
    for (auto x : { -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::quiet_NaN() })
    {
        SCOPED_TRACE (x);
        auto state = zek::Object::exportState (CueTransportSeekMessage (&rendered->transport, 9.0), false, true);
        auto* stored = state->findVariableValuePointer ("position");
        ASSERT_NE (stored, nullptr);
        stored->setReal (x);
        service.sendState (state, &userInterface);
        service.dispatchMessages (service.getExecutionContext());
        EXPECT_EQ (rendered->transport.position.getValue(), 5.0);
    }

    // A message for a transport that has gone does nothing.
    auto gone = makeTransport (20.0);
    CueTransportSeekMessage orphan (gone.get(), 3.0);
    gone.reset();
    EXPECT_EQ (orphan.transport.get(), nullptr);
    orphan.execute (service.getExecutionContext());
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

} // namespace
} // namespace palvo::animationtest

