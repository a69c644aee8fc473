/*
 * Checks how one keyframe segment is blended: the opening side's interpolator takes two key
 * values, the closing side's interpolator, optional neighbour values, a duration and a time
 * fraction t, and writes the value at t into an output object. The fixture registers two easing
 * shapes with known polynomials for the length of one test, so expected results can be worked out
 * by hand. Helpers build interpolators from class names and run them on reals, while further tests
 * use vectors, Euler angles and point lists. The last tests go through a KeyframeFunction, where a
 * segment runs from one key's output interpolator to the next key's input interpolator. The shapes
 * share static state, a call counter and a set of live instances, that outlives a single test.
 */
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tool/Function/FunctionShape.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "PalvoSDK/Tool/Function/KeyframeInterpolator.h"
#include "PalvoSDK/Type/EulerAngles.h"
#include "Graphics/Type/Vector3d.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

namespace palvo
{

namespace
{
    //==============================================================================
    // Two easing shapes for the tests: each form of the curve is a different polynomial, so the
    // result tells which form was used, and the shapes count how often each form ran.

    struct KeyframeInterpolatorEaseCalls
    {
        int in = 0, out = 0, inOut = 0;
    };

    /** The test shapes alive, default instances left out. */
    struct KeyframeInterpolatorLiveShapes
    {
        // Both shape classes put themselves in here on construction and take themselves out on
        // destruction, so the set holds plain pointers and owns nothing. It is not cleared between
        // tests: a shape that leaked in one test would raise the count in a later one.
        inline static std::set<const zek::Object*> shapes;

        // The default-instance flag is read at the time of counting, not on insertion, so an
        // object that is flagged after its constructor has run is still left out.
        static int count()
        {
            return (int) std::count_if (shapes.begin(), shapes.end(),
                                        [] (const zek::Object* o) { return ! o->hasFlag (zek::Object::defaultInstance); });
        }
    };

    class KeyframeInterpolatorSquareEase : public EasingFunctionShape
    {
    public:
        KeyframeInterpolatorSquareEase()             { KeyframeInterpolatorLiveShapes::shapes.insert (this); }
        ~KeyframeInterpolatorSquareEase() override   { KeyframeInterpolatorLiveShapes::shapes.erase (this); }

        // Shared by all instances, so a test can't tell from it which instance ran. The fixture's
        // constructor sets it back to zero, which lets a test compare with absolute numbers such
        // as one call of the in-out form.
        inline static KeyframeInterpolatorEaseCalls calls;

        double computeEaseIn (double x) override     { ++calls.in; return x * x; }
        double computeEaseOut (double x) override    { ++calls.out; return 1.0 - (1.0 - x) * (1.0 - x); }
        double computeEaseInOut (double x) override  { ++calls.inOut; return x * x * (3.0 - 2.0 * x); }

        // Static twins of the virtual forms, for computing expected values without touching the
        // counters. At 0.3 the in form gives 0.09 and the out form 1 - 0.7 * 0.7 = 0.51; at 0.25
        // the in-out form gives 0.0625 * 2.5 = 0.15625. A change to a virtual form has to be made
        // here as well.
        static double in (double x)     { return x * x; }
        static double out (double x)    { return 1.0 - (1.0 - x) * (1.0 - x); }
        static double inOut (double x)  { return x * x * (3.0 - 2.0 * x); }
    };

    class KeyframeInterpolatorCubeEase : public EasingFunctionShape
    {
    public:
        KeyframeInterpolatorCubeEase()               { KeyframeInterpolatorLiveShapes::shapes.insert (this); }
        ~KeyframeInterpolatorCubeEase() override     { KeyframeInterpolatorLiveShapes::shapes.erase (this); }

        double computeEaseIn (double x) override     { return x * x * x; }
        double computeEaseOut (double x) override    { return 1.0 - std::pow (1.0 - x, 3.0); }
        // The two halves meet at 0.5: the second branch gives 1 - 4 * 0.125 = 0.5 there, the value
        // the first one approaches.
        double computeEaseInOut (double x) override  { return x < 0.5 ? 4.0 * x * x * x : 1.0 - 4.0 * std::pow (1.0 - x, 3.0); }

        // Used for expected values, like the square shape's twins. At 0.3 the out form gives 1 -
        // 0.343 = 0.657, far from the square shape's 0.51, so a result shows which shape was used.
        static double in (double x)     { return x * x * x; }
        static double out (double x)    { return 1.0 - std::pow (1.0 - x, 3.0); }
    };

    class KeyframeInterpolatorSquareEaseClass : public zek::CppClassOf<KeyframeInterpolatorSquareEase, KeyframeInterpolatorSquareEaseClass>
    {
    public:
        // The base is given by name, which ties the shape to the SDK's easing class in the object
        // model as well as in C++.
        KeyframeInterpolatorSquareEaseClass() : CppClassOf ({ "EasingFunctionShape", false }) {}
    };

    class KeyframeInterpolatorCubeEaseClass : public zek::CppClassOf<KeyframeInterpolatorCubeEase, KeyframeInterpolatorCubeEaseClass>
    {
    public:
        KeyframeInterpolatorCubeEaseClass() : CppClassOf ({ "EasingFunctionShape", false }) {}
    };

    /** A real that records, for each change, whether it was in a silent update. */
    class KeyframeInterpolatorWatchedReal : public zek::Real
    {
    public:
        std::vector<bool> changesInSilentUpdate;

        // The flag is sampled at the moment of the change, because by the time the test looks at
        // the object the silent update has ended and the flag no longer tells anything.
        void onChanged() override     { changesInSilentUpdate.push_back (isInSilentUpdate()); }
    };

    class KeyframeInterpolatorTestLibrary : public zek::Library
    {
    public:
        KeyframeInterpolatorTestLibrary()
        {
            // These names are what the tests pass to findClass and makeEase, so they have to stay
            // equal to the strings used there.
            addClass<KeyframeInterpolatorSquareEaseClass> ("KeyframeInterpolatorSquareEase");
            addClass<KeyframeInterpolatorCubeEaseClass> ("KeyframeInterpolatorCubeEase");
        }

        // The fixture's destructor removes the library by this same text; if the two differed, the
        // test classes would stay registered for the next test.
        juce::String getLibraryName() const override    { return "KeyframeInterpolatorTests"; }
    };

    //==============================================================================
    /** The SDK's object model with the two test easing shapes. */
    class KeyframeInterpolatorTest : public test::SdkObjectModelTest
    {
    protected:
        KeyframeInterpolatorTest()
        {
            // GoogleTest builds a new fixture for each test, so the library is registered before
            // the test body looks up a class, and the call counts start from zero whatever ran
            // before.
            zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<KeyframeInterpolatorTestLibrary>());
            KeyframeInterpolatorSquareEase::calls = {};
        }

        ~KeyframeInterpolatorTest() override
        {
            // Asks for the existing instance without creating one, so that teardown does not bring
            // a new top-level library to life when there is none.
            if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            {
                // Default objects go first, while the test library's classes are still registered.
                // With the order reversed, a default instance of a test shape could outlive the
                // class it was made from.
                topLevel->resetDefaultObjects();
                topLevel->removeLibrary ("KeyframeInterpolatorTests");
            }
        }

        /** A new interpolator of the class of that expression; fails the test when none is made. */
        static std::unique_ptr<KeyframeInterpolator> makeInterpolator (const juce::String& classExpression)
        {
            auto object = create (classExpression);
            auto* interpolator = dynamic_cast<KeyframeInterpolator*> (object.get());
            // An EXPECT is used since GoogleTest's ASSERT macros need a function that returns
            // void. The early return below then hands the caller a null pointer.
            EXPECT_NE (interpolator, nullptr) << classExpression;

            if (interpolator == nullptr)
                return {};

            // Ownership moves only after the cast has succeeded; an object of the wrong class
            // stays in the first pointer and is destroyed by it on the early return.
            object.release();
            return std::unique_ptr<KeyframeInterpolator> (interpolator);
        }

