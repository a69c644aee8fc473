/*
 * Checks the option objects on the processor, without drawing: how join and merge options take
 * over values from a shape's joiner options, which joiner variables can be edited, and what a new
 * object starts with. The fixture registers a concrete joiner class for the length of a test, so
 * instances can be constructed directly or created by name. Most tests walk a table of cases,
 * write the inputs into an options object and compare each stored value. Two small recorders
 * gather the dependencies an answer declares and the variables that signal a change.
 */
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Geometry/SdfJoinOptions.h"
#include "PalvoSDK/Graphics/Geometry/SdfJoinerOptions.h"
#include "PalvoSDK/Graphics/Geometry/SdfMergeOptions.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"

#include "Zek/Core/View.h"

#include <cmath>
#include <limits>
#include <set>

namespace palvo
{
namespace
{

/** The shapes' joiner options stand-in: a concrete class of the abstract options. */
class SdfOptionsTestJoiner : public SdfJoinerOptions {};

// Names the abstract options as its base and declares no variables of its own, so a created
// instance takes the defaults declared there.
class SdfOptionsTestJoinerClass : public zek::CppClassOf<SdfOptionsTestJoiner, SdfOptionsTestJoinerClass>
{ public: SdfOptionsTestJoinerClass() : CppClassOf ({ "SdfJoinerOptions", false }) {} };

/** Collects the variables an editability answer depends on. */
class SdfOptionsDependencies : public zek::VariableDependenciesDeclarator
{
public:
    // Holds addresses only, without owning the variables. Being a set, it counts a dependency
    // declared twice once.
    std::set<zek::Object*> declared;
    void declareDependency (zek::Object& variable) override     { declared.insert (&variable); }
};

/** The variables of the observed options that signalled a change. */
class SdfOptionsChangeSpy : public zek::View
{
public:
    // Like the dependencies, plain addresses to compare with those of the members of the observed
    // object.
    std::set<zek::Object*> changed;
    // Keeps the variable that changed, not the object the spy is attached to, which comes first.
    void objectChanged (zek::Object&, zek::Object& changedObject) override  { changed.insert (&changedObject); }
};

class PalvoSDKSdfOptionsTest : public test::SdkObjectModelTest
{
protected:
    void SetUp() override
    {
        // The registration lasts as long as this object, so create() can find the test class by
        // name until TearDown.
        classes = std::make_unique<enginetest::ScopedTestClasses> ("SdfOptionsTests", std::vector<zek::LibraryRegistration>
        {
            zek::registerClass<SdfOptionsTestJoinerClass> ("SdfOptionsTestJoiner"),
        });
    }

    void TearDown() override    { classes.reset(); }

    // Writes the four variables together, so a test doesn't depend on what the constructor left in
    // any of them.
    static void setJoiner (SdfOptionsTestJoiner& joiner, bool enabled, juce::int64 shape, double exponent, int count)
    {
        joiner.enabled.setValue (enabled);
        joiner.shape.setValue (shape);
        joiner.exponent.setValue (exponent);
        joiner.count.setValue (count);
    }

