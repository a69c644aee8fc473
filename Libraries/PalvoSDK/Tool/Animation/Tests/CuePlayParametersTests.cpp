/*
 * Checks how play parameters turn a position, a time step and a play state into the next position,
 * and how in and out points, speed, looping and offset constrain each other. Most tests walk a
 * table of cases: each row builds a fresh parameters object, runs one computation and compares it
 * with numbers worked out by hand. The position tests go through both the member functions and the
 * static ones that take a span read beforehand, and both must agree. The remaining tests cover
 * which values are editable, loading from document text, and non-finite numbers. Objects are
 * created by class name, so the fixture registers the two test cue classes before a test body
 * runs.
 */
#include "PalvoSDK/Tool/Animation/CompositeCue.h"
#include "PalvoSDK/Tool/Animation/CuePlayParameters.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"

#include <cmath>

namespace palvo::animationtest
{
namespace
{

/** A cue of its own that tells whether its length is finite. */
class CuePlayTestCue : public Cue
{
public:
    // Tests flip this directly to switch between an endless cue and one that may loop; no
    // dependency is declared for it.
    bool finite = true;
    bool hasFiniteLength (zek::VariableDependenciesDeclarator&) const override     { return finite; }
    Element* getAnimationFunction (zek::Object&, zek::VariableDependenciesDeclarator&) override { return nullptr; }
    void applyTransport (int, double, juce::int64) override {}
};

/** A composite cue of its own. */
class CuePlayTestComposite : public CompositeCue
{
public:
    Element* getAnimationFunction (zek::Object&, zek::VariableDependenciesDeclarator&) override { return nullptr; }
    void applyTransport (int, double, juce::int64) override {}
};

// Makes the test cue creatable by name: the fixture registers it as "CuePlayTestCue", and make()
// has to be given exactly that string.
class CuePlayTestCueClass : public zek::CppClassOf<CuePlayTestCue, CuePlayTestCueClass>
{ public: CuePlayTestCueClass() : CppClassOf ({ "Cue", false }) {} };

class CuePlayTestCompositeClass : public zek::CppClassOf<CuePlayTestComposite, CuePlayTestCompositeClass>
{ public: CuePlayTestCompositeClass() : CppClassOf ({ "CompositeCue", false }) {} };

// Holds the class registration for the length of each test, and the helpers that build parameters
// and read or write their optional points.
class PalvoSDKCuePlayParametersTest : public AnimationTest
{
protected:
    const enginetest::ScopedTestClasses cueClasses { "CuePlayTests",
        { zek::registerClass<CuePlayTestCueClass> ("CuePlayTestCue"),
          zek::registerClass<CuePlayTestCompositeClass> ("CuePlayTestComposite") } };

    // Goes through the class registry rather than a constructor, so the parameters start with the
    // defaults their class gives them. The caller owns the result.
    static std::unique_ptr<CuePlayParameters> makeParameters()
    {
        return std::unique_ptr<CuePlayParameters> (dynamic_cast<CuePlayParameters*> (zek::findClass ("CuePlayParameters")->createObject()));
    }

    // Gives -1 when the option holds no real number. No expected point in these tests is negative,
    // so a missing value shows up as a mismatch instead of a crash.
    static double valueOf (const zek::ObjectOption& option)
    {
        auto* value = dynamic_cast<zek::Real*> (option.getValue());
        return value != nullptr ? value->getValue() : -1.0;
    }

    // Leaves the enabled flag alone, so callers switch the point on first. The cast to a reference
    // throws std::bad_cast if the option holds something other than a real number.
    static void setPoint (zek::ObjectOption& option, double value)
    {
        dynamic_cast<zek::Real&> (*option.getValue()).setValueFromDouble (value);
    }

