/*
 * Exercises Footage, which drives an element's activation, intensity and transport from a time, a
 * length and a play state. The smaller tests create one part by its class name and call its
 * compute functions directly with tables of cases. The larger ones use makeScene, which puts an
 * element and an owner into the data space; the owner's footage reaches the element through the
 * automation target beside it. The fixture registers its test classes before a test body runs,
 * because objects are made by looking up their class by name, and it clears the data space before
 * that registration goes away.
 */
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Animation/ElementAutomationTarget.h"
#include "PalvoSDK/Tool/Animation/Footage.h"
#include "PalvoSDK/Tool/Animation/Tests/AnimationTestSupport.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <cmath>
#include <limits>

namespace palvo::animationtest
{
namespace
{

/** The element a footage drives: an intensity and a cue transport. */
class FootageTestTarget : public Element
{
public:
    FootageTestTarget()
    {
        // The members need their parent set by hand, so that they count as parts of this element.
        intensity.setParent (this);
        transport.setParent (this);
    }

    zek::Percentage intensity;
    CueTransport transport;
};

/** An owner of a footage and of the automation target it finds by name. */
class FootageTestOwner : public Element
{
public:
    FootageTestOwner()
    {
        // The footage looks for its target above itself, so both members need this owner as their
        // parent.
        target.setParent (this);
        footage.setParent (this);
    }

    ElementAutomationTarget target;
    Footage footage;
};

/** A cue as a target: its activation is not the footage's to show. */
class FootageTestCue : public Cue
{
public:
    Element* getAnimationFunction (zek::Object&, zek::VariableDependenciesDeclarator&) override { return nullptr; }
    // Does nothing: the tests use the cue only as something to aim at.
    void applyTransport (int, double, juce::int64) override {}
};

/** The shape x squared, to tell a shaped mapping from a linear one. */
class FootageTestSquareShape : public FunctionShape
{
public:
    // Keeps 0 and 1 where they are and moves what lies between, so 0.5 becomes 0.25 and a missing
    // shape shows up there.
    double compute (double x) override              { return x * x; }
};

/** Stands for the plug-ins' linear ramp when a test registers it. */
class FootageTestRampShape : public FunctionShape
{
public:
    double compute (double x) override              { return x; }
};

// Describes the two variables to the class system under the names intensity and transport, through
// which an automation target can find them.
class FootageTestTargetClass : public zek::CppClassOf<FootageTestTarget, FootageTestTargetClass>
{
public:
    FootageTestTargetClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (FootageTestTarget, intensity, "Percentage", false),
                          ZEK_VARIABLE (FootageTestTarget, transport, "CueTransport", false) } }) {}
};

// The variable name target matters: it is the name under which the footage finds its automation
// target in the owner.
class FootageTestOwnerClass : public zek::CppClassOf<FootageTestOwner, FootageTestOwnerClass>
{
public:
    FootageTestOwnerClass()
        : CppClassOf ({ "Element", false, {},
                        { ZEK_VARIABLE (FootageTestOwner, target, "ElementAutomationTarget", false),
                          ZEK_VARIABLE (FootageTestOwner, footage, "Footage", false) } }) {}
};

class FootageTestCueClass : public zek::CppClassOf<FootageTestCue, FootageTestCueClass>
{ public: FootageTestCueClass() : CppClassOf ({ "Cue", false }) {} };

class FootageTestSquareShapeClass : public zek::CppClassOf<FootageTestSquareShape, FootageTestSquareShapeClass>
{ public: FootageTestSquareShapeClass() : CppClassOf ({ "FunctionShape", false }) {} };

// Left out of the fixture's classes on purpose: one test checks what happens without a registered
// ramp, another registers this class itself.
class FootageTestRampShapeClass : public zek::CppClassOf<FootageTestRampShape, FootageTestRampShapeClass>
{ public: FootageTestRampShapeClass() : CppClassOf ({ "FunctionShape", false }) {} };

/** Records the variables an answer depends on. */
class FootageTestDeclarator : public zek::VariableDependenciesDeclarator
{
public:
    // Keeps adding across calls and does not drop duplicates, so a check with contains covers
    // everything asked since the declarator was made.
    void declareDependency (zek::Object& variable) override     { declared.add (&variable); }
    juce::Array<zek::Object*> declared;
};

/** Counts the changes signalled by an object itself (not by its variables). */
class FootageTestChangeCounter : public zek::View
{
public:
    explicit FootageTestChangeCounter (zek::Object& object)    { attach (object); }
    // A change of a variable inside the object arrives with a different changed object and adds 0;
    // only a change of the observed object as a whole adds 1.
    void objectChanged (zek::Object& object, zek::Object& changed) override    { changes += &object == &changed ? 1 : 0; }
    int changes = 0;
};

constexpr double footageUnbounded = CuePlayParameters::unbounded;

class PalvoSDKFootageTest : public AnimationTest
{
protected:
    // The destructor body runs before the members are destroyed, so the data space lets go of the
    // test objects while footageClasses still exists.
    ~PalvoSDKFootageTest() override                 { service.dataSpace.clear(); }

    // A member, so the classes are there before a test body creates its first object.
    const enginetest::ScopedTestClasses footageClasses { "FootageTests",
        { zek::registerClass<FootageTestTargetClass> ("FootageTestTarget"),
          zek::registerClass<FootageTestOwnerClass> ("FootageTestOwner"),
          zek::registerClass<FootageTestCueClass> ("FootageTestCue"),
          zek::registerClass<FootageTestSquareShapeClass> ("FootageTestSquareShape") } };

    template <class T>
    static std::unique_ptr<T> create (const juce::String& className)
    {
        // className must be registered, since the class found is used without a check. T has to
        // fit the class, or the cast gives null.
        return std::unique_ptr<T> (dynamic_cast<T*> (zek::findClass (className)->createObject()));
    }