        static std::unique_ptr<BezierKeyframeInterpolator> makeBezier (double timeProportion, double slope)
        {
            // The class made for Real is named in full because the plain Bezier class is abstract.
            // Its slope is held as a general object, so the number is set through a cast to Real
            // further down.
            auto interpolator = makeInterpolator ("BezierKeyframeInterpolator(Real)");
            auto* bezier = dynamic_cast<BezierKeyframeInterpolator*> (interpolator.get());

            if (bezier == nullptr)
                return {};

            // The base-class pointer gives up the object here and the pointer returned at the end
            // takes over the same object, so the cast must have succeeded before this line.
            interpolator.release();
            bezier->timeProportion.setValue (timeProportion);

            if (auto* number = dynamic_cast<zek::Real*> (bezier->slope.get()))
                number->setValue (slope);
            else
                ADD_FAILURE() << "the Bezier interpolator of reals has no real slope";

            return std::unique_ptr<BezierKeyframeInterpolator> (bezier);
        }

        static std::unique_ptr<EaseKeyframeInterpolator> makeEase (const juce::String& shapeClass)
        {
            auto ease = std::make_unique<EaseKeyframeInterpolator>();
            // The object is new and nobody has asked it for a shape yet, so there is none to
            // replace and no notification is needed. Tests that change the class later pass
            // Notify::yes and then check that the old shape is gone.
            ease->function.setClass (zek::findClass (shapeClass), zek::Notify::no);
            return ease;
        }

        /** The value that opening gives at t between value0 and value1 of a segment of that duration,
            with other as the closing side and the optional neighbours. */
        static double interpolateReal (KeyframeInterpolator& opening, KeyframeInterpolator* other, double value0, double value1,
                                       double t, std::optional<double> previous = {}, std::optional<double> next = {},
                                       double duration = 1.0)
        {
            // The output starts at a value that no case expects, so an interpolation that returns
            // without writing anything fails the comparison instead of passing on a leftover zero.
            zek::Real v0 (value0), v1 (value1), output (-12345.0);
            // Both neighbour objects exist in any case, but their addresses are passed on only
            // when the caller gave a value. A neighbour of 0 is not the same as none: smooth from
            // 0 to 100 at 0.25 gives 20.3125 with neighbours 0 and 100, and 25 without any.
            zek::Real previousValue (previous.value_or (0.0)), nextValue (next.value_or (0.0));
            opening.interpolate (previous ? &previousValue : nullptr, v0, v1, other, duration,
                                 next ? &nextValue : nullptr, t, output);
            return output.getValue();
        }
    };

    constexpr double keyframeInterpolatorTolerance = 1e-9;
}

//==============================================================================
TEST_F (KeyframeInterpolatorTest, ClassesAreDeclaredAsTheirKindsNeed)
{
    // The base is compared as a class object, not as text, so the case also shows that the base is
    // registered. The abstract flag serves twice: for isAbstract() and for whether createObject()
    // returns null.
    struct ClassCase
    {
        const char* name;
        const char* base;
        bool abstract;
    };

    const ClassCase cases[] =
    {
        { "KeyframeInterpolator", "Object", true },
        { "StepKeyframeInterpolator", "KeyframeInterpolator", false },
        { "NumberKeyframeInterpolator", "KeyframeInterpolator", true },
        { "LinearKeyframeInterpolator", "NumberKeyframeInterpolator", false },
        { "SmoothKeyframeInterpolator", "NumberKeyframeInterpolator", false },
        { "BezierKeyframeInterpolator", "NumberKeyframeInterpolator", true },
        { "EaseKeyframeInterpolator", "NumberKeyframeInterpolator", false },
        { "BezierKeyframeInterpolator(Percentage)", "BezierKeyframeInterpolator", false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* cls = zek::findClass (c.name);
        // An ASSERT, since the lines below use the pointer. It ends the whole test, so the
        // remaining cases are not run after a missing class.
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls->isAbstract(), c.abstract);
        ASSERT_NE (cls->getBaseClass(), nullptr);
        EXPECT_EQ (cls->getBaseClass(), zek::findClass (c.base));
        // The created object belongs to the caller, so it is held here to be destroyed after each
        // case; for an abstract class the pointer is just empty.
        std::unique_ptr<zek::Object> instance (cls->createObject());
        EXPECT_EQ (instance == nullptr, c.abstract);
    }
}

TEST_F (KeyframeInterpolatorTest, GeneratedBezierClassesHoldASlopeOfTheKeyDifferenceClass)
{
    struct SlopeCase
    {
        const char* valueClass;
        const char* slopeClass;
    };

    // A class takes the difference class of its base (slopes of positive reals may fall); a class
    // without any takes slopes of its own class.
    const SlopeCase cases[] = { { "Percentage", "SignedPercentage" }, { "Real", "Real" }, { "PositiveReal", "Real" },
                                { "String", "String" } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.valueClass);
        // The generator and the lookup by expression text have to give the very same class object,
        // not two equal ones, as classes are compared by address throughout these tests.
        auto* cls = BezierKeyframeInterpolatorClassGenerator::getClassFor (zek::findClass (c.valueClass));
        ASSERT_NE (cls, nullptr);
        EXPECT_EQ (cls, zek::findClass (juce::String ("BezierKeyframeInterpolator(") + c.valueClass + ")"));
        // The value class in brackets is part of the expression text but not of the friendly name,
        // which is the same for all of the cases.
        EXPECT_EQ (cls->computeFriendlyName(), "Bezier");

        // Goes back from the class to an object through its expression text, so the text has to be
        // one that the class lookup understands.
        auto interpolator = makeInterpolator (cls->getClassExpressionText());
        auto* bezier = dynamic_cast<BezierKeyframeInterpolator*> (interpolator.get());
        ASSERT_NE (bezier, nullptr);
        ASSERT_FALSE (bezier->slope.isEmpty());
        EXPECT_EQ (bezier->slope.getValueClass(), zek::findClass (c.slopeClass));
        // The slope has to be a full member of the interpolator: found under its name, the same
        // object as the pointer holds, and with the interpolator as its parent.
        EXPECT_EQ (bezier->findVariable ("slope"), bezier->slope.get());
        EXPECT_EQ (bezier->slope->getParent(), bezier);
        // The default is 0.333 and not exactly one third. Tests that need a time curve without any
        // bend therefore set 1.0 / 3.0 themselves.
        EXPECT_DOUBLE_EQ (bezier->timeProportion.getValue(), 0.333);
    }

    // The slope goes through State with the interpolator.
    auto original = makeBezier (0.25, -7.5);
    // Neither number is the default (0.333 and 0), so a loader that dropped one of them would be
    // noticed. The loaded object must also come back as the class made for Real, or the casts
    // below give null.
    auto state = zek::Object::exportState (*original, false, true);
    zek::ExecutionContext context;
    std::unique_ptr<zek::Object> loaded (zek::createObjectFromState (context, state, false, nullptr));
    auto* loadedBezier = dynamic_cast<BezierKeyframeInterpolator*> (loaded.get());
    ASSERT_NE (loadedBezier, nullptr);
    EXPECT_DOUBLE_EQ (loadedBezier->timeProportion.getValue(), 0.25);
    ASSERT_NE (dynamic_cast<zek::Real*> (loadedBezier->slope.get()), nullptr);
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Real*> (loadedBezier->slope.get())->getValue(), -7.5);
}