    std::unique_ptr<enginetest::ScopedTestClasses> classes;
};

//==============================================================================
TEST_F (PalvoSDKSdfOptionsTest, JoinOptionsTakeTheProfileAndRadiusOnlyFromEnabledOptionsAndExponentAndCountFromAnyGiven)
{
    // The options and the radius are the inputs; the four members after them are what the join
    // must hold afterwards.
    struct Case
    {
        const char* name;
        const SdfJoinerOptions* options;
        double radius;
        juce::int64 joiner;
        double joinerRadius, joinerExponent;
        int joinerCount;
    };

    // The disabled joiner has an exponent and a count that differ from the 2 and 5 expected
    // without options, so the table shows that both are read even when the profile and radius are
    // not.
    SdfOptionsTestJoiner disabledChamfer, enabledStairs;
    setJoiner (disabledChamfer, false, SdfJoiner::chamfer, 4.0, 3);
    setJoiner (enabledStairs, true, SdfJoiner::stairs, 7.5, 9);
    // The rows point to the two joiners above. With no options the join falls back to a fillet of
    // radius 0, exponent 2 and count 5; with the switch off only the profile and radius do.
    const Case cases[] =
    {
        { "no options",                             nullptr,          0.5,  SdfJoiner::fillet,  0.0, 2.0, 5 },
        { "disabled chamfer, exponent 4",           &disabledChamfer, 0.5,  SdfJoiner::fillet,  0.0, 4.0, 3 },
        { "enabled stairs",                         &enabledStairs,   0.5,  SdfJoiner::stairs,  0.5, 7.5, 9 },
        { "a negative radius is stored as 0",       &enabledStairs,   -2.0, SdfJoiner::stairs,  0.0, 7.5, 9 },
        { "a radius that is no number becomes 0",   &enabledStairs,   std::numeric_limits<double>::quiet_NaN(), SdfJoiner::stairs, 0.0, 7.5, 9 },
        { "an infinite radius becomes 0",           &enabledStairs,   std::numeric_limits<double>::infinity(), SdfJoiner::stairs, 0.0, 7.5, 9 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SdfJoinOptions join;
        // Starts from values that no row expects, so a variable that setFromJoiner left untouched
        // would fail the comparison.
        join.joiner.setValue (SdfJoiner::columns);
        join.joinerRadius.setValue (9.0);
        join.joinerExponent.setValue (9.0);
        join.joinerCount.setValue (99);

        join.setFromJoiner (c.options, c.radius);
        EXPECT_EQ (join.joiner.getValue(), c.joiner);
        EXPECT_EQ (join.joinerRadius.getValue(), c.joinerRadius);
        EXPECT_EQ (join.joinerExponent.getValue(), c.joinerExponent);
        EXPECT_EQ (join.joinerCount.getValue(), c.joinerCount);
    }

    // Each variable that changes signals it.
    SdfJoinOptions join;
    SdfOptionsChangeSpy spy;
    // Attached once the join is built, so only changes made by the call below are gathered.
    spy.attach (join);
    join.setFromJoiner (&enabledStairs, 0.5);
    // The sets must be equal, so a variable that stays silent fails the test and so does an
    // unexpected one.
    EXPECT_EQ (spy.changed, (std::set<zek::Object*> { &join.joiner, &join.joinerRadius, &join.joinerExponent, &join.joinerCount }));
}

TEST_F (PalvoSDKSdfOptionsTest, MergeOptionsKeepTheMergerClampTheOpacityAndFillTheJoin)
{
    // Its exponent 3 and count 4 differ from the 2 and 5 of a new merge object, so finding them
    // below proves they were copied.
    SdfOptionsTestJoiner enabledSmooth;
    setJoiner (enabledSmooth, true, SdfJoiner::smoothPolynomial, 3.0, 4);

    // The opacity goes in and stored is what must come out: limited to 0 to 1, so 1.5 becomes 1.0,
    // with 0 for a value that is no number.
    struct Case { const char* name; double opacity; double stored; };
    const Case cases[] =
    {
        { "inside",          0.25, 0.25 },
        { "above 1",         1.5,  1.0 },
        { "below 0",         -0.5, 0.0 },
        { "not a number",    std::numeric_limits<double>::quiet_NaN(), 0.0 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SdfMergeOptions merge;
        // The other arguments are the same in each row, so a bad opacity must not disturb the
        // merger or the join.
        merge.set (SdfMerger::intersect, c.opacity, &enabledSmooth, 0.75);
        EXPECT_EQ (merge.merger.getValue(), SdfMerger::intersect);
        EXPECT_EQ (merge.mergeOpacity.getValue(), c.stored);
        EXPECT_EQ (merge.joiner.getValue(), SdfJoiner::smoothPolynomial);
        EXPECT_EQ (merge.joinerRadius.getValue(), 0.75);
        EXPECT_EQ (merge.joinerExponent.getValue(), 3.0);
        EXPECT_EQ (merge.joinerCount.getValue(), 4);
    }

    // A new one merges nothing in: pass-through at opacity 0, a hard fillet of radius 0.
    SdfMergeOptions fresh;
    EXPECT_EQ (fresh.merger.getValue(), SdfMerger::passThrough);
    EXPECT_EQ (fresh.mergeOpacity.getValue(), 0.0);
    EXPECT_EQ (fresh.joiner.getValue(), SdfJoiner::fillet);
    EXPECT_EQ (fresh.joinerRadius.getValue(), 0.0);
    EXPECT_EQ (fresh.joinerExponent.getValue(), 2.0);
    EXPECT_EQ (fresh.joinerCount.getValue(), 5);
}

TEST_F (PalvoSDKSdfOptionsTest, ExponentAndCountAreEditableOnlyForTheProfilesThatUseThem)
{
    // One joiner serves all the rows, which works because each row sets both the switch and the
    // shape.
    SdfOptionsTestJoiner joiner;

    // The last two columns are the expected answers: exponent and count must be editable only with
    // the switch on and a fitting shape.
    struct Case { const char* name; bool enabled; juce::int64 shape; bool exponent, count; };
    const Case cases[] =
    {
        { "fillet",                     true,  SdfJoiner::fillet,            false, false },
        { "chamfer",                    true,  SdfJoiner::chamfer,           false, false },
        { "smooth polynomial",          true,  SdfJoiner::smoothPolynomial,  false, false },
        { "smooth exponential",         true,  SdfJoiner::smoothExponential, true,  false },
        { "columns",                    true,  SdfJoiner::columns,           false, true },
        { "stairs",                     true,  SdfJoiner::stairs,            false, true },
        { "disabled smooth exponential", false, SdfJoiner::smoothExponential, false, false },
        { "disabled stairs",            false, SdfJoiner::stairs,            false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        joiner.enabled.setValue (c.enabled);
        joiner.shape.setValue (c.shape);

        // A recorder for each question, new in each row, so the dependencies of one answer can't
        // hide a gap in another.
        SdfOptionsDependencies exponentDependencies, countDependencies, shapeDependencies;
        EXPECT_EQ (joiner.isVariableEditable (joiner.exponent, exponentDependencies), c.exponent);
        EXPECT_EQ (joiner.isVariableEditable (joiner.count, countDependencies), c.count);
        // The shape follows the switch alone, so the expected answer is the row's enabled value.
        EXPECT_EQ (joiner.isVariableEditable (joiner.shape, shapeDependencies), c.enabled);

        // Editors hear of the shape for the two that depend on it, and of the switch for all.
        EXPECT_TRUE (exponentDependencies.declared.count (&joiner.shape) == 1 && exponentDependencies.declared.count (&joiner.enabled) == 1);
        // Checked in the disabled rows too, so isVariableEditable must declare both dependencies
        // before it may return early on a switch that is off.
        EXPECT_TRUE (countDependencies.declared.count (&joiner.shape) == 1 && countDependencies.declared.count (&joiner.enabled) == 1);
        // An exact match: the shape depends on the switch and on nothing else.
        EXPECT_EQ (shapeDependencies.declared, (std::set<zek::Object*> { &joiner.enabled }));

        SdfOptionsDependencies enabledDependencies;
        // Holds in the rows where the switch is off as well; otherwise a disabled joiner could
        // never be turned on again in an editor.
        EXPECT_TRUE (joiner.isVariableEditable (joiner.enabled, enabledDependencies)) << "the switch itself stays editable";
    }
}

TEST_F (PalvoSDKSdfOptionsTest, ConstructedAndCreatedInstancesStartFromTheirOwnDefaults)
{
    // The constructor's count is 5, the declared default 2: created instances take the declared one.
    SdfOptionsTestJoiner constructed;
    EXPECT_FALSE (constructed.enabled.getValue());
    EXPECT_EQ (constructed.shape.getValue(), SdfJoiner::fillet);
    EXPECT_EQ (constructed.exponent.getValue(), 2.0);
    EXPECT_EQ (constructed.count.getValue(), 5);

    // The result owns the instance, and the typed pointer below is valid only while it lives.
    auto created = create ("SdfOptionsTestJoiner");
    auto* joiner = dynamic_cast<SdfOptionsTestJoiner*> (created.get());
    ASSERT_NE (joiner, nullptr);
    // The count is where the two ways of making an instance part: 2 here against 5 above, while
    // the exponent is 2 in both.
    EXPECT_EQ (joiner->count.getValue(), 2);
    EXPECT_EQ (joiner->exponent.getValue(), 2.0);
    EXPECT_EQ (create ("SdfJoinerOptions"), nullptr) << "abstract";

    // The exponent's range is declared for editors.
    auto* joinerClass = SdfJoinerOptions::getStaticClass();
    auto* declaration = joinerClass->getVariableDeclaration ("exponent");
    ASSERT_NE (declaration, nullptr);
    // The 0.0 passed last is neither of the expected limits, so it can't be mistaken for a
    // declared one.
    EXPECT_EQ (joinerClass->getRealAttribute (declaration, "minimum", 0.0), 0.1);
    EXPECT_EQ (joinerClass->getRealAttribute (declaration, "maximum", 0.0), 10.0);

    auto merge = create ("SdfMergeOptions");
    auto* options = dynamic_cast<SdfMergeOptions*> (merge.get());
    ASSERT_NE (options, nullptr);
    EXPECT_EQ (options->joinerExponent.getValue(), 2.0);
    // Unlike the joiner options, merge options created by name have the same count of 5 as
    // constructed ones.
    EXPECT_EQ (options->joinerCount.getValue(), 5);
    EXPECT_EQ (options->mergeOpacity.getValue(), 0.0);
}

} // namespace
} // namespace palvo
