/*
 * Checks the pixel point, size and rectangle values: their text form, class declarations, nested
 * saving and loading, and round trips through text and binary. Text reaches a load through a
 * parser that has to stay silent, so whatever a test finds in its own reports string comes from
 * the load step alone. The last two tests need no fixture and cover the conversion between the
 * nine justification elements and JUCE flag words in both directions.
 */
#include "StandardTestSupport.h"

#include "Zek/Standard/JustificationFlags.h"
#include "Zek/Standard/PixelRectangle.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <juce_graphics/juce_graphics.h>

namespace
{

using namespace zek;
using namespace zek::standardtest;

class StandardPixelGeometryTest : public StandardModelTest {};

// Uses EXPECT rather than ASSERT because the function returns a value: a parser report fails the
// running test, but the state is still handed back. The reports string is local, so parser
// messages do not mix with those of the load.
StatePtr parseWithoutReports (const juce::String& text)
{
    juce::String reports;
    ToStringExecutionContext context (reports);
    auto state = State::readFromText (context, text, "test");
    EXPECT_TRUE (reports.isEmpty()) << reports;
    return state;
}

// Only messages of the load itself reach the caller's string. A true result does not mean that
// nothing was reported: loading {depth=3} into a size returns true and still leaves a message.
bool load (Object& object, const juce::String& text, juce::String& reports)
{
    ToStringExecutionContext context (reports);
    return loadObjectFromState (object, context, parseWithoutReports (text), false);
}

//==============================================================================
TEST_F (StandardPixelGeometryTest, TextsListTheValues)
{
    EXPECT_EQ (PixelPoint().toString(), "0 0");
    EXPECT_EQ (PixelPoint (-5, 12).toString(), "-5 12");
    EXPECT_EQ (PixelSize().toString(), "0x0");
    EXPECT_EQ (PixelSize (1920, 1080).toString(), "1920x1080");
    EXPECT_EQ (PixelRectangle().toString(), "0 0 0 0");
    EXPECT_EQ (PixelRectangle (10, 20, 300, 200).toString(), "10 20 300 200");
    EXPECT_EQ (PixelRectangle (-1, -2, 3, 4).toString(), "-1 -2 3 4");

    PixelRectangle rectangle (1, 2, 3, 4);
    EXPECT_EQ (rectangle.position.x.getValue(), 1);
    EXPECT_EQ (rectangle.position.y.getValue(), 2);
    EXPECT_EQ (rectangle.size.width.getValue(), 3);
    EXPECT_EQ (rectangle.size.height.getValue(), 4);
    // The parent links run from the width through the size up to the rectangle.
    EXPECT_EQ (rectangle.size.getParent(), &rectangle);
    EXPECT_EQ (rectangle.size.width.getParent(), &rectangle.size);
}

TEST_F (StandardPixelGeometryTest, ClassesDeclareTheirVariablesAndNoComponents)
{
    struct Case { const char* name; std::vector<juce::String> variables; std::vector<juce::String> types; };
    const Case cases[] =
    {
        { "PixelPoint", { "x", "y" }, { "Integer", "Integer" } },
        { "PixelSize", { "width", "height" }, { "PositiveInteger", "PositiveInteger" } },
        { "PixelRectangle", { "position", "size" }, { "PixelPoint", "PixelSize" } },
    };

    for (auto& c : cases)
    {
        auto* cls = findClass (c.name);
        // Stops the test here, since the lines below dereference the class.
        ASSERT_NE (cls, nullptr) << c.name;
        EXPECT_FALSE (cls->isAbstract());
        ASSERT_NE (cls->getDeclaredBaseClass(), nullptr);
        EXPECT_EQ (cls->getDeclaredBaseClass()->getClassExpressionText(), "Object");

        // Names and types are gathered in declaration order, so the comparison fails on a changed
        // order as well as on a changed name.
        std::vector<juce::String> names, types;
        for (int i = 0; i < cls->getNumVariables(); ++i)
        {
            names.push_back (cls->getVariableDeclarationAt (i)->getName());
            types.push_back (cls->getVariableDeclarationAt (i)->getDeclaredClass()->getClassExpressionText());
        }

        EXPECT_EQ (names, c.variables) << c.name;
        EXPECT_EQ (types, c.types) << c.name;

        auto* instance = cls->createObject();
        ASSERT_NE (instance, nullptr);
        // Position and size count as variables, so even a rectangle has no components.
        EXPECT_EQ (instance->getNumComponents(), 0);
        EXPECT_EQ (instance->getClass(), cls);
        // No other owner holds the new instance, so the test destroys it by hand.
        instance->destroy();
    }
}

TEST_F (StandardPixelGeometryTest, ARectangleSavesItsPartsNested)
{
    const auto state = Object::exportState (PixelRectangle (10, 20, 300, 200), false, false);
    ASSERT_NE (state, nullptr);
    // The expected text is parsed and printed again, so both sides go through the same formatting
    // and the spacing of the literal does not matter.
    EXPECT_EQ (state->toString(), parseWithoutReports ("{position={x=10, y=20}, size={width=300, height=200}}")->toString());

    PixelRectangle loaded;
    juce::String reports;
    EXPECT_TRUE (load (loaded, "{position={x=-3, y=4}, size={width=5, height=6}}", reports)) << reports;
    EXPECT_TRUE (loaded.equals (PixelRectangle (-3, 4, 5, 6)));
    // Differs from the loaded value only in the height, 7 against 6, so the comparison has to
    // reach the last nested value to tell them apart.
    EXPECT_FALSE (loaded.equals (PixelRectangle (-3, 4, 5, 7)));
}

TEST_F (StandardPixelGeometryTest, ASizeWrappedInASizeEntryStillLoads)
{
    struct Case { const char* text; int width, height; };
    const Case cases[] =
    {
        { "{size={width=640, height=480}}", 640, 480 },
        { "{width=800, height=600}", 800, 600 },
        { "{size={width=1024}}", 1024, 7 },                  // what the entry lacks stays
        { "{size={size={width=2, height=3}}}", 2, 3 },       // wrapped twice
        { "{size={1280, 720}}", 1280, 720 },                 // by position inside the entry
    };

    for (auto& c : cases)
    {
        // Starts from 5 by 7 instead of zero, so a value that the text leaves out can be
        // recognised: {size={width=1024}} ends as 1024 by 7.
        PixelSize size (5, 7);
        juce::String reports;
        EXPECT_TRUE (load (size, c.text, reports)) << c.text << ": " << reports;
        EXPECT_TRUE (reports.isEmpty()) << c.text << ": " << reports;
        EXPECT_EQ (size.width.getValue(), c.width) << c.text;
        EXPECT_EQ (size.height.getValue(), c.height) << c.text;
    }

    // Inside a rectangle the size entry is the rectangle's own variable, loaded as usual.
    PixelRectangle rectangle;
    juce::String reports;
    // The outer size names the rectangle's variable and the inner one is the extra wrapping that
    // PixelSize accepts. The position is not mentioned and stays at 0 0.
    EXPECT_TRUE (load (rectangle, "{size={size={width=9, height=8}}}", reports)) << reports;
    EXPECT_EQ (rectangle.toString(), "0 0 9 8");

    // Another unknown name is still reported as such.
    PixelSize size;
    // Cleared so that the message searched for below can only come from the next load.
    reports = {};
    EXPECT_TRUE (load (size, "{depth=3}", reports));
    EXPECT_TRUE (reports.contains ("Unknown variable depth in PixelSize")) << reports;
}

TEST_F (StandardPixelGeometryTest, EveryPixelValueRoundTripsThroughTextAndBinary)
{
    // 2147483647 is the largest 32-bit signed value, so y is tested at its upper limit and x with
    // a negative number.
    expectRoundTrips (PixelPoint (-7, 2147483647), [] { return std::make_unique<PixelPoint>(); });
    // The default point is paired with a factory that gives 1 1, so the new object does not
    // already equal the expected value. The default rectangle below is treated the same way.
    expectRoundTrips (PixelPoint(), [] { return std::make_unique<PixelPoint> (1, 1); });
    expectRoundTrips (PixelSize (1920, 1080), [] { return std::make_unique<PixelSize>(); });
    expectRoundTrips (PixelRectangle (10, 20, 300, 200), [] { return std::make_unique<PixelRectangle>(); });
    expectRoundTrips (PixelRectangle(), [] { return std::make_unique<PixelRectangle> (1, 2, 3, 4); });
}

//==============================================================================
TEST (StandardJustificationFlags, EachElementHasItsJuceFlagWord)
{
    struct Case { juce::int64 element; int flags; };
    const Case cases[] =
    {
        { Justification::middleCenter, juce::Justification::verticallyCentred | juce::Justification::horizontallyCentred },
        { Justification::middleLeft,   juce::Justification::verticallyCentred | juce::Justification::left },
        { Justification::middleRight,  juce::Justification::verticallyCentred | juce::Justification::right },
        { Justification::topCenter,    juce::Justification::top | juce::Justification::horizontallyCentred },
        { Justification::topLeft,      juce::Justification::top | juce::Justification::left },
        { Justification::topRight,     juce::Justification::top | juce::Justification::right },
        { Justification::bottomCenter, juce::Justification::bottom | juce::Justification::horizontallyCentred },
        { Justification::bottomLeft,   juce::Justification::bottom | juce::Justification::left },
        { Justification::bottomRight,  juce::Justification::bottom | juce::Justification::right },
    };

    // The JUCE words written out as numbers, in the order of the rows above. Vertically centred is
    // 32 and horizontally centred 4, giving 36; top 8 with left 1 gives 9; bottom 16 with right 2
    // gives 18.
    const int expectedWords[] = { 36, 33, 34, 12, 9, 10, 20, 17, 18 };

    for (int i = 0; i < 9; ++i)
    {
        // The row number has to equal the element's value, so the table also fixes the numbering
        // from middleCenter at 0 to bottomRight at 8.
        EXPECT_EQ (cases[i].element, i);
        EXPECT_EQ (cases[i].flags, expectedWords[i]);
        EXPECT_EQ (justificationToFlags (cases[i].element), cases[i].flags) << i;
        EXPECT_EQ (flagsToJustification (cases[i].flags), cases[i].element) << i;
    }
}

// A word has to equal one of the nine exactly. 36 | 1 is 37, centred and left at once, and matches
// none of them; 0 and -1 have no bits set or all bits set.
TEST (StandardJustificationFlags, UnknownFlagWordsGiveMiddleCenter)
{
    // Left alone has no vertical flag, so it matches no element.
    for (int flags : { 1, 0, 2, 4, 32, 36 | 1, 64, -1, 0x7fffffff })
        EXPECT_EQ (flagsToJustification (flags), (juce::int64) Justification::middleCenter) << flags;

    // Top 8 with horizontally centred 4 is 12, a valid word, which shows that the fallback is not
    // simply returned for everything.
    EXPECT_EQ (flagsToJustification (12), Justification::topCenter);
}

} // namespace