TEST_F (KeyframeInterpolatorTest, AnyInterpolatorAssignsToAnotherWithoutCopying)
{
    auto linear = makeInterpolator ("LinearKeyframeInterpolator");
    auto step = makeInterpolator ("StepKeyframeInterpolator");
    zek::Real real (1.0);

    // The two interpolators are of different classes and assignment still reports success; a plain
    // number is refused. The query and the assignment have to agree in both cases.
    EXPECT_TRUE (step->canAssignFrom (*linear));
    EXPECT_TRUE (step->assignFrom (*linear));
    EXPECT_FALSE (step->canAssignFrom (real));
    EXPECT_FALSE (step->assignFrom (real));

    // A Bezier side without a keyframe keeps its slope when another interpolator is assigned.
    auto bezier = makeBezier (0.5, 3.0);
    EXPECT_TRUE (bezier->assignFrom (*linear));
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Real*> (bezier->slope.get())->getValue(), 3.0);
    EXPECT_FALSE (bezier->assignFrom (real));
}

//==============================================================================
TEST_F (KeyframeInterpolatorTest, InterpolatesRealsByKindTable)
{
    // The table below holds raw pointers into these owners, so they must live until the loop ends.
    // Separate objects stand for the closing side, as the two sides of a segment are distinct
    // interpolators.
    auto step = makeInterpolator ("StepKeyframeInterpolator");
    auto linear = makeInterpolator ("LinearKeyframeInterpolator");
    auto smooth = makeInterpolator ("SmoothKeyframeInterpolator");
    auto linearOther = makeInterpolator ("LinearKeyframeInterpolator");
    auto smoothOther = makeInterpolator ("SmoothKeyframeInterpolator");

    // An empty previous or next means that the segment has no neighbour on that side, which is a
    // different case from a neighbour with the value 0.
    struct RealCase
    {
        const char* what;
        KeyframeInterpolator* opening;
        KeyframeInterpolator* other;
        double value0, value1, t;
        std::optional<double> previous, next;
        double expected;
    };

    // With keys g and h and neighbours l and m, evenly spaced values such as -100, 0, 100, 200
    // cancel the square and cubic terms: 100 - 300 + 200 = 0 and -200 + 400 - 200 = 0. What
    // remains is 0.5 * 200 * t, so 0.3 gives 30. Neighbours 0 and 100 keep those terms, but at 0.5
    // they balance: 0.5 * (75 + 50 - 25) = 50. That is why the quarter is tested too, where the
    // bend shows.
    const RealCase cases[] =
    {
        { "step holds value0 before the end", step.get(), linearOther.get(), 3.0, 7.0, 0.999, {}, {}, 3.0 },
        { "step gives value1 at the end", step.get(), linearOther.get(), 3.0, 7.0, 1.0, {}, {}, 7.0 },
        { "linear at a quarter", linear.get(), linearOther.get(), 0.0, 100.0, 0.25, {}, {}, 25.0 },
        { "linear against no other", linear.get(), nullptr, 0.0, 100.0, 0.25, {}, {}, 25.0 },
        { "linear downwards", linear.get(), step.get(), 10.0, -10.0, 0.75, {}, {}, -5.0 },
        { "smooth without neighbours is the line", smooth.get(), smoothOther.get(), 0.0, 100.0, 0.3, {}, {}, 30.0 },
        { "smooth with evenly spaced neighbours is the line", smooth.get(), smoothOther.get(), 0.0, 100.0, 0.3, -100.0, 200.0, 30.0 },
        { "smooth with flat neighbours at the middle", smooth.get(), smoothOther.get(), 0.0, 100.0, 0.5, 0.0, 100.0, 50.0 },
        // Catmull-Rom with l = 0, g = 0, h = 100, m = 100 at 0.25: 0.5 * (300 * 0.0625 + 100 * 0.25 - 200 * 0.015625).
        { "smooth with flat neighbours at a quarter", smooth.get(), smoothOther.get(), 0.0, 100.0, 0.25, 0.0, 100.0, 20.3125 },
        // l = 10, g = 20, h = 40, m = 80 at 0.5: 0.5 * (0 * 0.25 + 30 * 0.5 + 40 + 10 * 0.125).
        { "smooth away from zero", smooth.get(), smoothOther.get(), 20.0, 40.0, 0.5, 10.0, 80.0, 28.125 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (interpolateReal (*c.opening, c.other, c.value0, c.value1, c.t, c.previous, c.next), c.expected,
                     keyframeInterpolatorTolerance);
    }
}

TEST_F (KeyframeInterpolatorTest, SmoothBendsTowardTheKindOfTheClosingSide)
{
    // Smooth is the opening side in the first checks and the closing side in the last ones,
    // because the result depends on which side has which kind.
    auto smooth = makeInterpolator ("SmoothKeyframeInterpolator");
    auto linear = makeInterpolator ("LinearKeyframeInterpolator");
    auto squareEase = makeEase ("KeyframeInterpolatorSquareEase");

    // Catmull-Rom with l = 0, g = 0, h = 100, m = 100 at 0.25 is 20.3125; the line is 25.
    const double t = 0.25, curve = 20.3125, line = 25.0;

    // A linear closing side pulls the curve toward the line by t, when there are neighbours.
    EXPECT_NEAR (interpolateReal (*smooth, linear.get(), 0.0, 100.0, t, 0.0, 100.0), curve + (line - curve) * t,
                 keyframeInterpolatorTolerance);
    // Without neighbours the smooth curve already is the line, so a pull toward the line changes
    // nothing and the result is 25. With neighbours, the check above expects 20.3125 + 4.6875 *
    // 0.25 = 21.484375.
    EXPECT_NEAR (interpolateReal (*smooth, linear.get(), 0.0, 100.0, t), line, keyframeInterpolatorTolerance);

    // An ease closing side pulls it toward the eased line, which eases out.
    const double eased = 100.0 * KeyframeInterpolatorSquareEase::out (t);
    // The square shape eases out to 0.4375 at a quarter, so the target is 43.75 and the result
    // 20.3125 + 23.4375 * 0.25 = 26.171875. With the in form the target would be 6.25, below the
    // curve.
    EXPECT_NEAR (interpolateReal (*smooth, squareEase.get(), 0.0, 100.0, t, 0.0, 100.0), curve + (eased - curve) * t,
                 keyframeInterpolatorTolerance);

    // A Bezier closing side replaces the curve: no Bezier on the opening side, slope 0 at the end.
    auto bezier = makeBezier (1.0 / 3.0, 0.0);
    // A linear opening side serves as the reference: if the closing Bezier takes over completely,
    // it no longer matters that the opening side was smooth or that it had neighbours.
    auto linearOpening = makeInterpolator ("LinearKeyframeInterpolator");
    EXPECT_NEAR (interpolateReal (*smooth, bezier.get(), 0.0, 100.0, t, 0.0, 100.0),
                 interpolateReal (*linearOpening, bezier.get(), 0.0, 100.0, t), keyframeInterpolatorTolerance);

    // A linear opening side before a smooth one takes the smooth curve with the previous key
    // reflected (-100 here), and the smooth side's pull toward the line.
    const double reflected = interpolateReal (*smooth, linear.get(), 0.0, 100.0, t, -100.0, 100.0);
    // The previous value 40 is passed so that it can be ignored: the reflection 2 * 0 - 100 = -100
    // has to take its place. The curve through -100, 0, 100, 100 is 27.34375 at a quarter, and the
    // pull toward 25 leaves 26.7578125.
    EXPECT_NEAR (interpolateReal (*linearOpening, smooth.get(), 0.0, 100.0, t, 40.0, 100.0), reflected,
                 keyframeInterpolatorTolerance);
    // Guards the comparison above: if both calls fell back to the straight line they would agree
    // at 25 and the test would show nothing.
    EXPECT_GT (std::abs (reflected - line), 0.1);
}

TEST_F (KeyframeInterpolatorTest, BezierWithStraightTangentsOnBothSidesIsTheLine)
{
    // Slopes (value1 - value0) / duration over a segment of 4 from 10 to 30.
    auto opening = makeBezier (1.0 / 3.0, 5.0);
    // Slope 5 is (30 - 10) / 4. The control points then lie at 10 + 5 * 4 / 3 = 16.67 and 30 -
    // 6.67 = 23.33, the thirds of the way, and a cubic with its control points there is the line.
    auto closing = makeBezier (1.0 / 3.0, 5.0);

    // A side without a Bezier interpolator is the straight tangent at exactly one third.
    auto linear = makeInterpolator ("LinearKeyframeInterpolator");

    // Both ends are among the samples, since solving the time curve is where a value could miss
    // the keys at 0 and 1.
    for (double t : { 0.0, 0.1, 0.25, 0.5, 0.8, 0.999, 1.0 })
    {
        SCOPED_TRACE (t);
        EXPECT_NEAR (interpolateReal (*opening, closing.get(), 10.0, 30.0, t, {}, {}, 4.0), 10.0 + 20.0 * t, 1e-9);
        EXPECT_NEAR (interpolateReal (*linear, closing.get(), 10.0, 30.0, t, {}, {}, 4.0), 10.0 + 20.0 * t, 1e-9);
        EXPECT_NEAR (interpolateReal (*opening, linear.get(), 10.0, 30.0, t, {}, {}, 4.0), 10.0 + 20.0 * t, 1e-9);
    }
}

TEST_F (KeyframeInterpolatorTest, BezierWithAFlatStartMeetsTheEndAlongTheStraightTangent)
{
    auto opening = makeBezier (0.333, 0.0);
    auto linear = makeInterpolator ("LinearKeyframeInterpolator");
    // Opens with the flat Bezier and closes with a linear side, so the control points are at 0 and
    // at 66.67. With a slope of 0 the duration of 2 does not move the first one.
    const auto at = [&] (double t) { return interpolateReal (*opening, linear.get(), 0.0, 100.0, t, {}, {}, 2.0); };

    EXPECT_NEAR (at (0.0), 0.0, 1e-6);
    EXPECT_NEAR (at (1.0), 100.0, 1e-6);

    // It leaves flat: after 1% of the segment it has not moved 0.1% of the way.
    EXPECT_LT (at (0.01), 0.1);
    // The value at 0.01 is about 3 * 0.0001 * 66.67 = 0.02, where the line would already be at 1.
    // The lower bound makes sure that the curve does not dip below the first key on the way out.
    EXPECT_GE (at (0.01), 0.0);

    // It arrives along the line toward the end: the closing tangent is the straight one.
    const double h = 1e-4;
    // A one-sided difference, as t ends at 1. Dividing by h multiplies an error in a value by
    // 10000, so 0.00001 there becomes 0.1 here; the tolerance is wide for that reason.
    EXPECT_NEAR ((at (1.0) - at (1.0 - h)) / h, 100.0, 0.5);

    // In between it runs below the line.
    EXPECT_LT (at (0.5), 50.0);

    // The same curve seen from the closing side (a linear opening, a flat Bezier end) mirrors it.
    auto closing = makeBezier (0.333, 0.0);
    auto linearOpening = makeInterpolator ("LinearKeyframeInterpolator");
    // The mirrored curve is the first one turned about the middle of the segment, and 0.5 is its
    // own mirror time. Here the first curve gives about 37.5 and this one about 62.5. The match is
    // not exact, because the Bezier side has 0.333 and the linear side one third.
    EXPECT_NEAR (interpolateReal (*linearOpening, closing.get(), 0.0, 100.0, 0.5, {}, {}, 2.0), 100.0 - at (0.5), 0.05);
}

TEST_F (KeyframeInterpolatorTest, BezierSlopeScalesWithTheDurationAndTimeProportion)
{
    // One side with slope k: the control point lies k * timeProportion * duration above value0; with
    // a time proportion of 1/3 on both sides the time curve is the identity, so the value is the
    // cubic through 0, P1, P2 = 100 - 100 / 3, 100.
    auto opening = makeBezier (1.0 / 3.0, 30.0);
    const double duration = 2.0, t = 0.5;
    // In numbers: p1 = 30 * 2 / 3 = 20 and p2 = 66.67. The cubic's weights at 0.5 are 1/8, 3/8,
    // 3/8 and 1/8, so the expected value is 7.5 + 25 + 12.5 = 45.
    const double p1 = 30.0 * (1.0 / 3.0) * duration, p2 = 100.0 - 100.0 / 3.0;
    const double expected = 0.0 * 0.125 + p1 * 0.375 + p2 * 0.375 + 100.0 * 0.125;

    // With no closing interpolator the end gets the straight tangent, which is what p2 stands for.
    EXPECT_NEAR (interpolateReal (*opening, nullptr, 0.0, 100.0, t, {}, {}, duration), expected, 1e-6);

    // A flat Bezier closing side puts its control point on the closing key: P2 = 100.
    auto flatClosing = makeBezier (1.0 / 3.0, 0.0);
    // Moving the second control point up to 100 changes its share from 25 to 37.5, so the result
    // is 7.5 + 37.5 + 12.5 = 57.5.
    EXPECT_NEAR (interpolateReal (*opening, flatClosing.get(), 0.0, 100.0, t, {}, {}, duration),
                 p1 * 0.375 + 100.0 * 0.375 + 100.0 * 0.125, 1e-6);

    // Reversing the slope mirrors the control point.
    opening->negateSlope();
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Real*> (opening->slope.get())->getValue(), -30.0);
    // The first control point goes from 20 to -20, which takes 0.375 * 40 = 15 off the result: 45
    // becomes 30. The opening object is changed in place, so this has to stay the last check.
    EXPECT_NEAR (interpolateReal (*opening, nullptr, 0.0, 100.0, t, {}, {}, duration), expected - 0.375 * 2.0 * p1, 1e-6);
}

