/*
 * Checks the animation part of the SDK's object model, first against a hand-written table and then
 * through live objects. The table test finds each row's class by name and compares its library,
 * base, abstractness and variables, so a change to one of these classes needs the same change in
 * its row. The other tests make objects by class name and look at who owns whom, at speed values,
 * and at the vertical range that a variable's declaration gives a sampled curve. One test removes
 * the whole SDK library, so the tests rely on the fixture to have the classes registered when each
 * begins.
 */
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/ClassTableTestSupport.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Animation/CompositeCue.h"
#include "PalvoSDK/Tool/Animation/CueTransportDynamicVariable.h"
#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/MainAnimationOwnedPointer.h"
#include "PalvoSDK/Tool/Animation/MasterCueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/TimelineActions.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "PalvoSDK/Type/SpeedFactor.h"
#include "PalvoSDK/Tool/Function/SampledRealFunction.h"

namespace palvo
{
namespace
{

/** The animation classes: library, name, base, abstract, own variables with their classes, static class. */
struct AnimationRow
{
    // Path handed to findLibraryByPath, with a slash between nested libraries. The class must be
    // among those this library lists itself.
    const char* library;
    // Key for the registry lookup, and the label printed with a failure of this row.
    const char* name;
    // Compared with the base's class expression after its spaces are removed, so a generated base
    // is written without blanks, as in OwnedVector(TimeMarker).
    const char* base;
    // Also decides what createObject must return: null for true, an instance for false.
    bool abstract;
    // In declaration order and without inherited ones: CuePlayParameters lists its own eight,
    // while launchMode and resetEvent stand in the row of its base.
    std::vector<std::pair<const char*, const char*>> ownVariables;
    // A function and not a stored pointer, because the table is filled during static
    // initialization, when the libraries may not be built and getStaticClass would give null.
    // Calling it inside the test gets the registered class.
    zek::Class* (*staticClass)();
};

// Each lambda captures nothing, which is what lets it convert to the plain function pointer in the
// last field. No row depends on another, so their order is free.
const AnimationRow animationRows[] =
{
    { "PalvoSDK/Tool", "Bank", "Tool", true, {}, [] { return Bank::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "SpeedFactor", "Real", false, {}, [] { return SpeedFactor::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "AnimationState", "Enumeration", false, {}, [] { return AnimationState::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "AnimationLaunchMode", "Enumeration", false, {}, [] { return AnimationLaunchMode::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "ResetEvent", "Enumeration", false, {}, [] { return ResetEvent::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "ActivationAction", "Enumeration", false, {}, [] { return ActivationAction::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "CuePlayMode", "Enumeration", false, {}, [] { return CuePlayMode::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "AnimationTransport", "Object", true,
      { { "reset", "Trigger" }, { "play", "Trigger" }, { "pause", "Trigger" }, { "finalize", "Trigger" },
        { "previous", "Trigger" }, { "next", "Trigger" }, { "playing", "Boolean" }, { "state", "AnimationState" } },
      [] { return AnimationTransport::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "AnimationPlayParameters", "Object", false,
      { { "launchMode", "AnimationLaunchMode" }, { "resetEvent", "ResetEvent" } },
      [] { return AnimationPlayParameters::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "CuePlayState", "Object", false,
      { { "playModeSecondState", "Boolean" }, { "synchronizedPlayback", "Boolean" } },
      [] { return CuePlayState::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "CuePlayParameters", "AnimationPlayParameters", false,
      { { "automateTransport", "Boolean" }, { "in", "Option(Seconds)" }, { "out", "Option(Seconds)" },
        { "targetLength", "Seconds" }, { "speed", "SpeedFactor" }, { "playMode", "CuePlayMode" },
        { "looping", "Boolean" }, { "offset", "Percentage" } },
      [] { return CuePlayParameters::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "CueTransportLookAhead", "Object", true, {},
      [] { return CueTransportLookAhead::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "CueTransport", "AnimationTransport", false,
      { { "position", "Seconds" }, { "length", "Seconds" }, { "remainingTime", "Seconds" },
        { "timeBase", "Option(VideoTimeBase)" } },
      [] { return CueTransport::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "CueTransportSeekMessage", "Message", false,
      { { "transport", "WeakPointer(CueTransport)" }, { "position", "Seconds" } },
      [] { return CueTransportSeekMessage::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "StandalonePlayableCueTransport", "CueTransport", false,
      { { "player", "OwnedPointer(StandalonePlayer)" } },
      [] { return StandalonePlayableCueTransport::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "StandalonePlayer", "Element", false,
      { { "parameters", "CuePlayParameters" }, { "playState", "CuePlayState" } },
      [] { return StandalonePlayer::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "Animation", "Element", true,
      { { "expose", "Boolean" }, { "player", "OwnedPointer(StandalonePlayer)" } },
      [] { return Animation::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "Cue", "Animation", true,
      { { "transport", "CueTransport" }, { "parameters", "CuePlayParameters" }, { "playState", "CuePlayState" } },
      [] { return Cue::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "CompositeCue", "Cue", true, { { "cues", "OwnedVector(Cue)" } },
      [] { return CompositeCue::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "TimelineClockBinding", "Object", false,
      { { "enabled", "Boolean" }, { "clock", "ClockDeviceSelector" }, { "startTime", "Seconds" }, { "endTime", "Seconds" } },
      [] { return TimelineClockBinding::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "TimelineCue", "Cue", false,
      { { "timeCode", "TimelineClockBinding" }, { "timeMarkers", "TimeMarkerVector" },
        { "elementTracks", "Map({key=WeakPointer(Element),value=ElementTrack})" },
        { "parameterTracks", "Map({key=ObjectWeakPointer,value=ParameterTrack})" },
        { "frozen", "Boolean" }, { "recordCustomFunctions", "Boolean" },
        { "duration", "Seconds" }, { "timeBase", "Rational" } },
      [] { return TimelineCue::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "ContentAction", "Enumeration", false, {}, [] { return ContentAction::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "EndAction", "Enumeration", false, {}, [] { return EndAction::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "LoopTerminationBehavior", "Enumeration", false, {},
      [] { return LoopTerminationBehavior::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "TransportAction", "Enumeration", false, {}, [] { return TransportAction::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "TimeMarker", "PositionedKey", false,
      { { "position", "Seconds" }, { "action", "OwnedPointer(TimelineAction)" }, { "breaking", "Boolean" },
        { "moveTimelineToMarker", "Trigger" }, { "applyWhenSeeking", "Boolean" }, { "information", "MultiLineString" } },
      [] { return TimeMarker::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "TimeMarkerVector", "OwnedVector(TimeMarker)", false, {},
      [] { return TimeMarkerVector::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "TimelinePosition", "Object", true, {}, [] { return TimelinePosition::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "MarkerTimelinePosition", "TimelinePosition", false, { { "marker", "WeakPointer(TimeMarker)" } },
      [] { return MarkerTimelinePosition::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "TimeTimelinePosition", "TimelinePosition", false, { { "time", "Seconds" } },
      [] { return TimeTimelinePosition::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "TimelineAction", "Object", true, {}, [] { return TimelineAction::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "ContentTimelineAction", "TimelineAction", false,
      { { "content", "WeakPointer(Layer)" }, { "action", "ContentAction" }, { "activation", "Option(ActivationAction)" },
        { "transport", "Option(TransportAction)" } },
      [] { return ContentTimelineAction::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "CueTimelineAction", "TimelineAction", false,
      { { "cue", "WeakPointer(Cue)" }, { "transport", "TransportAction" } },
      [] { return CueTimelineAction::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "EndTimelineAction", "TimelineAction", false, { { "action", "EndAction" } },
      [] { return EndTimelineAction::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "GotoTimelineAction", "TimelineAction", false,
      { { "cue", "WeakPointer(Cue)" }, { "position", "OwnedPointer(TimelinePosition)" } },
      [] { return GotoTimelineAction::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "LoopTimelineAction", "TimelineAction", false,
      { { "terminationBehavior", "LoopTerminationBehavior" }, { "ignoreNextTime", "Boolean" } },
      [] { return LoopTimelineAction::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "TriggerTimelineAction", "TimelineAction", false, { { "trigger", "WeakPointer(Trigger)" } },
      [] { return TriggerTimelineAction::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "AnimationBank", "Bank", false, { { "animations", "OwnedVector(Animation)" } },
      [] { return AnimationBank::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "MainAnimationOwnedPointer", "OwnedPointer(Animation)", false, {},
      [] { return MainAnimationOwnedPointer::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "CueTransportLookAhead", "Object", true, {},
      [] { return CueTransportLookAhead::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "SimpleCueTransportLookAhead", "CueTransportLookAhead", false,
      { { "position", "Seconds" }, { "speed", "SpeedFactor" }, { "running", "Boolean" } },
      [] { return SimpleCueTransportLookAhead::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "DecoratorCueTransportLookAhead", "CueTransportLookAhead", false,
      { { "sourceLookAhead", "WeakPointer(CueTransportLookAhead)" } },
      [] { return DecoratorCueTransportLookAhead::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "ShiftAndClampCueTransportLookAhead", "DecoratorCueTransportLookAhead", false,
      { { "startTime", "Seconds" }, { "endTime", "Seconds" } },
      [] { return ShiftAndClampCueTransportLookAhead::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "MasterCueTransportLookAhead", "CueTransportLookAhead", false,
      { { "transport", "WeakPointer(CueTransport)" }, { "parameters", "WeakPointer(CuePlayParameters)" },
        { "playState", "WeakPointer(CuePlayState)" } },
      [] { return MasterCueTransportLookAhead::getStaticClass(); } },
    { "PalvoSDK/Tool/Animation", "CueTransportDynamicVariable", "DynamicVariable(StandalonePlayableCueTransport)", false, {},
      [] { return CueTransportDynamicVariable::getStaticClass(); } },
};

// Gives the tests here their own suite name; what they share, such as create, comes from the base
// fixture.
class PalvoSDKAnimationLibraryTest : public test::SdkObjectModelTest {};

// Goes from library to class to instance for each row. The ASSERT checks guard pointers that later
// lines use, so a missing class ends the whole test at that row, while a failed EXPECT lets the
// remaining rows run.
TEST_F (PalvoSDKAnimationLibraryTest, EachClassIsMadeByNameWithItsBaseAndVariables)
{
    for (auto& row : animationRows)
    {
        // Adds the class name to any failure below; without it a failure would show the line but
        // not the row.
        SCOPED_TRACE (row.name);
        auto* library = zek::TopLevelLibrary::getInstance()->findLibraryByPath (row.library);
        ASSERT_NE (library, nullptr);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        // Two routes must lead to the same object: the registry's lookup by name and the C++
        // class's own accessor.
        EXPECT_EQ (cls, row.staticClass());
        // Stays true once a match is found, and the short circuit then skips the remaining
        // getClassAt calls.
        bool inLibrary = false;

        for (int i = 0; i < library->getNumClasses(); ++i)
            inLibrary = inLibrary || library->getClassAt (i) == cls;

        EXPECT_TRUE (inLibrary) << row.library;
        ASSERT_NE (cls->getBaseClass(), nullptr);
        // Dropping the blanks keeps the check independent of how the expression text spaces its
        // parameters.
        EXPECT_EQ (cls->getBaseClass()->getClassExpressionText().removeCharacters (" "), row.base);
        EXPECT_EQ (cls->isAbstract(), row.abstract);

        // Null is a valid outcome here, for an abstract class. The unique_ptr deletes the instance
        // at the end of each pass.
        std::unique_ptr<zek::Object> created (cls->createObject());
        // Compares two booleans, so both mistakes are caught: an abstract class that yields an
        // object and a concrete one that yields none.
        EXPECT_EQ (created == nullptr, row.abstract);

        if (created != nullptr)
        {
            EXPECT_EQ (created->getClass(), cls);
        }

        // With a null instance only the declarations are checked; otherwise each variable must
        // also be found in the object. A fatal failure inside the helper returns from the helper
        // alone, so the loop still goes on to the next row.
        test::expectOwnVariables (*cls, created.get(), row.ownVariables);
    }
}

// Checks the nested libraries by index and then takes the SDK down. The removal has to come last,
// as the checks before it need the classes registered.
TEST_F (PalvoSDKAnimationLibraryTest, TheToolLibraryAddsFunctionThenAnimationAfterItsOwnClasses)
{
    auto* tool = zek::TopLevelLibrary::getInstance()->findLibraryByPath ("PalvoSDK/Tool");
    ASSERT_NE (tool, nullptr);
    EXPECT_EQ (tool->getClassAt (0), Bank::getStaticClass());
    // Fatal, because the two lookups by index below need both sub-libraries to be there.
    ASSERT_EQ (tool->getNumSubLibraries(), 2);
    EXPECT_EQ (tool->getSubLibrary (0)->getLibraryName(), "Function");
    EXPECT_EQ (tool->getSubLibrary (1)->getLibraryName(), "Animation");
    // The second argument is the opposite of the expected value, here and in the speed factor
    // test, so merely getting it back would fail the check.
    EXPECT_FALSE (Bank::getStaticClass()->getBooleanAttribute ("canHavePresets", true));

    // Taking the Tool library down takes its sub-libraries' classes with it.
    zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
    zek::TopLevelLibrary::getInstance()->removeLibrary ("PalvoSDK");
    // One class from each level is looked up: TimelineCue lives in the nested Animation library,
    // Bank directly in Tool.
    EXPECT_EQ (zek::findClass ("TimelineCue"), nullptr);
    EXPECT_EQ (zek::findClass ("Bank"), nullptr);
    // The accessor has to turn null as well; a pointer kept from before the removal would refer to
    // a class that is gone.
    EXPECT_EQ (TimelineCue::getStaticClass(), nullptr);
}

// Builds three ownership chains by hand: bank to cue, main pointer to animation to player, and
// transport to player. The raw pointers stay usable after they are handed over because their
// owners live until the end of the test.
TEST_F (PalvoSDKAnimationLibraryTest, BanksCuesAndTransportsHoldWhatTheyName)
{
    auto bankObject = create ("AnimationBank");
    // A cast to a reference throws std::bad_cast when the object is of another type, so no null
    // check follows it.
    auto& bank = dynamic_cast<AnimationBank&> (*bankObject);
    // Compared by address: the bank must hand out its own vector and not a copy, so that a change
    // made through either is seen in both.
    EXPECT_EQ (&bank.getEntries(), &bank.animations);
    EXPECT_FALSE (bank.belongsToDocumentRoot());

    // The cast gives null both when nothing was created and when the object is of another type;
    // the next line catches either.
    auto* cue = dynamic_cast<TimelineCue*> (zek::findClass ("TimelineCue")->createObject());
    ASSERT_NE (cue, nullptr);
    // From here the bank's vector owns the cue, so the test must not delete it.
    bank.animations.append (cue, true);
    EXPECT_EQ (bank.animations.getTypedElement (0), cue);
    // The exposed object is the cue's transport variable and not the cue itself.
    EXPECT_EQ (cue->getExposedObject(), &cue->transport);
    cue->transport.length.setValue (10.0);
    // Lies inside the length set just before, 2.5 of 10 seconds, so the value read back is the
    // same whether or not a transport limits its position to its length.
    cue->transport.position.setValue (2.5);
    EXPECT_DOUBLE_EQ (cue->transport.position.getValue(), 2.5);

    // The main animation's pointer takes animations and gives its player a home.
    MainAnimationOwnedPointer mainAnimation;
    // Constructed directly and not by name, the pointer must still report its registered class.
    EXPECT_EQ (mainAnimation.getClass(), MainAnimationOwnedPointer::getStaticClass());
    auto* animation = dynamic_cast<TimelineCue*> (zek::findClass ("TimelineCue")->createObject());
    // A TimelineCue fits a pointer to Animation through its base Cue, whose own base is Animation.
    mainAnimation.set (animation, true);
    ASSERT_EQ (mainAnimation.get(), animation);
    auto* player = dynamic_cast<StandalonePlayer*> (zek::findClass ("StandalonePlayer")->createObject());
    animation->player.set (player, true);
    // The parent is the pointer variable and not the animation: an owned object hangs below the
    // variable that owns it.
    EXPECT_EQ (player->getParent(), &animation->player);

    // A standalone transport owns its player.
    auto transportObject = create ("StandalonePlayableCueTransport");
    auto& transport = dynamic_cast<StandalonePlayableCueTransport&> (*transportObject);
    // The player is optional, and a new transport starts without one.
    EXPECT_EQ (transport.getPlayer(), nullptr);
    auto* played = dynamic_cast<StandalonePlayer*> (zek::findClass ("StandalonePlayer")->createObject());
    transport.player.set (played, true);
    EXPECT_EQ (transport.getPlayer(), played);
    // Asks for descent and not for the direct parent, because the player pointer stands between
    // the transport and the player.
    EXPECT_TRUE (played->isDescendantOf (transport, false));
}

// Checks the starting value and the display attribute, then that values come back as they were
// set.
TEST_F (PalvoSDKAnimationLibraryTest, ASpeedFactorIsAnUnboundedRealShownInRedAwayFromItsDefault)
{
    auto made = create ("SpeedFactor");
    auto* speed = dynamic_cast<SpeedFactor*> (made.get());
    ASSERT_NE (speed, nullptr);
    EXPECT_EQ (speed->getValue(), 1.0);
    EXPECT_TRUE (SpeedFactor::getStaticClass()->getBooleanAttribute ("displayInRedIfDifferentFromDefaultValue", false));

    // No bounds: a negative speed plays backwards, a large one stays as it is.
    for (const auto value : { -2.5, 0.0, 250.0 })
    {
        // The same object takes the values in turn, so the 0.0 in the middle must really replace
        // -2.5.
        speed->setValue (value);
        // Exact comparison is sound here, since -2.5, 0 and 250 all have an exact binary form.
        EXPECT_EQ (speed->getValue(), value);
    }

    // A temporary built in plain C++ must report the same class as one made by name.
    EXPECT_EQ (SpeedFactor().getClass(), SpeedFactor::getStaticClass());
}

/** Sampled curves declared with and without a fixed vertical range, as a device declares its plots. */
class AnimationTestCurves : public zek::Object
{
public:
    AnimationTestCurves()
    {
        // A curve added to this class must also be added to this list and to the meta-class. The
        // parent ties a curve to this object, and through it to the declaration whose attribute is
        // read; the curve without a parent at the end of the range test has no range.
        for (auto* curve : { &waveform, &spectrum, &unbounded, &upsideDown, &halfRecord, &notARecord, &textBound })
            curve->setParent (this);
    }

    // One curve for each form of the attribute: two usable ranges, then an absent, a reversed, an
    // incomplete, a non-record and a non-numeric one.
    SampledRealFunction waveform, spectrum, unbounded, upsideDown, halfRecord, notARecord, textBound;
};

// Declares the curves with the same class and varies only the fixedVerticalRange text, so a
// difference in the result can come only from that text.
class AnimationTestCurvesClass : public zek::CppClassOf<AnimationTestCurves, AnimationTestCurvesClass>
{
public:
    AnimationTestCurvesClass()
        : CppClassOf ({ "Object", false, {},
                        { ZEK_VARIABLE (AnimationTestCurves, waveform, "SampledRealFunction", false, { { "fixedVerticalRange", "{begin = -1.0, end = 1.0}" } }),
                          ZEK_VARIABLE (AnimationTestCurves, spectrum, "SampledRealFunction", false, { { "fixedVerticalRange", "{begin = 0, end = 1}" } }),
                          ZEK_VARIABLE (AnimationTestCurves, unbounded, "SampledRealFunction", false),
                          ZEK_VARIABLE (AnimationTestCurves, upsideDown, "SampledRealFunction", false, { { "fixedVerticalRange", "{begin = 1.0, end = -1.0}" } }),
                          ZEK_VARIABLE (AnimationTestCurves, halfRecord, "SampledRealFunction", false, { { "fixedVerticalRange", "{begin = 0.0}" } }),
                          ZEK_VARIABLE (AnimationTestCurves, notARecord, "SampledRealFunction", false, { { "fixedVerticalRange", "2.0" } }),
                          ZEK_VARIABLE (AnimationTestCurves, textBound, "SampledRealFunction", false, { { "fixedVerticalRange", "{begin = 0.0, end = \"top\"}" } }) } })
    {
    }
};

TEST_F (PalvoSDKAnimationLibraryTest, ASampledFunctionTellsTheVerticalRangeItsDeclarationFixes)
{
    // Declared before the instance on purpose: locals are destroyed in reverse order, so the
    // object goes before its class even when an assertion returns early.
    const enginetest::ScopedTestClasses classes { "AnimationTests", { zek::registerClass<AnimationTestCurvesClass> ("AnimationTestCurves") } };
    auto made = create ("AnimationTestCurves");
    auto* curves = dynamic_cast<AnimationTestCurves*> (made.get());
    ASSERT_NE (curves, nullptr);

    // begin and end count only where fixed is true; the zeros in the other rows are fillers that
    // the loop does not compare.
    struct Case { const SampledRealFunction* curve; bool fixed; double begin, end; };
    const Case cases[] =
    {
        { &curves->waveform, true, -1.0, 1.0 },
        { &curves->spectrum, true, 0.0, 1.0 },     // whole numbers count
        { &curves->unbounded, false, 0.0, 0.0 },
        { &curves->upsideDown, false, 0.0, 0.0 },
        { &curves->halfRecord, false, 0.0, 0.0 },
        { &curves->notARecord, false, 0.0, 0.0 },
        { &curves->textBound, false, 0.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.curve->getName());
        // An empty optional means that no range is fixed, which is different from a range of 0 to
        // 0.
        const auto range = c.curve->getFixedVerticalRange();
        // Fatal on a mismatch, so the condition below only separates the rows that expect a range
        // from those that do not.
        ASSERT_EQ (range.has_value(), c.fixed);

        if (range.has_value())
        {
            EXPECT_EQ (range->begin, c.begin);
            EXPECT_EQ (range->end, c.end);
        }
    }

    // A curve that is no declared variable fixes nothing; the samples are the function's own.
    SampledRealFunction loose;
    EXPECT_FALSE (loose.getFixedVerticalRange().has_value());
    // Frees the instance while its class is still registered, since the registration ends only
    // when the function returns.
    made.reset();
}

} // namespace
} // namespace palvo