    /** Parameters with the points (in enabled from 0 unless given), the mode, looping and speed. */
    static std::unique_ptr<CuePlayParameters> makeSpan (double in, double out, int mode, bool looping, double speed = 1.0)
    {
        auto p = makeParameters();
        // Both points are enabled before they get a value, because a disabled out point takes the
        // target length and a disabled in point goes back to 0.
        p->in.enabled.setValue (true);
        p->out.enabled.setValue (true);
        // Out is set before in, since an in point is held at or below the out point. In the other
        // order, an in of 2 could be cut down to whatever out happened to be at that moment.
        setPoint (p->out, out);
        setPoint (p->in, in);
        p->playMode.setValue (mode);
        p->looping.setValue (looping);
        p->speed.setValue (speed);
        return p;
    }
};

constexpr double cuePlayUnbounded = CuePlayParameters::unbounded;

TEST_F (PalvoSDKCuePlayParametersTest, ThePositionAfterAStepWrapsReflectsOrEndsAsTheModeSays)
{
    using M = CuePlayMode;
    // One step of play: the span and mode, the position before the step, and what must come out.
    // The flags ended and bounced are separate results, and both are set when a ping-pong without
    // looping runs out of its second phase.
    struct Case
    {
        const char* what;
        int mode;
        bool looping;
        double in, out, speed;
        bool secondPhase;
        double position, step;
        double expected;
        bool ended, bounced;
        double clamped;
    };

    // The unclamped target is position plus signed speed times step. Forward looping over 2 to 6
    // gives 5 + 3 = 8, which wraps by the length 4 to 4; ping-pong over 0 to 10 gives 9 + 2 = 11,
    // which reflects to 20 - 11 = 9. With an unbounded out the wrap uses 86400 seconds, so 0 - 1
    // becomes 86399. Landing exactly on a point neither ends nor bounces; only passing it does.
    const Case cases[] =
    {
        { "ping-pong overruns the end in its first phase", M::pingPong, false, 0, 10, 1, false, 9, 2, 9, false, true, 9 },
        { "ping-pong overruns the start in its second phase", M::pingPong, false, 0, 10, 1, true, 1, 2, 0, true, true, 0 },
        { "ping-pong looping bounces in its second phase", M::pingPong, true, 0, 10, 1, true, 1, 2, 1, false, true, 1 },
        { "reverse ping-pong goes backward first", M::reversePingPong, false, 0, 10, 1, false, 1, 2, 1, false, true, 1 },
        { "reverse ping-pong overruns the end in its second phase", M::reversePingPong, false, 0, 10, 1, true, 9, 2, 10, true, true, 10 },
        { "forward looping wraps", M::forward, true, 2, 6, 1, false, 5, 3, 4, false, false, 4 },
        { "forward without looping ends at the out point", M::forward, false, 2, 6, 1, false, 5, 3, 6, true, false, 6 },
        { "backward looping wraps below the start", M::backward, true, 2, 6, 1, false, 3, 3, 4, false, false, 4 },
        { "backward without looping ends at the in point", M::backward, false, 2, 6, 1, false, 3, 3, 2, true, false, 2 },
        { "backward looping with an unbounded out wraps at one day", M::backward, true, 0, cuePlayUnbounded, 1, false, 0, 1, 86399, false, false, 86399 },
        { "forward past one day ends at one day", M::forward, false, 0, 100000, 1, false, 99999, 2, 86400, true, false, 86400 },
        { "exactly at out is inside", M::forward, false, 0, 10, 1, false, 8, 2, 10, false, false, 10 },
        { "exactly at in is inside", M::backward, false, 0, 10, 1, false, 2, 2, 0, false, false, 0 },
        { "a negative speed reverses forward", M::forward, false, 0, 10, -2, false, 5, 1, 3, false, false, 3 },
        { "a zero speed stays", M::pingPong, true, 0, 10, 0, false, 5, 100, 5, false, false, 5 },
        { "a position outside the span is clamped first", M::forward, false, 2, 6, 1, false, 0, 1, 3, false, false, 3 },
        { "an empty span wraps to the in point", M::forward, true, 4, 4, 1, false, 4, 1, 4, false, false, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto p = makeSpan (c.in, c.out, c.mode, c.looping, c.speed);
        // Makes sure the points were stored unchanged before the arithmetic is judged, including
        // the unbounded out and the one beyond a day.
        ASSERT_EQ (p->getIn(), c.in);
        ASSERT_EQ (p->getOut(), c.out);
        // The same state serves all the calls below, so a call may report a bounce but must not
        // flip the phase. In the first row a flipped phase would make the next call give 9 - 2 = 7
        // instead of 9.
        CuePlayState state;
        state.playModeSecondState.setValue (c.secondPhase);
        // Both flags start as true, so a call that leaves them unwritten fails each row that
        // expects false.
        bool ended = true, bounced = true;
        EXPECT_DOUBLE_EQ (p->computePosition (c.position, state, c.step, ended, bounced), c.expected);
        EXPECT_EQ (ended, c.ended);
        EXPECT_EQ (bounced, c.bounced);
        EXPECT_DOUBLE_EQ (p->computeClampedPosition (c.position, state, c.step, ended, bounced), c.clamped);

        // Read once, the span answers as the parameters and the play state asked each time.
        const auto span = p->getSpan (state);
        // Set to true again, because the calls above have already written the right answers into
        // them.
        ended = bounced = true;
        EXPECT_DOUBLE_EQ (CuePlayParameters::computePosition (span, c.position, c.step, ended, bounced), c.expected);
        EXPECT_EQ (ended, c.ended);
        EXPECT_EQ (bounced, c.bounced);
        EXPECT_DOUBLE_EQ (CuePlayParameters::computeClampedPosition (span, c.position, c.step, ended, bounced), c.clamped);
    }
}

// Covers the values derived from the parameters without stepping: how long one pass lasts, which
// way play runs in each phase, and the two ends it runs between.
TEST_F (PalvoSDKCuePlayParametersTest, TheDurationTheSignedSpeedAndWherePlayStartsAndEnds)
{
    using M = CuePlayMode;
    struct DurationCase { int mode; double in, out, speed, duration; };
    // The duration is the span divided by the speed, for one phase of a ping-pong too: 10 / 2
    // gives 5 per phase and 10 for the pair in the first row, while forward over 2 to 6 at speed 2
    // gives 2. Speed 0 gives 0 rather than a division by zero, and an unbounded span stays
    // unbounded.
    const DurationCase durations[] =
    {
        { M::pingPong, 0, 10, 2, 10 },
        { M::pingPong, 0, 10, 0, 0 },
        { M::pingPong, 0, cuePlayUnbounded, 1, cuePlayUnbounded },
        { M::forward, 2, 6, 2, 2 },
        { M::forward, 2, 6, -2, -2 },      // the sign stays
        { M::backward, 3, 3, 1, 0 },
    };

    for (const auto& d : durations)
        EXPECT_EQ (makeSpan (d.in, d.out, d.mode, false, d.speed)->getDuration(), d.duration) << d.mode << " " << d.speed;

    CuePlayState first, second;
    second.playModeSecondState.setValue (true);
    struct SpeedCase { int mode; double firstPhase, secondPhase; };
    // Only the ping-pong modes change sign between the phases. Mode 7 stands for a number outside
    // the known modes, which must give speed 0 in both.
    const SpeedCase speeds[] = { { M::forward, 2, 2 }, { M::backward, -2, -2 }, { M::pingPong, 2, -2 }, { M::reversePingPong, -2, 2 }, { 7, 0, 0 } };

    for (const auto& s : speeds)
    {
        auto p = makeSpan (0, 10, s.mode, false, 2);
        EXPECT_EQ (p->getSignedSpeed (first), s.firstPhase) << s.mode;
        EXPECT_EQ (p->getSignedSpeed (second), s.secondPhase) << s.mode;
        EXPECT_EQ (p->isPingPong(), s.mode == M::pingPong || s.mode == M::reversePingPong);
    }

    struct StartCase { int mode; bool looping; bool secondPhase; double start, end; };
    // With the span 0 to 8 and offset 0.25, forward starts at 0.25 * 8 = 2 and backward at 8 - 2 =
    // 6. A ping-pong round trip covers the span twice, so the same offset is half of one pass and
    // starts at 4 in either phase; the phase then decides whether the end is 8 or 0.
    const StartCase starts[] =
    {
        { M::forward, true, false, 2, 8 },
        { M::backward, true, false, 6, 0 },
        { M::pingPong, true, false, 4, 8 },        // the offset folds to 0.5
        { M::pingPong, true, true, 4, 0 },
        { M::forward, false, false, 0, 8 },        // the offset applies only while looping
        { M::backward, false, false, 8, 0 },
    };

    for (const auto& s : starts)
    {
        auto p = makeSpan (0, 8, s.mode, s.looping);
        p->offset.setValue (0.25);
        // The value -1 lies outside the span, so an output that is not written cannot pass for a
        // result.
        double start = -1, end = -1;
        p->getStartAndEnd (s.secondPhase ? second : first, start, end);
        EXPECT_EQ (start, s.start) << s.mode << " looping " << s.looping;
        EXPECT_EQ (end, s.end) << s.mode << " looping " << s.looping;
    }
}

// The steps build on each other: each edit is judged against the points the earlier ones left
// behind, so they cannot be reordered freely.
TEST_F (PalvoSDKCuePlayParametersTest, TheInAndOutPointsStayInOrderAndWithinTheTargetLength)
{
    auto p = makeParameters();
    EXPECT_TRUE (p->automateTransport.getValue());
    EXPECT_EQ (p->speed.getValue(), 1.0);
    EXPECT_FALSE (p->automateTransport.isVisible());
    EXPECT_TRUE (p->targetLength.isReadOnly());

    p->targetLength.setValue (12.0);        // in the rendering service: the disabled out follows
    EXPECT_EQ (valueOf (p->out), 12.0);

    p->out.enabled.setValue (true);
    setPoint (p->out, 20.0);
    EXPECT_EQ (valueOf (p->out), 12.0) << "not beyond the target length";

    p->in.enabled.setValue (true);
    setPoint (p->in, 15.0);
    EXPECT_EQ (valueOf (p->in), 12.0) << "not beyond the target length, then not beyond out";
    // In stands at 12 here, so an out of 5 is pushed back up to 12 and does not drag in down with
    // it.
    setPoint (p->out, 5.0);
    EXPECT_EQ (valueOf (p->out), 12.0) << "not below in";
    // In comes down first. With in still at 12, the out of 10 on the next line would be refused,
    // and the last step needs 8 and 10 as its starting points.
    setPoint (p->in, 8.0);
    setPoint (p->out, 10.0);
    setPoint (p->in, 11.0);
    EXPECT_EQ (valueOf (p->in), 10.0) << "not beyond out";

    p->in.enabled.setValue (false);
    EXPECT_EQ (valueOf (p->in), 0.0);

    // Accepted as 3 because the disabled in point is back at 0; disabling out then returns it to
    // the target length of 12.
    setPoint (p->out, 3.0);
    p->out.enabled.setValue (false);
    EXPECT_EQ (valueOf (p->out), 12.0);

    // Away from the rendering service a disabled out keeps its value.
    zek::Service other ("console");
    // Makes the other service current until the end of the test. It is declared after that
    // service, so it is destroyed before it.
    const zek::Service::ScopedCurrent elsewhere (&other);
    p->out.enabled.setValue (true);
    setPoint (p->out, 4.0);
    p->out.enabled.setValue (false);
    EXPECT_EQ (valueOf (p->out), 4.0);
}

// Whether a value is editable depends on the cue that holds the parameters, so these parameters
// are reached through real cues instead of being created on their own.
TEST_F (PalvoSDKCuePlayParametersTest, LoopingSpeedAndOffsetAreEditableAsTheirCueAllows)
{
    std::unique_ptr<CuePlayTestCue> cue (make<CuePlayTestCue> ("CuePlayTestCue"));
    ASSERT_NE (cue, nullptr);
    auto& p = cue->parameters;

    EXPECT_TRUE (p.looping.isEditable());
    cue->finite = false;
    EXPECT_FALSE (p.looping.isEditable()) << "an endless cue cannot loop";
    cue->finite = true;

    EXPECT_FALSE (p.offset.isEditable()) << "only while looping";
    p.looping.setValue (true);
    EXPECT_TRUE (p.offset.isEditable());

    EXPECT_TRUE (p.speed.isEditable());
    std::unique_ptr<CuePlayTestComposite> composite (make<CuePlayTestComposite> ("CuePlayTestComposite"));
    ASSERT_NE (composite, nullptr);
    // A plain pointer, since nothing in this test frees the cue once it has been appended to the
    // composite.
    auto* inner = make<CuePlayTestCue> ("CuePlayTestCue");
    composite->cues.append (inner, true);
    // Only the position inside a composite makes the difference: the separate cue of the same
    // class above has an editable speed, and so has the composite itself.
    EXPECT_FALSE (inner->parameters.speed.isEditable()) << "a cue inside a composite cue";
    EXPECT_TRUE (composite->parameters.speed.isEditable());
    EXPECT_EQ (cue->getExposedObject(), &cue->transport);
}

TEST_F (PalvoSDKCuePlayParametersTest, OlderPlayOptionsLoad)
{
    struct Case { const char* body; int resetEvent; };
    // The older yes-or-no resetAtPreload maps to two reset events: true to atPreload, false to
    // none. The last row names the event directly and carries deactivateAtEnd along, which must
    // load without a report.
    const Case cases[] =
    {
        { "resetAtPreload = true", ResetEvent::atPreload },
        { "resetAtPreload = false", ResetEvent::none },
        { "resetEvent = \"atActivation\", deactivateAtEnd = true", ResetEvent::atActivation },
    };

    auto& context = service.getExecutionContext();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.body);
        auto p = makeParameters();
        // Starts from a value that neither resetAtPreload row expects, so those rows pass only if
        // loading really changes it.
        p->resetEvent.setValue (ResetEvent::atActivation);
        auto state = zek::State::readFromText (context, juce::String ("{") + c.body + "}", "test");
        ASSERT_TRUE (zek::loadObjectFromState (*p, context, state, false));
        EXPECT_EQ (p->resetEvent.getValue(), c.resetEvent);
    }