//==============================================================================
TEST_F (KeyframeInterpolatorTest, EaseWithTheSameShapeOnBothSidesEasesInAndOutOnce)
{
    auto opening = makeEase ("KeyframeInterpolatorSquareEase");
    auto closing = makeEase ("KeyframeInterpolatorSquareEase");

    EXPECT_NEAR (interpolateReal (*opening, closing.get(), 0.0, 100.0, 0.25), 100.0 * KeyframeInterpolatorSquareEase::inOut (0.25),
                 keyframeInterpolatorTolerance);
    // The counters tell apart two ways that might look alike: one call of the in-out form, or an
    // in and an out form run separately and blended. The expected value above uses the static twin
    // and adds nothing to them.
    EXPECT_EQ (KeyframeInterpolatorSquareEase::calls.inOut, 1);
    EXPECT_EQ (KeyframeInterpolatorSquareEase::calls.in, 0);
    EXPECT_EQ (KeyframeInterpolatorSquareEase::calls.out, 0);

    // Only the opening side's shape was made and switched to both forms.
    auto* shape = opening->getShape();
    ASSERT_NE (shape, nullptr);
    // The switches are read after the interpolation and still show the last use, so the shape
    // keeps the form it was set to.
    EXPECT_TRUE (shape->easeIn.getValue());
    EXPECT_TRUE (shape->easeOut.getValue());
}