    static void setOption (zek::ObjectOption& option, bool enabled, double value)
    {
        option.enabled.setValue (enabled);
        // The value is written whether or not the option is enabled, so a test can store a time in
        // a switched-off option. The option must hold a Real; for another type the reference cast
        // throws.
        dynamic_cast<zek::Real&> (*option.getValue()).setValueFromDouble (value);
    }

    static double optionValue (const zek::ObjectOption& option)
    {
        // Reads the stored value even when the option is off, so tests check isEnabled separately.
        return dynamic_cast<zek::Real&> (*option.getValue()).getValue();
    }

    /** A fade of the given length, optionally shaped by the square. */
    static void setFade (zek::Option<OpacityEaseParameters>& fade, double length, bool squared = false)
    {
        fade.enabled.setValue (true);
        auto* parameters = fade.getTypedValue();
        parameters->length.setValue (length);

        // Without squared the shape keeps its default, which is none while no ramp class is
        // registered, and the fade is linear.
        if (squared)
            parameters->shape.set (new FootageTestSquareShape(), true);
    }

    /** The play range [in, out] (both enabled), speed, mode, looping and offset of a position. */
    static void setRange (FootagePosition& position, double in, double out, double speed = 1.0,
                          int mode = CuePlayMode::forward, bool looping = false, double offset = 0.0)
    {
        // Both ends are enabled, so the range does not depend on the length of a target transport.
        // A test that wants that length has to switch the out point off again.
        setOption (position.out, true, out);
        setOption (position.in, true, in);
        position.speed.setValue (speed);
        position.playMode.setValue (mode);
        position.looping.setValue (looping);
        position.offset.setValue (offset);
    }

    /** A target element with its automation target, installed in the data space. */
    struct Scene
    {
        // Both pointers are good only while the scene stays in the data space; after a clear a new
        // scene is needed.
        FootageTestOwner* owner;
        FootageTestTarget* element;
    };

    Scene makeScene()
    {
        auto* root = install (make<elementtest::ElementTestNode> ("ElementTestNode", "root"));
        auto* element = make<FootageTestTarget> ("FootageTestTarget", "clip");
        auto* owner = make<FootageTestOwner> ("FootageTestOwner", "owner");
        root->items.append (element, true);
        root->items.append (owner, true);
        // With the target set, the owner's footage can reach the element's activation, intensity
        // and transport.
        owner->target.target.set (element, true);
        // A length other than 0, so that a position bound to this transport has something to take
        // over.
        element->transport.length.setValue (20.0);
        return { owner, element };
    }
};