    // Checked once after the loop, so a report from any of the rows fails the test.
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");

    // An older document's play mode class: the importer resolves it through the table of renamed
    // classes, which the program fills at start.
    auto mode = zek::State::readFromText (context, "'FootagePlayMode \"pingPong\"", "test");
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->getClassWithLegacyNames(), CuePlayMode::getStaticClass());
    CuePlayMode playMode;
    ASSERT_TRUE (zek::loadObjectFromState (playMode, context, mode, false));
    EXPECT_EQ (playMode.getValue(), CuePlayMode::pingPong);
}

// Loads each bad number the way a document would bring it in, then plays a few frames in three
// modes, with and without looping. What counts is that results stay usable, not which position
// comes out.
TEST_F (PalvoSDKCuePlayParametersTest, NonFiniteValuesFromADocumentNeverReachAPosition)
{
    auto& context = service.getExecutionContext();
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case { const char* what; double speed, in, out, position; };
    const Case cases[] =
    {
        { "NaN speed", nan, 0, 10, 5 },
        { "NaN position", 1, 2, 10, nan },
        { "NaN in", 1, nan, 10, 5 },
        { "NaN out", 1, 0, nan, 5 },
        { "infinite speed", inf, 0, 10, 5 },
        { "huge speed", 1.0e308, 1, 10, 5 },
        { "everything NaN", nan, nan, nan, nan },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The zeros only create the variables; the numbers of the case replace them below. The
        // order inside in and out matters, as the value is replaced by its index 1, after enabled.
        auto state = zek::State::readFromText (context, "{in = {enabled = true, value = 0.0}, out = {enabled = true, value = 0.0}, "
                                                        "speed = 0.0, playMode = \"pingPong\", looping = true}", "test");
        ASSERT_NE (state, nullptr);
        state->setVariableValue (state->indexOfVariable ("speed"), zek::makeState (c.speed));
        state->findVariableValue ("in")->setVariableValue (1, zek::makeState (c.in));
        state->findVariableValue ("out")->setVariableValue (1, zek::makeState (c.out));

        for (auto mode : { CuePlayMode::pingPong, CuePlayMode::forward, CuePlayMode::backward })
        {
            auto p = makeParameters();
            ASSERT_TRUE (zek::loadObjectFromState (*p, context, state, false));
            p->playMode.setValue (mode);

            for (auto looping : { true, false })
            {
                p->looping.setValue (looping);
                CuePlayState playState;
                bool ended = false, bounced = false;
                // Carried from frame to frame, so one non-finite result would feed the next step.
                // With the NaN position only the first frame gets the NaN; later ones continue
                // from the repaired position.
                double position = c.position;

                for (int frame = 0; frame < 4; ++frame)
                {
                    position = p->computeClampedPosition (position, playState, 0.04, ended, bounced);
                    ASSERT_TRUE (std::isfinite (position)) << mode << " looping " << looping << " frame " << frame;
                }

                EXPECT_TRUE (std::isfinite (p->getSignedSpeed (playState)));
                double start = 0, end = 0;
                p->getStartAndEnd (playState, start, end);
                // An unbounded out point can be where play starts, for instance when running
                // backward, so that one value is allowed besides finite ones.
                EXPECT_TRUE (std::isfinite (start) || start == cuePlayUnbounded);
                EXPECT_FALSE (std::isnan (end));
                EXPECT_FALSE (std::isnan (p->getDuration()));
            }
        }
    }

    // A NaN speed counts as 0 and a NaN position as the in point.
    auto p = makeSpan (2, 10, CuePlayMode::forward, false);
    // Set on the parameters directly instead of through a document, so the reading side has to
    // cope with it as well. With speed 0 the step of 1 second adds nothing, and the NaN position
    // becomes the in point, 2.
    p->speed.setValue (nan);
    EXPECT_EQ (p->getSpeed(), 0.0);
    EXPECT_EQ (p->getDuration(), 0.0);
    CuePlayState playState;
    bool ended = false, bounced = false;
    EXPECT_EQ (p->computePosition (nan, playState, 1.0, ended, bounced), 2.0);
}

} // namespace
} // namespace palvo::animationtest