TEST_F (KeyframeInterpolatorTest, EaseBlendsTheSidesByTableOfShapes)
{
    // In the table the square ease stands only on the opening side and the cube ease only on the
    // closing side. The checks of the switches after the loop depend on this; a case with the
    // sides exchanged would leave other settings behind.
    auto square = makeEase ("KeyframeInterpolatorSquareEase");
    auto cube = makeEase ("KeyframeInterpolatorCubeEase");
    auto linear = makeInterpolator ("LinearKeyframeInterpolator");
    auto linearOpening = makeInterpolator ("LinearKeyframeInterpolator");

    struct EaseCase
    {
        const char* what;
        KeyframeInterpolator* opening;
        KeyframeInterpolator* closing;
        double expectedFactor;
    };

    const double t = 0.3;
    // The numbers at 0.3: p = 0.09 and q = 0.657, so the blend is 0.567 * 0.3 + 0.09 = 0.2601. The
    // weight t gives the opening side full say at the start and the closing side at the end.
    const double p = KeyframeInterpolatorSquareEase::in (t), q = KeyframeInterpolatorCubeEase::out (t);

    const EaseCase cases[] =
    {
        { "different shapes blend by t", square.get(), cube.get(), (q - p) * t + p },
        { "the opening side alone eases in", square.get(), linear.get(), KeyframeInterpolatorSquareEase::in (t) },
        { "the opening side against no other eases in", square.get(), nullptr, KeyframeInterpolatorSquareEase::in (t) },
        { "the closing side alone eases out", linearOpening.get(), cube.get(), KeyframeInterpolatorCubeEase::out (t) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The segment runs from 20 to 120 so that the first value counts as well; with a start of
        // 0, a result that left out the offset would still pass. The blended case gives 46.01.
        EXPECT_NEAR (interpolateReal (*c.opening, c.closing, 20.0, 120.0, t), 20.0 + 100.0 * c.expectedFactor,
                     keyframeInterpolatorTolerance);
    }

    // The blend left each shape switched to its own side.
    ASSERT_NE (square->getShape(), nullptr);
    ASSERT_NE (cube->getShape(), nullptr);
    EXPECT_TRUE (square->getShape()->easeIn.getValue());
    EXPECT_FALSE (square->getShape()->easeOut.getValue());
    EXPECT_FALSE (cube->getShape()->easeIn.getValue());
    EXPECT_TRUE (cube->getShape()->easeOut.getValue());
}

TEST_F (KeyframeInterpolatorTest, EaseWithoutAShapeItCanMakeRunsStraight)
{
    // The declared default names "SineFunctionShape", which no library of this program registers.
    auto byDefault = makeInterpolator ("EaseKeyframeInterpolator");
    auto* ease = dynamic_cast<EaseKeyframeInterpolator*> (byDefault.get());
    ASSERT_NE (ease, nullptr);
    // A precondition of the test: if a library registered this class, the default interpolator
    // would have a shape and the straight result below would be wrong for it.
    ASSERT_EQ (zek::findClass (pluginClassNames::sineFunctionShape), nullptr);
    EXPECT_EQ (ease->getShape(), nullptr);

    // Together with the default these cover different reasons for having no shape: a name without
    // a class, a class that is abstract, and a class that can be created but is not an easing
    // shape.
    auto abstractShape = makeEase ("EasingFunctionShape");
    auto notAShape = makeEase ("Real");
    // Closes the segment with a shape against an opening side that has none. The side without one
    // counts as the plain factor t = 0.3, and the square shape's out form gives 0.51, so the blend
    // is 0.21 * 0.3 + 0.3 = 0.363 and the value 36.3.
    auto square = makeEase ("KeyframeInterpolatorSquareEase");

    for (auto* opening : { static_cast<KeyframeInterpolator*> (ease), static_cast<KeyframeInterpolator*> (abstractShape.get()),
                           static_cast<KeyframeInterpolator*> (notAShape.get()) })
    {
        SCOPED_TRACE (opening->getClassName());
        EXPECT_NEAR (interpolateReal (*opening, nullptr, 0.0, 100.0, 0.3), 30.0, keyframeInterpolatorTolerance);
        // The same object on both sides also covers the path where the two sides match: matching
        // sides that cannot make a shape must run straight too.
        EXPECT_NEAR (interpolateReal (*opening, opening, 0.0, 100.0, 0.3), 30.0, keyframeInterpolatorTolerance);

        // Against a side that has a shape, only that side eases.
        EXPECT_NEAR (interpolateReal (*opening, square.get(), 0.0, 100.0, 0.3),
                     100.0 * ((KeyframeInterpolatorSquareEase::out (0.3) - 0.3) * 0.3 + 0.3), keyframeInterpolatorTolerance);
    }
}

TEST_F (KeyframeInterpolatorTest, EaseKeepsOneShapeOfTheNamedClass)
{
    auto ease = makeEase ("KeyframeInterpolatorSquareEase");
    auto* first = ease->getShape();
    ASSERT_NE (first, nullptr);
    // Asking twice returns the same object. It has no parent and a reference count of 1, so the
    // interpolator holds the sole reference and its release destroys the shape.
    EXPECT_EQ (ease->getShape(), first);
    EXPECT_EQ (first->getParent(), nullptr);
    EXPECT_EQ (first->getReferenceCount(), 1);

    EXPECT_EQ (KeyframeInterpolatorLiveShapes::count(), 1);

    // Naming another class replaces the shape and releases the old one.
    ease->function.setClass (zek::findClass ("KeyframeInterpolatorCubeEase"), zek::Notify::yes);
    // The first shape is destroyed by now, so the pointer to it must not be used any more. That is
    // why the replacement is checked by the new shape's type and by the live count, not by
    // comparing addresses.
    auto* second = ease->getShape();
    ASSERT_NE (second, nullptr);
    EXPECT_NE (dynamic_cast<KeyframeInterpolatorCubeEase*> (second), nullptr);
    EXPECT_EQ (KeyframeInterpolatorLiveShapes::count(), 1);

    // Naming a class that makes no shape drops it too.
    ease->function.setClass (nullptr, zek::Notify::yes);
    EXPECT_EQ (ease->getShape(), nullptr);
    EXPECT_EQ (KeyframeInterpolatorLiveShapes::count(), 0);

    // A copy names the same class and makes a shape of its own.
    ease->function.setClass (zek::findClass ("KeyframeInterpolatorSquareEase"), zek::Notify::yes);
    // The count is taken after getShape() has been called on both objects. Two live shapes show
    // that the copy did not take a reference to the original's shape.
    std::unique_ptr<zek::Object> copy (ease->clone (nullptr));
    auto* copiedEase = dynamic_cast<EaseKeyframeInterpolator*> (copy.get());
    ASSERT_NE (copiedEase, nullptr);
    ASSERT_NE (copiedEase->getShape(), nullptr);
    EXPECT_NE (copiedEase->getShape(), ease->getShape());
    EXPECT_EQ (KeyframeInterpolatorLiveShapes::count(), 2);

    // The interpolator releases its shape as it goes.
    copy.reset();
    // The copy went first and the original follows; with both gone the count reaches zero, so
    // neither shape had another owner.
    ease.reset();
    EXPECT_EQ (KeyframeInterpolatorLiveShapes::count(), 0);
}

//==============================================================================
TEST_F (KeyframeInterpolatorTest, InterpolatesEveryComponentOfAVector)
{
    auto* realClass = zek::findClass ("Real");
    // The components differ in start, distance and sign, so a component that was mixed up with
    // another would show. At a quarter they are 0 + 25, 10 + 2.5 and -4 + 2.
    graphics::Vector3d v0 (realClass, 0.0, 10.0, -4.0), v1 (realClass, 100.0, 20.0, 4.0), output (realClass, 0.0, 0.0, 0.0);
    auto linear = makeInterpolator ("LinearKeyframeInterpolator");

    linear->interpolate (nullptr, v0, v1, nullptr, 1.0, nullptr, 0.25, output);
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Number*> (output.getComponent (0))->getValueAsDouble(), 25.0);
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Number*> (output.getComponent (1))->getValueAsDouble(), 12.5);
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Number*> (output.getComponent (2))->getValueAsDouble(), -2.0);

    // A Bezier slope of vectors moves each component by its own slope component.
    auto interpolator = makeInterpolator ("BezierKeyframeInterpolator(Vector3d(Real))");
    auto* bezier = dynamic_cast<BezierKeyframeInterpolator*> (interpolator.get());
    ASSERT_NE (bezier, nullptr);
    // Checked before the loops below index the components, as they use the cast result of each
    // without a test for null.
    ASSERT_EQ (bezier->slope->getNumComponents(), 3);
    bezier->timeProportion.setValue (1.0 / 3.0);
    // In a segment of duration 1 the straight slope is just the difference of the keys: 100 - 0,
    // 20 - 10 and 4 - (-4).
    const double slopes[] = { 100.0, 10.0, 8.0 };   // the straight tangents of a segment of 1

    for (int i = 0; i < 3; ++i)
        dynamic_cast<zek::Number*> (bezier->slope->getComponent (i))->setValueFromDouble (slopes[i]);

    auto closing = makeInterpolator ("BezierKeyframeInterpolator(Vector3d(Real))");
    // Both sides need exactly one third. With the default of 0.333 on this side the time curve
    // would bend slightly, and the result would miss the line by more than the tolerance allows.
    dynamic_cast<BezierKeyframeInterpolator*> (closing.get())->timeProportion.setValue (1.0 / 3.0);

    for (int i = 0; i < 3; ++i)
        dynamic_cast<zek::Number*> (dynamic_cast<BezierKeyframeInterpolator*> (closing.get())->slope->getComponent (i))
            ->setValueFromDouble (slopes[i]);

    bezier->interpolate (nullptr, v0, v1, closing.get(), 1.0, nullptr, 0.75, output);
    // Straight slopes on both sides must give the line for each component: 75, 10 + 7.5 and -4 +
    // 6.
    EXPECT_NEAR (dynamic_cast<zek::Number*> (output.getComponent (0))->getValueAsDouble(), 75.0, 1e-6);
    EXPECT_NEAR (dynamic_cast<zek::Number*> (output.getComponent (1))->getValueAsDouble(), 17.5, 1e-6);
    EXPECT_NEAR (dynamic_cast<zek::Number*> (output.getComponent (2))->getValueAsDouble(), 2.0, 1e-6);
}