//==============================================================================
TEST_F (PalvoSDKFootageTest, TheIntensityTakesTheSmallerFadeBetweenMinimumAndMaximum)
{
    struct Case
    {
        const char* what;
        double fadeIn, fadeOut;     // negative: disabled
        double minimum, maximum, length, t, expected;
        bool squaredIn = false;
    };

    // The two fades give one factor, the smaller of them, which is then spread between minimum and
    // maximum. With fades of 2 in a length of 3, time 2.5 gives min (1, 0.5 / 2) = 0.25. Halfway
    // through a fade-in from 0.2 to 0.8 the result is 0.2 + 0.5 * 0.6 = 0.5. The length itself
    // still counts as inside, so time 3 without fades gives the maximum; before 0 and beyond the
    // length the result is the minimum.
    const Case cases[] =
    {
        { "fade-in of length 0 at its start",       0.0, -1.0, 0.0, 1.0, 3.0, 0.0, 1.0 },
        { "fade-in of length 0 before its start",   0.0, -1.0, 0.0, 1.0, 3.0, -0.1, 0.0 },
        { "overlapping fades take the smaller",     2.0, 2.0, 0.0, 1.0, 3.0, 1.5, 0.75 },
        { "overlapping fades, nearer the end",      2.0, 2.0, 0.0, 1.0, 3.0, 2.5, 0.25 },
        { "fade-in between minimum and maximum",    1.0, -1.0, 0.2, 0.8, 3.0, 0.5, 0.5 },
        { "after a fade-in, inside",                1.0, -1.0, 0.2, 0.8, 3.0, 2.0, 0.8 },
        { "after a fade-in, beyond the end",        1.0, -1.0, 0.2, 0.8, 3.0, 3.5, 0.2 },
        { "no fades inside",                        -1.0, -1.0, 0.1, 0.9, 3.0, 3.0, 0.9 },
        { "no fades before",                        -1.0, -1.0, 0.1, 0.9, 3.0, -0.5, 0.1 },
        { "no fades after",                         -1.0, -1.0, 0.1, 0.9, 3.0, 3.5, 0.1 },
        { "fade-out at the end",                    -1.0, 1.0, 0.0, 1.0, 3.0, 3.0, 0.0 },
        { "a shaped fade-in",                       1.0, -1.0, 0.0, 1.0, 3.0, 0.5, 0.25, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto intensity = create<FootageIntensity> ("FootageIntensity");
        intensity->minimum.setValue (c.minimum);
        intensity->maximum.setValue (c.maximum);

        // A length of 0 is a real case, a fade that is complete at once, so only negative values
        // leave the fade off.
        if (c.fadeIn >= 0.0)    setFade (intensity->fadeIn, c.fadeIn, c.squaredIn);
        if (c.fadeOut >= 0.0)   setFade (intensity->fadeOut, c.fadeOut);

        EXPECT_NEAR (intensity->compute (c.t, c.length), c.expected, 1e-12);
    }
}

TEST_F (PalvoSDKFootageTest, AnEaseIsZeroBeforeOneAfterAndShapedBetween)
{
    auto ease = create<OpacityEaseParameters> ("OpacityEaseParameters");
    EXPECT_EQ (ease->length.getValue(), 1.0);
    // The shape is optional; the ease must work without one, as the next lines check.
    EXPECT_EQ (ease->shape.get(), nullptr) << "no plug-in brings the linear ramp here";

    ease->length.setValue (2.0);
    EXPECT_EQ (ease->compute (-0.1), 0.0);
    // A comparison with NaN is false, so a NaN time could slip past range checks; the ease has to
    // answer 0 instead of passing it on.
    EXPECT_EQ (ease->compute (std::nan ("")), 0.0);
    EXPECT_DOUBLE_EQ (ease->compute (0.5), 0.25) << "linear without a shape";
    EXPECT_EQ (ease->compute (2.0), 1.0);
    EXPECT_EQ (ease->compute (7.0), 1.0);

    ease->shape.set (new FootageTestSquareShape(), true);
    // The shape gets the fraction, not the time: 1 / 2 = 0.5, squared 0.25.
    EXPECT_DOUBLE_EQ (ease->compute (1.0), 0.25);

    // A fade of length 0 is complete from its start on, never 0 / 0.
    ease->length.setValue (0.0);
    EXPECT_EQ (ease->compute (0.0), 1.0);
    EXPECT_EQ (ease->compute (-0.001), 0.0);
}

TEST_F (PalvoSDKFootageTest, BothShapesDefaultToThePluginsLinearRampWhenOneIsRegistered)
{
    // Both classes declare their shape separately, so each declaration is checked.
    for (auto* className : { "OpacityEaseParameters", "FootagePosition" })
    {
        auto* declaration = zek::findClass (className)->getVariableDeclaration ("shape");
        ASSERT_NE (declaration, nullptr) << className;
        const auto stored = declaration->getAttribute ("default");
        ASSERT_NE (stored, nullptr) << className;
        // The default is an expression that names the class, not an object, so the declaration can
        // exist while the class does not.
        EXPECT_EQ (stored->toText().trim(), juce::String ("=> 'LinearRampFunctionShape void")) << className;
    }

    // The test needs the name to be free; otherwise the shapes found below might not come from the
    // class registered here.
    ASSERT_EQ (zek::findClass (pluginClassNames::linearRampFunctionShape), nullptr);
    // The registration has to come before the footage is created, because the default shape is
    // looked up at creation; without the class it would be null. Being declared first, it is also
    // destroyed after the footage.
    const enginetest::ScopedTestClasses ramp { "FootageRampTests",
        { zek::registerClass<FootageTestRampShapeClass> (pluginClassNames::linearRampFunctionShape) } };

    auto footage = create<Footage> ("Footage");
    EXPECT_NE (dynamic_cast<FootageTestRampShape*> (footage->position.shape.get()), nullptr);
    // The fade's parameters sit inside an option, one level deeper than the position's shape, and
    // must get the default as well.
    EXPECT_NE (dynamic_cast<FootageTestRampShape*> (footage->intensity.fadeIn.getTypedValue()->shape.get()), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKFootageTest, ThePositionMapsTheProgressThroughLoopPlayModeAndShape)
{
    using M = CuePlayMode;
    struct Case
    {
        const char* what;
        double in, out, speed;
        int mode;
        bool looping;
        double offset, t, length, progress, position;
        bool squared = false;
    };

    // Progress is offset plus time over the duration D, and D is the range over the speed, doubled
    // for the ping-pong modes. Backward over 2 to 6 at time 1: 1 / 4 = 0.25, mapped to 0.75, gives
    // 2 + 0.75 * 4 = 5. Looping with D 4 and offset 0.25 at time 5: 0.25 + 1.25 = 1.5 wraps to
    // 0.5, position 2. Without an end there is no fraction to map, so mode, shape and looping drop
    // out: 3 * 2 + 1 = 7, while the progress stays at the offset.
    const Case cases[] =
    {
        { "forward halfway",                         0.0, 10.0, 1.0, M::forward, false, 0.0, 5.0, 10.0, 0.5, 5.0 },
        { "forward stops at the end",                0.0, 10.0, 2.0, M::forward, false, 0.0, 8.0, 10.0, 1.0, 10.0 },
        { "backward",                                2.0, 6.0, 1.0, M::backward, false, 0.0, 1.0, 10.0, 0.25, 5.0 },
        { "speed 0 stays at the offset",             2.0, 6.0, 0.0, M::forward, false, 0.25, 9.0, 10.0, 0.25, 3.0 },
        { "in equal to out stays at the offset",     4.0, 4.0, 1.0, M::forward, true, 0.5, 3.0, 10.0, 0.5, 4.0 },
        { "before the start: the offset",            0.0, 4.0, 1.0, M::forward, true, 0.25, -1.0, 10.0, 0.25, 1.0 },
        { "looping D 4 offset 0.25 at 3 wraps to 0", 0.0, 4.0, 1.0, M::forward, true, 0.25, 3.0, 10.0, 0.0, 0.0 },
        { "looping D 4 offset 0.25 at 5",            0.0, 4.0, 1.0, M::forward, true, 0.25, 5.0, 10.0, 0.5, 2.0 },
        { "ping-pong D 4 on the way out",            0.0, 2.0, 1.0, M::pingPong, false, 0.0, 1.0, 10.0, 0.25, 1.0 },
        { "ping-pong D 4 on the way back",           0.0, 2.0, 1.0, M::pingPong, false, 0.0, 3.0, 10.0, 0.75, 1.0 },
        { "reverse ping-pong on the way out",        0.0, 2.0, 1.0, M::reversePingPong, false, 0.0, 1.0, 10.0, 0.25, 1.0 },
        { "reverse ping-pong at the start",          0.0, 2.0, 1.0, M::reversePingPong, false, 0.0, 0.0, 10.0, 0.0, 2.0 },
        { "shaped forward",                          0.0, 10.0, 1.0, M::forward, false, 0.0, 5.0, 10.0, 0.5, 2.5, true },
        { "time clamped into the footage",           0.0, 10.0, 1.0, M::forward, false, 0.0, 30.0, 4.0, 0.4, 4.0 },
        { "unbounded out: t * speed + in",           1.0, footageUnbounded, 2.0, M::pingPong, true, 0.5, 3.0, 10.0, 0.5, 7.0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto position = create<FootagePosition> ("FootagePosition");
        setRange (*position, c.in, c.out, c.speed, c.mode, c.looping, c.offset);

        if (c.squared)
            position->shape.set (new FootageTestSquareShape(), true);

        // computeProgress knows no length, so the test limits the time itself;
        // computeTransportPosition gets the length and must do this on its own. With time 30 and
        // length 4 both work with 4.
        EXPECT_NEAR (position->computeProgress (c.length < c.t ? c.length : c.t), c.progress, 1e-12);
        EXPECT_NEAR (position->computeTransportPosition (c.t, c.length), c.position, 1e-12);
    }
}

TEST_F (PalvoSDKFootageTest, PlayModesMapTheProgressAndGiveTheDirectedSpeed)
{
    using M = CuePlayMode;
    struct Case { int mode; double x, mapped; };
    // Ping-pong rises to 1 at half the progress and falls again, so 0.25 and 0.75 both give 0.5;
    // the reverse mode is 1 minus that. The mode 17 does not exist and has to give 0.
    const Case mappings[] =
    {
        { M::forward, 0.3, 0.3 }, { M::backward, 0.3, 0.7 },
        { M::pingPong, 0.25, 0.5 }, { M::pingPong, 0.75, 0.5 }, { M::pingPong, 0.5, 1.0 },
        { M::reversePingPong, 0.25, 0.5 }, { M::reversePingPong, 0.0, 1.0 }, { M::reversePingPong, 0.5, 0.0 },
        { 17, 0.3, 0.0 },
    };

    for (const auto& c : mappings)
        EXPECT_DOUBLE_EQ (FootagePosition::applyPlayMode (c.mode, c.x), c.mapped) << c.mode << " at " << c.x;

    struct SpeedCase { int mode; double t, speed; };
    // The sign tells the direction of the transport at that time. In a ping-pong of D 2 the first
    // second runs one way and the second one back. Time 9 lies beyond the single cycle, where the
    // direction of its last half remains.
    const SpeedCase speeds[] =
    {
        { M::forward, 3.0, 2.0 }, { M::backward, 3.0, -2.0 },
        { M::pingPong, 0.5, 2.0 }, { M::pingPong, 1.5, -2.0 }, { M::pingPong, 9.0, -2.0 },
        { M::reversePingPong, 0.5, -2.0 }, { M::reversePingPong, 1.5, 2.0 },
    };

    for (const auto& c : speeds)
    {
        auto position = create<FootagePosition> ("FootagePosition");
        setRange (*position, 0.0, 2.0, 2.0, c.mode);     // D = 1 for one-way modes, 2 for ping-pong
        // The length of 10 is larger than each time in the table, so it does not limit them.
        EXPECT_DOUBLE_EQ (position->computeDirectedSpeed (c.t, 10.0), c.speed) << c.mode << " at " << c.t;
    }
}

TEST_F (PalvoSDKFootageTest, TheCycleCountIsOneWithoutAFiniteDurationAndBoundedOtherwise)
{
    struct Case { const char* what; double out, speed, t; juce::uint32 cycles; };
    // The count is time over duration, rounded up: 8 / 4 is 2, and the slightest step beyond makes
    // it 3. Times up to 0 give 0. A duration of 0 or without end cannot be divided by and counts
    // as one cycle. A quotient too large for 32 bits is held at the maximum, since converting it
    // directly would be undefined.
    const Case cases[] =
    {
        { "at the end of the second cycle",  4.0, 1.0, 8.0, 2 },
        { "just into the third cycle",       4.0, 1.0, 8.0000001, 3 },
        { "at the start",                    4.0, 1.0, 0.0, 0 },
        { "before the start",                4.0, 1.0, -5.0, 0 },
        { "a duration of 0 (speed 0)",       4.0, 0.0, 8.0, 1 },
        { "an unbounded duration",           footageUnbounded, 1.0, 8.0, 1 },
        { "more cycles than the count holds", 4.0, 1.0, 1.0e300, std::numeric_limits<juce::uint32>::max() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto position = create<FootagePosition> ("FootagePosition");
        setRange (*position, 0.0, c.out, c.speed);
        EXPECT_EQ (position->getCycleCount (c.t), c.cycles);
    }
}

TEST_F (PalvoSDKFootageTest, KeyTimesMarkTheFadesAndTheEndsOfThePlayCycles)
{
    auto intensity = create<FootageIntensity> ("FootageIntensity");
    setFade (intensity->fadeIn, 1.0);
    setFade (intensity->fadeOut, 0.5);
    std::set<double> fades;
    intensity->collectKeyTimes (3.0, fades);
    // Start, end of the fade-in, start of the fade-out at 3 - 0.5 = 2.5, and end. A set keeps them
    // sorted and drops duplicates.
    EXPECT_EQ (fades, (std::set<double> { 0.0, 1.0, 2.5, 3.0 }));

    std::set<double> tooLong;
    intensity->fadeIn.getTypedValue()->length.setValue (5.0);
    intensity->collectKeyTimes (3.0, tooLong);
    // The fade-in now ends at 5, beyond the length of 3, so it adds no key time; the fade-out is
    // unaffected.
    EXPECT_EQ (tooLong, (std::set<double> { 0.0, 2.5, 3.0 }));

    using M = CuePlayMode;
    struct Case { const char* what; double out, speed; int mode; bool looping; double offset, t; std::set<double> expected; };
    // The offset shortens the first cycle: (1 - 0.25) * 4 = 3, then 3 + 4 = 7, while 11 lies
    // beyond the time 10. A looping ping-pong also marks its turning points, so D 4 gives 2 and 4.
    // Footage that plays once gets no mark at its cycle end of 4, just the start and the given
    // time. The same holds when the duration is 0 or without end.
    const Case cases[] =
    {
        { "looping with an offset",        4.0, 1.0, M::forward, true, 0.25, 10.0, { 0.0, 3.0, 7.0, 10.0 } },
        { "looping ping-pong",             2.0, 1.0, M::pingPong, true, 0.0, 5.0, { 0.0, 2.0, 4.0, 5.0 } },
        { "once",                          4.0, 1.0, M::forward, false, 0.0, 5.0, { 0.0, 5.0 } },
        { "t on a cycle end",              4.0, 1.0, M::forward, true, 0.0, 8.0, { 0.0, 4.0, 8.0 } },
        { "nothing plays (speed 0)",       4.0, 0.0, M::forward, true, 0.5, 5.0, { 0.0, 5.0 } },
        { "an unbounded duration",         footageUnbounded, 1.0, M::forward, true, 0.5, 5.0, { 0.0, 5.0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto position = create<FootagePosition> ("FootagePosition");
        setRange (*position, 0.0, c.out, c.speed, c.mode, c.looping, c.offset);
        std::set<double> times;
        position->collectKeyTimes (c.t, times);
        EXPECT_EQ (times, c.expected);
    }

    // A tiny cycle stops after 1000 cycle ends.
    auto fast = create<FootagePosition> ("FootagePosition");
    setRange (*fast, 0.0, 0.001, 1.0, M::forward, true);
    std::set<double> many;
    fast->collectKeyTimes (100.0, many);
    // A duration of 0.001 would give about 100000 cycle ends in 100. The limit leaves 1000 of
    // them, plus the start and the end time.
    EXPECT_EQ (many.size(), 1002u);
}

//==============================================================================
TEST_F (PalvoSDKFootageTest, ApplyActivatesLoadsAndUnloadsTheTargetByStateAndTime)
{
    using S = AnimationState;
    constexpr auto active = zek::ActivationState::active;
    constexpr auto inactive = zek::ActivationState::inactive;

    // The values before are part of each case, because several rows check that a state is left
    // alone, which needs a known starting point.
    struct Case
    {
        const char* what;
        int state;
        double t;
        bool activate, deactivate, preload, unload;
        juce::int64 activationBefore, loadingBefore, activationAfter, loadingAfter;
    };

    // While playing or paused, the element is active from 0 up to but not including the length of
    // 4, so time 4 deactivates it unless deactivate is off. With activate off it counts as active
    // before the start too. Ready puts the element into the state it should have before the
    // footage, and finalized into the state after it: with activate on, ready means inactive, and
    // with deactivate off, finalized means active. Loading follows preload when ready and unload
    // when finalized. Ready with neither switch leaves both states alone.
    const Case cases[] =
    {
        { "playing before the start",          S::playing, -0.5, true, true, false, false, active, active, inactive, active },
        { "playing at the start",              S::playing, 0.0, true, true, false, false, inactive, active, active, active },
        { "playing at the end, deactivating",  S::playing, 4.0, true, true, false, false, active, active, inactive, active },
        { "playing at the end, staying on",    S::playing, 4.0, true, false, false, false, active, active, active, active },
        { "paused inside, preloading",         S::paused, 1.0, true, true, true, false, inactive, inactive, active, active },
        { "playing without activate",          S::playing, -1.0, false, true, false, false, active, active, active, active },
        { "ready with preload unloads",        S::ready, 0.0, true, true, true, false, active, active, inactive, inactive },
        { "ready with unload only loads",      S::ready, 0.0, false, true, false, true, inactive, inactive, active, active },
        { "ready with neither",                S::ready, 0.0, false, false, false, false, inactive, inactive, inactive, inactive },
        { "finalized with preload only loads", S::finalized, 5.0, true, false, true, false, inactive, inactive, active, active },
        { "finalized with unload unloads",     S::finalized, 5.0, true, true, true, true, active, active, inactive, inactive },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto scene = makeScene();
        auto& element = *scene.element;
        auto& footage = scene.owner->footage;
        footage.activation.activate.setValue (c.activate);
        footage.activation.deactivate.setValue (c.deactivate);
        footage.activation.preload.enabled.setValue (c.preload);
        footage.activation.unload.enabled.setValue (c.unload);
        // The transport is left out, so that only activation and loading are tested.
        footage.position.automateTransport.setValue (false);
        // The starting states are set after the switches, directly before the call, so that
        // nothing in the setup can change them.
        element.activation.setValue (c.activationBefore);
        element.loading.setValue (c.loadingBefore);

        footage.apply (c.t, 4.0, c.state, nullptr, scene.owner->target, 1, zek::Notify::no);
        EXPECT_EQ (element.activation.getValue(), c.activationAfter);
        EXPECT_EQ (element.loading.getValue(), c.loadingAfter);

        // Takes the scene away before the next round installs another root. The references element
        // and footage must not be used after this line.
        service.dataSpace.clear();
    }
}

TEST_F (PalvoSDKFootageTest, ApplyWritesTheClampedIntensityAndSynchronizesTheTransport)
{
    auto scene = makeScene();
    auto& element = *scene.element;
    auto& footage = scene.owner->footage;
    setRange (footage.position, 2.0, 12.0);
    footage.intensity.minimum.setValue (0.1);
    footage.intensity.maximum.setValue (0.9);
    setFade (footage.intensity.fadeIn, 2.0);

    auto lookAhead = std::make_unique<SimpleCueTransportLookAhead>();
    // Attached after the setup, so the counter sees only what the calls of apply signal.
    FootageTestChangeCounter transportChanges (element.transport);

    footage.apply (1.0, 10.0, AnimationState::playing, lookAhead.get(), scene.owner->target, 7, zek::Notify::no);
    // Halfway through the fade-in of 2: 0.1 + 0.5 * 0.8 = 0.5. The transport stands 1 beyond the
    // in point, at 2 + 1 = 3.
    EXPECT_DOUBLE_EQ (element.intensity.getValue(), 0.5);
    EXPECT_EQ (element.transport.getState(), AnimationState::playing);
    EXPECT_DOUBLE_EQ (element.transport.position.getValue(), 3.0);
    EXPECT_EQ (element.transport.lookAhead.get(), lookAhead.get());
    // The frame number passed to apply ends up in the transport. Further down it serves as proof
    // that a later call did not touch it.
    EXPECT_EQ (element.transport.lastSyncFrame, 7);
    EXPECT_EQ (transportChanges.changes, 0) << "synchronized silently";

    // Beyond the end the time is clamped: full intensity, the transport at the end of the range.
    footage.apply (15.0, 10.0, AnimationState::playing, lookAhead.get(), scene.owner->target, 8, zek::Notify::yes);
    // Time 15 is held at the length of 10. Unlike FootageIntensity::compute, which falls to the
    // minimum beyond the length, apply therefore stays at the maximum.
    EXPECT_DOUBLE_EQ (element.intensity.getValue(), 0.9);
    EXPECT_DOUBLE_EQ (element.transport.position.getValue(), 12.0);
    EXPECT_EQ (transportChanges.changes, 1) << "notify signals one change of the transport";

    // An intensity beyond 1 is written as 1; parts switched off write nothing.
    footage.intensity.maximum.setValue (1.5);
    // Without the fade the maximum of 1.5 reaches the element in full, so the limit of 1 has
    // something to cut off.
    footage.intensity.fadeIn.enabled.setValue (false);
    footage.apply (5.0, 10.0, AnimationState::playing, lookAhead.get(), scene.owner->target, 9, zek::Notify::no);
    EXPECT_DOUBLE_EQ (element.intensity.getValue(), 1.0);

    footage.intensity.automateIntensity.setValue (false);
    footage.position.automateTransport.setValue (false);
    // A value the footage would not give at time 1, so a write would show.
    element.intensity.setValue (0.3);
    footage.apply (1.0, 10.0, AnimationState::paused, lookAhead.get(), scene.owner->target, 10, zek::Notify::yes);
    EXPECT_DOUBLE_EQ (element.intensity.getValue(), 0.3);
    // Still the 2 + 5 = 7 of the call before, and its frame 9 below; the state paused and frame 10
    // must not arrive.
    EXPECT_DOUBLE_EQ (element.transport.position.getValue(), 7.0);
    EXPECT_EQ (element.transport.lastSyncFrame, 9);
}

//==============================================================================
TEST_F (PalvoSDKFootageTest, ACutLeavesTheHeadEndingAndTheTailStartingWhereTheTransportStands)
{
    // The footage gets a fade, a preload or unload time at both ends, so that the test can tell
    // which half keeps which.
    auto footage = create<Footage> ("Footage");
    setRange (footage->position, 0.0, 10.0);
    setFade (footage->intensity.fadeIn, 1.0);
    setFade (footage->intensity.fadeOut, 1.0);
    footage->activation.preload.enabled.setValue (true);
    footage->activation.unload.enabled.setValue (true);
    footage->activation.deactivate.setValue (false);

    auto tail = create<Footage> ("Footage");
    // The footage itself becomes the head, and tail is overwritten with the part after the cut.
    // Time 4 of a length of 10 lies at position 4 of the range.
    footage->splitAt (4.0, 10.0, *tail);

    EXPECT_TRUE (footage->position.out.isEnabled());
    EXPECT_DOUBLE_EQ (optionValue (footage->position.out), 4.0);
    EXPECT_TRUE (tail->position.in.isEnabled());
    EXPECT_DOUBLE_EQ (optionValue (tail->position.in), 4.0);
    EXPECT_DOUBLE_EQ (optionValue (tail->position.out), 10.0);
    // The tail's range already begins at the cut, so an offset would move it a second time.
    EXPECT_EQ (tail->position.offset.getValue(), 0.0);

    EXPECT_TRUE (footage->intensity.fadeIn.isEnabled());
    // Neither half may fade at the cut, or the intensity would dip in the middle of what was one
    // footage.
    EXPECT_FALSE (footage->intensity.fadeOut.isEnabled());
    EXPECT_FALSE (tail->intensity.fadeIn.isEnabled());
    EXPECT_TRUE (tail->intensity.fadeOut.isEnabled());

    EXPECT_TRUE (footage->activation.preload.isEnabled());
    // The head must not unload what the tail goes on playing, and the tail has nothing to preload;
    // the outer ends keep their times.
    EXPECT_FALSE (footage->activation.unload.isEnabled());
    EXPECT_FALSE (tail->activation.preload.isEnabled());
    EXPECT_TRUE (tail->activation.unload.isEnabled());
    EXPECT_FALSE (tail->activation.activate.getValue()) << "the head does not deactivate, so the tail does not activate";

    // The head's out point stays off when the transport's own length ends at the cut.
    auto ending = create<Footage> ("Footage");
    setRange (ending->position, 0.0, 10.0);
    // With the out point off, the range ends at the target's length, which is set by hand below
    // because no transport is bound here.
    ending->position.out.enabled.setValue (false);
    ending->position.targetLength.setValue (4.0);
    auto endingTail = create<Footage> ("Footage");
    // The cut at 4 falls on the transport's own end, so the head stops there without an out point.
    // The length of 5 keeps the cut inside the footage.
    ending->splitAt (4.0, 4.0 + 1.0, *endingTail);
    EXPECT_FALSE (ending->position.out.isEnabled());
    // Deactivate was not switched off here, so the head turns the element off and the tail has to
    // turn it on again.
    EXPECT_TRUE (endingTail->activation.activate.getValue());

    // A looping footage keeps its range; the tail starts at the cut's progress.
    auto looping = create<Footage> ("Footage");
    setRange (looping->position, 0.0, 4.0, 1.0, CuePlayMode::forward, true);
    auto loopingTail = create<Footage> ("Footage");
    looping->splitAt (5.0, 10.0, *loopingTail);
    EXPECT_DOUBLE_EQ (optionValue (looping->position.out), 4.0);
    EXPECT_DOUBLE_EQ (optionValue (loopingTail->position.in), 0.0);
    // The cut at 5 lies in the second cycle: 5 / 4 = 1.25, of which 0.25 remains as the progress
    // to start from. Narrowing the range instead would change what the loop repeats.
    EXPECT_DOUBLE_EQ (loopingTail->position.offset.getValue(), 0.25);
}

TEST_F (PalvoSDKFootageTest, ACutOutsideTheFootageCopiesItWholeOrDoesNothing)
{
    auto footage = create<Footage> ("Footage");
    setRange (footage->position, 0.0, 10.0);
    setFade (footage->intensity.fadeOut, 1.0);
    // A value other than the default of 1, so that a copied tail can be told from an untouched
    // one.
    footage->intensity.maximum.setValue (0.6);

    auto untouched = create<Footage> ("Footage");
    footage->splitAt (10.0, 10.0, *untouched);
    // NaN is neither before nor after the end, so it has to be caught as a case of its own.
    footage->splitAt (std::nan (""), 10.0, *untouched);
    EXPECT_EQ (untouched->intensity.maximum.getValue(), 1.0) << "a cut at or after the end leaves the tail as it was";

    auto whole = create<Footage> ("Footage");
    // A cut at the start leaves nothing for a head, so the tail becomes a full copy, fade-out
    // included, and the footage stays as it is.
    footage->splitAt (0.0, 10.0, *whole);
    EXPECT_EQ (whole->intensity.maximum.getValue(), 0.6);
    EXPECT_TRUE (whole->intensity.fadeOut.isEnabled());
    EXPECT_TRUE (footage->intensity.fadeOut.isEnabled()) << "a cut at the start changes nothing here";
    EXPECT_DOUBLE_EQ (optionValue (footage->position.out), 10.0);
}

//==============================================================================
TEST_F (PalvoSDKFootageTest, ThePositionFollowsTheLengthAndTimeBaseOfItsTargetTransport)
{
    auto scene = makeScene();
    auto& position = scene.owner->footage.position;
    auto& transport = scene.element->transport;

    position.targetTransport.set (&transport, true);
    // The length is taken over as soon as the transport is set, not only when it changes next.
    EXPECT_EQ (position.targetLength.getValue(), 20.0);

    transport.length.setValue (9.0);
    // The position observes the transport, so a later change of its length arrives without another
    // call.
    EXPECT_EQ (position.targetLength.getValue(), 9.0);

    transport.timeBase.enabled.setValue (true);
    // The in point is a time on the target's transport and is therefore shown in that transport's
    // time base.
    EXPECT_EQ (position.getTimeBase (position.in), transport.timeBase.getValue());

    position.targetTransport.set (nullptr, true);
    // Letting go of the transport resets the length to 0 instead of keeping the last 9, and the
    // time base goes with it.
    EXPECT_EQ (position.targetLength.getValue(), 0.0);
    EXPECT_EQ (position.getTimeBase (position.in), nullptr);

    transport.length.setValue (11.0);
    EXPECT_EQ (position.targetLength.getValue(), 0.0) << "the old transport is no longer observed";
}

TEST_F (PalvoSDKFootageTest, TheLengthIsFreeUnlessAnAutomatedTransportPlaysOnceAtSpeed)
{
    auto scene = makeScene();
    auto& position = scene.owner->footage.position;
    setRange (position, 0.0, 10.0);
    // The starting point: an automated transport that plays once at speed 1 fixes the length. From
    // here one condition at a time is broken and then restored, so that each is shown to be enough
    // by itself.
    EXPECT_FALSE (position.isLengthFree());

    position.looping.setValue (true);
    EXPECT_TRUE (position.isLengthFree());
    position.looping.setValue (false);

    position.speed.setValue (0.0);
    // At speed 0 the range has no finite playing time from which a length could follow.
    EXPECT_TRUE (position.isLengthFree());
    position.speed.setValue (1.0);

    position.automateTransport.setValue (false);
    EXPECT_TRUE (position.isLengthFree());
    position.automateTransport.setValue (true);

    scene.owner->target.target.set (nullptr, true);
    // Nothing is restored after this step: the checks below do not depend on the owner's target.
    EXPECT_TRUE (position.isLengthFree());

    auto loose = create<FootagePosition> ("FootagePosition");
    EXPECT_TRUE (loose->isLengthFree()) << "no target above";

    FootageTestDeclarator declarator;
    position.declareLengthDependencies (declarator);
    // These are the variables whose change can alter the length or who may set it. One that is not
    // declared would leave a length computed from it out of date. For the out point the value
    // inside the option is declared.
    for (auto* variable : std::initializer_list<zek::Object*> { &position.looping, &position.automateTransport, &position.speed,
                                                                &position.targetLength, position.out.getValue() })
        EXPECT_TRUE (declarator.declared.contains (variable));
}

TEST_F (PalvoSDKFootageTest, PartsAreEditableAndVisibleAsTheTargetAndTheirSwitchesAllow)
{
    auto scene = makeScene();
    auto& footage = scene.owner->footage;
    FootageTestDeclarator declarator;

    EXPECT_TRUE (footage.isVariableEditable (footage.position, declarator));
    EXPECT_TRUE (footage.isVariableEditable (footage.intensity, declarator));
    EXPECT_TRUE (footage.isVariableVisible (footage.activation, declarator));

    // An element without transport or intensity.
    auto* plain = make<elementtest::ElementTestLeaf> ("ElementTestLeaf", "plain");
    // The leaf has to join the scene's tree, next to the owner, before it can serve as a target.
    dynamic_cast<elementtest::ElementTestNode*> (scene.owner->getParentElement())->items.append (plain, true);
    scene.owner->target.target.set (plain, true);
    EXPECT_FALSE (footage.isVariableEditable (footage.position, declarator));
    EXPECT_FALSE (footage.isVariableEditable (footage.intensity, declarator));
    EXPECT_TRUE (footage.isVariableEditable (footage.activation, declarator));
    EXPECT_FALSE (footage.isVariableVisible (footage.intensity, declarator));
    // Visible although it cannot be edited: while the switch is on it has to stay within reach, so
    // that it can be turned off.
    EXPECT_TRUE (footage.isVariableVisible (footage.position, declarator)) << "automateTransport is on";
    footage.position.automateTransport.setValue (false);
    EXPECT_FALSE (footage.isVariableVisible (footage.position, declarator));
    // The answers above depend on which handles the target offers, so the transport handle must be
    // among the variables declared so far.
    EXPECT_TRUE (declarator.declared.contains (&scene.owner->target.transport));

    // A cue as the target: its activation is not shown.
    auto* cue = make<FootageTestCue> ("FootageTestCue", "cue");
    dynamic_cast<elementtest::ElementTestNode*> (scene.owner->getParentElement())->items.append (cue, true);
    scene.owner->target.target.set (cue, true);
    // The footage has no activation to show for a cue, although the same part was visible for the
    // element.
    EXPECT_FALSE (footage.isVariableVisible (footage.activation, declarator));

    // Each part's switch gates the rest of the part (with a target that has every handle).
    scene.owner->target.target.set (scene.element, true);
    auto& activation = footage.activation;
    activation.automateActivation.setValue (false);
    // The switch itself must stay editable, or the part could not be turned on again. The same
    // holds for the switches of the intensity and the position below.
    EXPECT_TRUE (activation.isVariableEditable (activation.automateActivation, declarator));
    EXPECT_FALSE (activation.isVariableEditable (activation.preload, declarator));
    // With the automation off the time counts as 0, whatever the option holds.
    EXPECT_EQ (activation.getPreloadTime(), 0.0);
    activation.automateActivation.setValue (true);
    EXPECT_TRUE (activation.isVariableEditable (activation.preload, declarator));
    setOption (activation.preload, true, 2.5);
    setOption (activation.unload, false, 3.0);
    EXPECT_EQ (activation.getPreloadTime(), 2.5);
    // The stored 3 does not count while the option is off; the enabled preload above gives its
    // 2.5.
    EXPECT_EQ (activation.getUnloadTime(), 0.0);

    auto& intensity = footage.intensity;
    intensity.automateIntensity.setValue (false);
    EXPECT_FALSE (intensity.isVariableEditable (intensity.maximum, declarator));
    EXPECT_TRUE (intensity.isVariableEditable (intensity.automateIntensity, declarator));

    auto& position = footage.position;
    // The switch was turned off further up, and the target has a transport again, so the switch
    // alone decides here.
    EXPECT_FALSE (position.isVariableEditable (position.in, declarator)) << "automateTransport is off";
    EXPECT_TRUE (position.isVariableEditable (position.automateTransport, declarator));
    position.automateTransport.setValue (true);
    EXPECT_TRUE (position.isVariableEditable (position.in, declarator));
    // Hidden even though the switch is on and the target has a transport; launchMode and
    // targetTransport are not for the user of a footage.
    EXPECT_FALSE (position.isVariableVisible (position.launchMode, declarator));
    EXPECT_FALSE (position.isVariableVisible (position.targetTransport, declarator));
    EXPECT_TRUE (position.isVariableVisible (position.automateTransport, declarator));
    EXPECT_TRUE (position.isVariableVisible (position.speed, declarator));
}

TEST_F (PalvoSDKFootageTest, OlderNamesLoadAndTheTargetTransportIsNeverSaved)
{
    auto scene = makeScene();
    auto& footage = scene.owner->footage;
    auto& context = service.getExecutionContext();

    // The text uses the names level and shift, which have to arrive in maximum and offset.
    auto stored = zek::State::readFromText (context, "{intensity = {level = 0.7}, position = {shift = 0.1}}", "test");
    // The state is loaded next, so the test stops here if the text could not be read.
    ASSERT_NE (stored, nullptr);
    ASSERT_TRUE (zek::loadObjectFromState (footage, context, stored, false));
    EXPECT_DOUBLE_EQ (footage.intensity.maximum.getValue(), 0.7);
    EXPECT_DOUBLE_EQ (footage.position.offset.getValue(), 0.1);

    // Set before saving, so that there is a link which the export has to leave out.
    footage.position.targetTransport.set (&scene.element->transport, true);
    const auto text = zek::StateObjectExporter::objectToState (footage, 0, false)->toText();
    EXPECT_FALSE (text.contains ("targetTransport")) << text;
    // Shows that the export has content, without which the check above would pass on an empty
    // text, and that it writes maximum rather than level.
    EXPECT_TRUE (text.contains ("maximum")) << text;
    // Loading the older names must not leave a report either.
    EXPECT_TRUE (reports.isEmpty()) << reports.joinIntoString ("\n");
}

} // namespace
} // namespace palvo::animationtest