TEST_F (KeyframeInterpolatorTest, ComponentWritesAreOneSilentUpdateThatEulerAnglesStillSee)
{
    // Only z turns, so the rotation vector is (0, 0, z) and its z component can be compared with
    // the angle itself. Halfway both are 0.5; a vector that was not brought up to date would still
    // hold the value from before the interpolation.
    EulerAngles v0 (0.0, 0.0, 0.0), v1 (0.0, 0.0, 1.0), output;
    auto linear = makeInterpolator ("LinearKeyframeInterpolator");

    linear->interpolate (nullptr, v0, v1, nullptr, 1.0, nullptr, 0.5, output);
    EXPECT_DOUBLE_EQ (output.z.getValue(), 0.5);
    EXPECT_FALSE (output.isInSilentUpdate());

    // The rotation vector follows the angles although the writes were silent.
    EXPECT_NEAR (output.axisAngle.getZ() != nullptr ? dynamic_cast<const zek::Number*> (output.axisAngle.getZ())->getValueAsDouble() : 0.0,
                 0.5, 1e-6);

    // Each component write happens inside the silent update, which ends with the interpolation.
    zek::Real from (0.0), to (10.0);
    KeyframeInterpolatorWatchedReal watched;
    linear->interpolate (nullptr, from, to, nullptr, 1.0, nullptr, 0.25, watched);
    // The vector has exactly one entry, so the real was written once, and that one write came
    // inside the silent update. A second notification after the update would add an entry and
    // fail.
    EXPECT_EQ (watched.changesInSilentUpdate, std::vector<bool> { true });
    EXPECT_FALSE (watched.isInSilentUpdate());
    EXPECT_DOUBLE_EQ (watched.getValue(), 2.5);

    // An output already being loaded keeps its flag.
    zek::Real real0 (0.0), real1 (10.0), realOutput;
    realOutput.setFlag (zek::Object::loading);
    linear->interpolate (nullptr, real0, real1, nullptr, 1.0, nullptr, 0.5, realOutput);
    EXPECT_TRUE (realOutput.hasFlag (zek::Object::loading));
    EXPECT_DOUBLE_EQ (realOutput.getValue(), 5.0);
}

TEST_F (KeyframeInterpolatorTest, MultiPointKeysMovePointByPointOrStepWhenTheirSizesDiffer)
{
    // Returned as a plain object because interpolate() takes its values that way; the cast to the
    // vector type is needed only for filling it.
    const auto makePoints = [] (std::initializer_list<double> values)
    {
        auto vector = std::unique_ptr<zek::Object> (zek::findClass ("OwnedVector(Real)")->createObject());
        auto* points = dynamic_cast<zek::ObjectOwnedVector*> (vector.get());

        for (double v : values)
            points->append (new zek::Real (v), false);

        return vector;
    };

    // The cast is to a reference, so an object that is not such a vector throws std::bad_cast
    // instead of giving a null pointer.
    const auto valuesOf = [] (const zek::Object& vector)
    {
        std::vector<double> values;

        for (auto* element : dynamic_cast<const zek::ObjectOwnedVector&> (vector).getElements())
            values.push_back (dynamic_cast<zek::Real*> (element)->getValue());

        return values;
    };

    auto linear = makeInterpolator ("LinearKeyframeInterpolator");
    auto smooth = makeInterpolator ("SmoothKeyframeInterpolator");
    auto four = makePoints ({ 0.0, 10.0, 20.0, 30.0 });
    auto otherFour = makePoints ({ 100.0, 110.0, 120.0, 130.0 });
    auto five = makePoints ({ 1.0, 2.0, 3.0, 4.0, 5.0 });
    // Starts empty on purpose: the interpolation has to bring the output to the right number of
    // points itself. The same object is then used for the later checks, so it must also grow from
    // four points to five.
    auto output = makePoints ({});

    // Same sizes: each point moves, and the output takes their number.
    linear->interpolate (nullptr, *four, *otherFour, nullptr, 1.0, nullptr, 0.5, *output);
    EXPECT_EQ (valuesOf (*output), (std::vector<double> { 50.0, 60.0, 70.0, 80.0 }));

    // Four points then five: the segment steps.
    linear->interpolate (nullptr, *four, *five, nullptr, 1.0, nullptr, 0.999, *output);
    // At 0.999 the first key's four points are returned unchanged, and at 1.0 the five of the
    // second. Mixing a part of them would give a shape that belongs to neither key.
    EXPECT_EQ (valuesOf (*output), valuesOf (*four));
    linear->interpolate (nullptr, *four, *five, nullptr, 1.0, nullptr, 1.0, *output);
    EXPECT_EQ (valuesOf (*output), valuesOf (*five));

    // Neighbours of another size count as none: the smooth curve is then the line.
    smooth->interpolate (five.get(), *four, *otherFour, nullptr, 1.0, five.get(), 0.25, *output);
    // Each point moves by 100, so a quarter adds 25 to 0, 10, 20 and 30. The five-point vector
    // stands on both sides, so both neighbours are dropped.
    EXPECT_EQ (valuesOf (*output), (std::vector<double> { 25.0, 35.0, 45.0, 55.0 }));

    // Neighbours of the same size bend it.
    auto flatBefore = makePoints ({ 0.0, 10.0, 20.0, 30.0 });
    auto flatAfter = makePoints ({ 100.0, 110.0, 120.0, 130.0 });
    smooth->interpolate (flatBefore.get(), *four, *otherFour, nullptr, 1.0, flatAfter.get(), 0.25, *output);
    // For the first point this is the known case with neighbours 0 and 100 around 0 and 100. The
    // other points are the same curve shifted by 10, 20 and 30.
    EXPECT_NEAR (valuesOf (*output)[0], 20.3125, keyframeInterpolatorTolerance);
}

//==============================================================================
TEST_F (KeyframeInterpolatorTest, ComponentInterpolatorsSplitABezierSlope)
{
    auto interpolator = makeInterpolator ("BezierKeyframeInterpolator(Vector3d(Real))");
    auto* bezier = dynamic_cast<BezierKeyframeInterpolator*> (interpolator.get());
    ASSERT_NE (bezier, nullptr);
    bezier->timeProportion.setValue (0.2);

    // Gives the slopes 10, 20 and 30, so asking for component 1 has to return 20; another number
    // would mean the wrong index was taken.
    for (int i = 0; i < 3; ++i)
        dynamic_cast<zek::Number*> (bezier->slope->getComponent (i))->setValueFromDouble (10.0 * (i + 1));

    std::unique_ptr<KeyframeInterpolator> component (bezier->getComponentInterpolator (1, zek::findClass ("Real")));
    auto* componentBezier = dynamic_cast<BezierKeyframeInterpolator*> (component.get());
    ASSERT_NE (componentBezier, nullptr);
    EXPECT_EQ (componentBezier->getClass(), zek::findClass ("BezierKeyframeInterpolator(Real)"));
    EXPECT_EQ (componentBezier->getParent(), nullptr);
    // The time proportion is not split by component: the component's interpolator gets the same
    // 0.2, and only the slope is narrowed to one number.
    EXPECT_DOUBLE_EQ (componentBezier->timeProportion.getValue(), 0.2);
    ASSERT_NE (dynamic_cast<zek::Real*> (componentBezier->slope.get()), nullptr);
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Real*> (componentBezier->slope.get())->getValue(), 20.0);

    // Other kinds give a copy of themselves.
    auto ease = makeEase ("KeyframeInterpolatorCubeEase");
    std::unique_ptr<KeyframeInterpolator> easeComponent (ease->getComponentInterpolator (2, zek::findClass ("Real")));
    auto* copiedEase = dynamic_cast<EaseKeyframeInterpolator*> (easeComponent.get());
    ASSERT_NE (copiedEase, nullptr);
    // The result is owned by the pointer above, so it has to be a separate object; if the ease
    // returned itself, it would be destroyed twice.
    EXPECT_NE (copiedEase, ease.get());
    EXPECT_EQ (copiedEase->getParent(), nullptr);
    EXPECT_EQ (copiedEase->function.getClass(), zek::findClass ("KeyframeInterpolatorCubeEase"));
}

//==============================================================================
// Through keyframes: the function hands each segment to the leaving keyframe's output interpolator.

namespace
{
    /** A keyframe function of reals with keys (position, value) and the interpolators given per key. */
    struct KeyframeInterpolatorTestKeys
    {
        std::unique_ptr<KeyframeFunction> function;

        KeyframeInterpolatorTestKeys (std::initializer_list<std::pair<double, double>> keys)
        {
            auto* realClass = zek::findClass ("Real");
            function = std::make_unique<KeyframeFunction> (realClass, realClass);

            for (auto& key : keys)
                function->addKeyAt (key.first, zek::Real (key.second), false, true);

            // Sorting comes after the last key has been added. The index passed to key() and
            // setInterpolators() refers to this sorted order, so the keys may be listed in any
            // order by the test.
            function->ensureSorted();
        }

        // The index counts from 0 in order of position and must name an existing key: with keys at
        // -10, 0, 10 and 20, index 1 is the key at 0.
        Keyframe& key (int sortedIndex)
        {
            auto* keyframe = function->getSortedKey (sortedIndex);
            EXPECT_NE (keyframe, nullptr);
            return *keyframe;
        }

        /** Gives the key new interpolators of these classes without linking them (either may be empty
            to keep what is there). */
        void setInterpolators (int sortedIndex, const juce::String& input, const juce::String& output)
        {
            auto& keyframe = key (sortedIndex);
            // The link is switched off before either side is set, so that the key can have one
            // kind of interpolator on its input side and another on its output side.
            keyframe.linkInterpolators.setValue (false);

            if (input.isNotEmpty())
                keyframe.inputInterpolator.set (make (input), true);

            if (output.isNotEmpty())
                keyframe.outputInterpolator.set (make (output), true);
        }

        static KeyframeInterpolator* make (const juce::String& classExpression)
        {
            auto* cls = zek::findClass (classExpression);
            // An unknown class gives a null object here, and the cast of null stays null, so the
            // expectation below reports the class expression. On success the raw pointer is passed
            // straight to the key's holder.
            auto* interpolator = dynamic_cast<KeyframeInterpolator*> (cls != nullptr ? cls->createObject() : nullptr);
            EXPECT_NE (interpolator, nullptr) << classExpression;
            return interpolator;
        }

        double at (double input)
        {
            // As with the direct calls, the output starts at a value that no case expects, so a
            // function that reports success without writing is caught.
            zek::Real output (-12345.0);
            EXPECT_TRUE (function->computeValue (input, output));
            return output.getValue();
        }
    };
}

TEST_F (KeyframeInterpolatorTest, KeyframeFunctionsInterpolateByTheirKeysInterpolators)
{
    // The closing input names either an interpolator class or an easing shape; the loop tells them
    // apart by the start of the name.
    struct FunctionCase
    {
        const char* what;
        const char* openingOutput;
        const char* closingInput;
        double input, expected;
    };

    // An input of 2.5 lies a quarter of the way from the key at 0 to the key at 10, so t is 0.25.
    // There p = 0.0625 and q = 0.578125, and the blend is 0.515625 * 0.25 + 0.0625 = 0.19140625,
    // which makes 19.140625 of 100.
    const double p = KeyframeInterpolatorSquareEase::in (0.25), q = KeyframeInterpolatorCubeEase::out (0.25);

    // Keys 0 (0) and 10 (100), between the neighbours -10 (-100) and 20 (200). An ease opening side
    // eases with the square shape, an ease closing side with the shape the case names.
    const FunctionCase cases[] =
    {
        { "step holds until the next key", "StepKeyframeInterpolator", "LinearKeyframeInterpolator", 9.99, 0.0 },
        { "step reaches the next key", "StepKeyframeInterpolator", "LinearKeyframeInterpolator", 10.0, 100.0 },
        { "linear at a quarter", "LinearKeyframeInterpolator", "LinearKeyframeInterpolator", 2.5, 25.0 },
        { "smooth with evenly spaced neighbours", "SmoothKeyframeInterpolator", "SmoothKeyframeInterpolator", 3.0, 30.0 },
        { "ease with the same shape on both sides", "EaseKeyframeInterpolator", "KeyframeInterpolatorSquareEase", 2.5,
          100.0 * KeyframeInterpolatorSquareEase::inOut (0.25) },
        { "ease with different shapes", "EaseKeyframeInterpolator", "KeyframeInterpolatorCubeEase", 2.5, 100.0 * ((q - p) * 0.25 + p) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KeyframeInterpolatorTestKeys keys { { -10.0, -100.0 }, { 0.0, 0.0 }, { 10.0, 100.0 }, { 20.0, 200.0 } };
        const juce::String closing (c.closingInput);
        // Works because the test shapes' names begin with this text while the interpolators used
        // in the table begin with their kind. A new case has to keep to that.
        const bool closingEases = closing.startsWith ("KeyframeInterpolator");
        // Sorted index 1 is the key at 0 and index 2 the key at 10. Only the two sides facing the
        // segment are replaced; the outer sides keep what they had.
        keys.setInterpolators (1, {}, c.openingOutput);
        keys.setInterpolators (2, closingEases ? "EaseKeyframeInterpolator" : c.closingInput, {});

        // The class is named after the interpolator has been placed in the key, so it is set on
        // the object that the function will use. For the other kinds the cast gives null and
        // nothing is done.
        if (auto* ease = dynamic_cast<EaseKeyframeInterpolator*> (keys.key (1).outputInterpolator.get()))
            ease->function.setClass (zek::findClass ("KeyframeInterpolatorSquareEase"), zek::Notify::yes);

        if (auto* ease = dynamic_cast<EaseKeyframeInterpolator*> (keys.key (2).inputInterpolator.get()))
            ease->function.setClass (zek::findClass (closing), zek::Notify::yes);

        EXPECT_NEAR (keys.at (c.input), c.expected, 1e-9);
    }
}

TEST_F (KeyframeInterpolatorTest, KeyframeFunctionsStepBetweenShapesOfUnlikePointCounts)
{
    auto* pointsClass = zek::findClass ("OwnedVector(Real)");
    ASSERT_NE (pointsClass, nullptr);
    KeyframeFunction function (zek::findClass ("Real"), pointsClass);

    // Fills the vector with count consecutive numbers from first on, so the first point alone
    // tells which key, or which place between two keys, an output comes from.
    const auto makePoints = [pointsClass] (int count, double first)
    {
        std::unique_ptr<zek::Object> vector (pointsClass->createObject());
        auto* points = dynamic_cast<zek::ObjectOwnedVector*> (vector.get());

        for (int i = 0; i < count; ++i)
            points->append (new zek::Real (first + i), false);

        return vector;
    };

    // Returns the number of points along with the first value, because a step between keys of
    // different sizes shows in both.
    const auto firstPointAt = [&] (double input)
    {
        auto output = makePoints (0, 0.0);
        EXPECT_TRUE (function.computeValue (input, *output));
        auto* points = dynamic_cast<zek::ObjectOwnedVector*> (output.get());
        return std::make_pair (points->getNumElements(), dynamic_cast<zek::Real*> (points->getElement (0))->getValue());
    };

    function.addKeyAt (0.0, *makePoints (4, 0.0), false, true);
    function.addKeyAt (1.0, *makePoints (5, 100.0), false, true);
    auto* third = function.addKeyAt (2.0, *makePoints (5, 200.0), false, true);
    ASSERT_NE (third, nullptr);

    // Points of vector keys move smoothly by default; four points then five step.
    function.ensureSorted();
    EXPECT_NE (dynamic_cast<SmoothKeyframeInterpolator*> (function.getSortedKey (0)->outputInterpolator.get()), nullptr);
    // Just before the key at 1 the output is still the whole first key: four points starting at 0,
    // although the interpolator is a smooth one.
    EXPECT_EQ (firstPointAt (0.999), std::make_pair (4, 0.0));

    // Five points then five move.
    const auto between = firstPointAt (1.5);
    // This segment has a neighbour of four points before it and still moves, so only its own two
    // keys decide whether it steps. Bounds are enough here; the exact curve is checked in the
    // direct tests.
    EXPECT_EQ (between.first, 5);
    EXPECT_GT (between.second, 100.0);
    EXPECT_LT (between.second, 200.0);
}

TEST_F (KeyframeInterpolatorTest, KeyframeFunctionsGiveBezierSidesTheirTangentsAndDurations)
{
    // Both sides Bezier at 1/3 with the straight slope (100 - 0) / 10: the line.
    KeyframeInterpolatorTestKeys straight { { 0.0, 0.0 }, { 10.0, 100.0 } };
    // A segment is shaped by the output side of its first key and the input side of its second, so
    // those two are the ones made Bezier.
    straight.setInterpolators (0, {}, "BezierKeyframeInterpolator(Real)");
    straight.setInterpolators (1, "BezierKeyframeInterpolator(Real)", {});

    for (auto* interpolator : { straight.key (0).outputInterpolator.get(), straight.key (1).inputInterpolator.get() })
    {
        auto* bezier = dynamic_cast<BezierKeyframeInterpolator*> (interpolator);
        ASSERT_NE (bezier, nullptr);
        // One third replaces the default of 0.333, since the check below expects the exact line.
        bezier->timeProportion.setValue (1.0 / 3.0);
        dynamic_cast<zek::Real*> (bezier->slope.get())->setValue (10.0);
    }

    for (double input : { 1.0, 2.5, 5.0, 9.0 })
        EXPECT_NEAR (straight.at (input), 10.0 * input, 1e-6) << input;

    // Assigning any interpolator sets the slope toward the neighbour: the output side of the key at
    // 0 (0) heads for the key at 2 (10), and the input side of the key at 2 comes from the key at 0.
    KeyframeInterpolatorTestKeys keys { { 0.0, 0.0 }, { 2.0, 10.0 } };
    // Both sides of both keys become Bezier, so the table can also ask the outer sides, which have
    // no key to head for. The new slopes start at 0.
    keys.setInterpolators (0, "BezierKeyframeInterpolator(Real)", "BezierKeyframeInterpolator(Real)");
    keys.setInterpolators (1, "BezierKeyframeInterpolator(Real)", "BezierKeyframeInterpolator(Real)");
    // The source of the assignments has no slope of its own, so a slope of 5 can only come from
    // the keys: (10 - 0) / (2 - 0).
    LinearKeyframeInterpolator linear;

    struct SlopeCase
    {
        const char* what;
        KeyframeInterpolator* side;
        double expected;
    };

    const SlopeCase slopeCases[] =
    {
        { "output of the first key", keys.key (0).outputInterpolator.get(), 5.0 },
        { "input of the second key", keys.key (1).inputInterpolator.get(), 5.0 },
        // Without a neighbour on its side the slope stays as it was.
        { "input of the first key", keys.key (0).inputInterpolator.get(), 0.0 },
        { "output of the last key", keys.key (1).outputInterpolator.get(), 0.0 },
    };

    for (auto& c : slopeCases)
    {
        SCOPED_TRACE (c.what);
        auto* bezier = dynamic_cast<BezierKeyframeInterpolator*> (c.side);
        ASSERT_NE (bezier, nullptr);
        // Success is expected for the outer sides as well: having no neighbour leaves the slope at
        // 0 but does not make the assignment fail.
        EXPECT_TRUE (bezier->assignFrom (linear));
        EXPECT_DOUBLE_EQ (dynamic_cast<zek::Real*> (bezier->slope.get())->getValue(), c.expected);
    }

    // Two keys at one position leave the slope alone.
    KeyframeInterpolatorTestKeys together { { 1.0, 0.0 }, { 1.0, 10.0 } };
    together.setInterpolators (0, {}, "BezierKeyframeInterpolator(Real)");
    // The distance in position is 0 here, so a slope of 10 / 0 would not be a usable number. The
    // assignment still succeeds and the slope keeps its 0.
    auto* sameSpot = dynamic_cast<BezierKeyframeInterpolator*> (together.key (0).outputInterpolator.get());
    ASSERT_NE (sameSpot, nullptr);
    EXPECT_TRUE (sameSpot->assignFrom (linear));
    EXPECT_DOUBLE_EQ (dynamic_cast<zek::Real*> (sameSpot->slope.get())->getValue(), 0.0);
}

} // namespace palvo
