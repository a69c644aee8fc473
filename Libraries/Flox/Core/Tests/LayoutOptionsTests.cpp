/*
 * Tests the model side of layout: four enumeration classes and LayoutOptions, whose variables
 * react to one another when edited. Objects are made in C++ or by their class, changed through
 * setValue, and read back directly or as State text. Passing Notify::no keeps linked margins and
 * opposing limits from reacting, so the editing tests set up starting values silently and then
 * make a notifying change. The loading tests parse text into a State, load it into an object and
 * compare whole objects with equals, which covers older descriptions as well as saved ones.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"

#include "Flox/Core/Alignment.h"
#include "Flox/Core/Direction.h"
#include "Flox/Core/LayoutOptions.h"
#include "Flox/Core/SizeDependency.h"
#include "Flox/Core/UICoordinatesUnit.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/State.h"

namespace flox::test
{
namespace
{

using FloxLayoutOptionsTest = FloxModelTest;

// Uses its own context, so a syntax error in a test's text shows up as a test failure and is not
// mixed with the importer's reports.
zek::StatePtr parseState (const juce::String& text)
{
    zek::ToStringExecutionContext context;
    auto state = zek::State::readFromText (context, text, "test");
    // EXPECT is needed because the ASSERT macros return without a value and so do not compile in a
    // function that returns one. The caller therefore gets the null pointer after a failed parse.
    EXPECT_NE (state, nullptr) << text << ": " << context.getText();
    return state;
}

/** Loads a State text into object; the importer's reports go to reports. */
bool loadText (zek::Object& object, const juce::String& text, juce::String& reports)
{
    zek::ToStringExecutionContext context (reports);
    return zek::loadObjectFromState (object, context, parseState (text), false);
}

juce::String stateText (const zek::Object& object)
{
    return zek::StateObjectExporter::objectToState (object, 0, false)->toText();
}

// Returns the stored number whether or not the option is enabled, so a disabled limit reads 0 and
// not -1. The -1 stands for an option without a value object and matches none of the expected
// limits.
double limitValue (const zek::Option<zek::PositiveReal>& option)
{
    auto* value = option.getTypedValue();
    return value != nullptr ? value->getValue() : -1.0;
}

// Neither change notifies, so the opposing limit does not react. Tests rely on this to build
// crossed limits, which a notifying edit would correct.
void setLimitSilently (zek::Option<zek::PositiveReal>& option, double value)
{
    option.enabled.setValue (true, zek::Notify::no);
    option.getTypedValue()->setValue (value, zek::Notify::no);
}

/** Destroys an object made by its class when the test ends. */
struct Made
{
    // Takes a reference of its own and accepts null, so the result of createObject can be passed
    // in before it has been checked.
    explicit Made (zek::Object* o) : object (o)     { if (object != nullptr) object->addReference(); }
    // Runs as well when a failed ASSERT leaves the test early, so the object is released on that
    // path too.
    ~Made()                                         { if (object != nullptr) object->releaseReference(); }
    // A copy would release the same reference a second time without having added one.
    Made (const Made&) = delete;
    Made& operator= (const Made&) = delete;
    zek::Object* object;
};

//==============================================================================
TEST_F (FloxLayoutOptionsTest, EnumerationsHaveTheirElementsAndAreCreatedAsTheFirst)
{
    // The order of the elements is part of the expectation, since the position of a name must
    // equal its numeric value.
    struct Row { const char* className; zek::EnumerationClass* cls; std::vector<const char*> elements; };

    const Row rows[] =
    {
        { "Alignment",         AlignmentClass::getInstance(),         { "stretch", "origin", "center", "end" } },
        { "Direction",         DirectionClass::getInstance(),         { "top", "right", "bottom", "left" } },
        { "SizeDependency",    SizeDependencyClass::getInstance(),    { "noSizeDependency", "widthDependsOnHeight", "heightDependsOnWidth" } },
        { "UICoordinatesUnit", UICoordinatesUnitClass::getInstance(), { "pixels", "percent" } },
    };

    for (auto& row : rows)
    {
        ASSERT_NE (row.cls, nullptr) << row.className;
        // Looking a class up by name must give the very object that getInstance returns, because
        // classes are compared by pointer here.
        ASSERT_EQ (zek::findClass (row.className), row.cls) << row.className;
        EXPECT_FALSE (row.cls->isAbstract());
        EXPECT_EQ (row.cls->getDeclaredBaseClass(), zek::findClass ("Enumeration")) << row.className;
        // Has to be an ASSERT: the loop below uses the class's element count to index the row's
        // own list.
        ASSERT_EQ (row.cls->getNumElements(), (int) row.elements.size()) << row.className;

        for (int i = 0; i < row.cls->getNumElements(); ++i)
        {
            const auto& element = row.cls->getElement (i);
            EXPECT_EQ (element.name, juce::String (row.elements[(size_t) i])) << row.className;
            // Values count up from 0 without gaps, so in Alignment the name end at index 3 must
            // have the value 3.
            EXPECT_EQ (element.value, i) << row.className;
            EXPECT_TRUE (element.alternativeName.isEmpty()) << row.className;
            EXPECT_TRUE (element.labels.empty()) << row.className;
        }

        // Creation through the class must give the element with value 0, which is why the order of
        // the elements also decides the starting value.
        Made made (row.cls->createObject());
        auto* value = dynamic_cast<zek::Enumeration*> (made.object);
        ASSERT_NE (value, nullptr) << row.className;
        EXPECT_EQ (value->getValue(), 0) << row.className;
        EXPECT_EQ (value->getClass(), row.cls) << row.className;
        EXPECT_EQ (value->toString(), juce::String (row.elements[0])) << row.className;
    }

    // The compiled values carry their class and store the element name.
    Alignment alignment (Alignment::end);
    EXPECT_EQ (alignment.getClass(), AlignmentClass::getInstance());
    // The stored form is the name and not the number 3, so saved text does not depend on the
    // numeric values.
    EXPECT_EQ (zek::StateObjectExporter::objectToState (alignment, 0, false)->getString(), "end");

    juce::String reports;
    SizeDependency dependency;
    // The inner quotes belong to the State text: an enumeration is written as a string value.
    EXPECT_TRUE (loadText (dependency, "\"heightDependsOnWidth\"", reports)) << reports;
    EXPECT_EQ (dependency.getValue(), SizeDependency::heightDependsOnWidth);
}

TEST_F (FloxLayoutOptionsTest, DeclaresItsVariablesInOrderWithTheirTypesAndDefaults)
{
    auto* cls = zek::findClass ("LayoutOptions");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls, LayoutOptionsClass::getInstance());
    EXPECT_FALSE (cls->isAbstract());
    EXPECT_EQ (cls->getDeclaredBaseClass(), zek::findClass ("Object"));

    // A null defaultText means that the declaration must carry no default attribute. That is a
    // stricter check than comparing with an empty or zero default.
    struct Row { const char* name; const char* type; const char* defaultText; };

    const Row rows[] =
    {
        { "marginsUnit",               "UICoordinatesUnit",    nullptr },
        { "marginsLink",               "FrameSidesLink",       nullptr },
        { "topMargin",                 "Real",                 nullptr },
        { "bottomMargin",              "Real",                 nullptr },
        { "leftMargin",                "Real",                 nullptr },
        { "rightMargin",               "Real",                 nullptr },
        { "horizontalAlignment",       "Alignment",            "\"stretch\"" },
        { "verticalAlignment",         "Alignment",            "\"stretch\"" },
        { "stretchInParentVertical",   "Boolean",              nullptr },
        { "stretchInParentHorizontal", "Boolean",              nullptr },
        { "sizeConstraintsUnit",       "UICoordinatesUnit",    nullptr },
        { "minWidth",                  "Option(PositiveReal)", "{enabled = false}" },
        { "maxWidth",                  "Option(PositiveReal)", "{enabled = false}" },
        { "minHeight",                 "Option(PositiveReal)", "{enabled = false}" },
        { "maxHeight",                 "Option(PositiveReal)", "{enabled = false}" },
    };

    // The count must match before the loop runs, because the index serves both the table and the
    // class.
    ASSERT_EQ (cls->getNumVariables(), (int) std::size (rows));

    Made made (cls->createObject());
    auto* options = dynamic_cast<LayoutOptions*> (made.object);
    ASSERT_NE (options, nullptr);

    for (int i = 0; i < (int) std::size (rows); ++i)
    {
        const auto& row = rows[i];
        auto* declaration = cls->getVariableDeclarationAt (i);
        ASSERT_NE (declaration, nullptr) << row.name;
        // Declarations are compared by position, so moving a variable in the class requires moving
        // its row here as well.
        EXPECT_EQ (declaration->getName(), juce::String (row.name));
        EXPECT_FALSE (declaration->isReadOnly()) << row.name;
        ASSERT_NE (declaration->getDeclaredClass(), nullptr) << row.name;
        EXPECT_EQ (declaration->getDeclaredClass()->getClassExpressionText(), juce::String (row.type)) << row.name;

        if (row.defaultText == nullptr)
            EXPECT_FALSE (declaration->hasAttribute ("default")) << row.name;
        else
            EXPECT_TRUE (declaration->getAttribute ("default")->equals (*parseState (row.defaultText))) << row.name;

        // Every variable is reached through the class, and it is the member of that name.
        auto* variable = options->getVariable (i);
        // Access by index and by name must lead to the same object, and the checks below tie it to
        // this instance and to its declared class.
        EXPECT_EQ (variable, options->findVariable (row.name)) << row.name;
        ASSERT_NE (variable, nullptr) << row.name;
        EXPECT_EQ (variable->getParent(), options) << row.name;
        EXPECT_EQ (variable->getClass(), declaration->getDeclaredClass()) << row.name;
    }

    // Created by name: both alignments stretch, the four limits disabled.
    EXPECT_EQ (options->horizontalAlignment.toString(), "stretch");
    EXPECT_EQ (options->verticalAlignment.toString(), "stretch");
    EXPECT_EQ (options->marginsUnit.toString(), "pixels");
    EXPECT_EQ (options->marginsLink.toString(), "none");

    for (auto* limit : { &options->minWidth, &options->maxWidth, &options->minHeight, &options->maxHeight })
    {
        EXPECT_FALSE (limit->isEnabled());
        // A disabled limit still has a value object holding 0. Later tests depend on that when
        // they write a value before enabling the limit.
        EXPECT_EQ (limitValue (*limit), 0.0);
    }

    // A new object equals the default instance: the constructor and the declarations agree.
    LayoutOptions constructed;
    // One object comes from the C++ constructor and the other from the class. A default changed in
    // one place but not in the other makes them differ, and the message prints both.
    EXPECT_TRUE (constructed.equals (*options)) << stateText (constructed) << " / " << stateText (*options);
}

TEST_F (FloxLayoutOptionsTest, EditingAMarginMovesTheMarginsLinkedToIt)
{
    struct Case
    {
        int link;
        // A pointer to member lets a row name the margin to edit, while the object itself is made
        // anew for each row.
        zek::Real LayoutOptions::* edited;
        double top, bottom, left, right;    // after setting the edited margin to 9
    };

    using L = zek::FrameSidesLink;
    // Margins start as top 1, bottom 2, left 3 and right 4. The edited margin is copied to its
    // partner. A linked pair that was not edited is evened out too, taking the right or the bottom
    // value: with leftRight, editing the top gives left 4 and right 4, and with
    // leftRightAndTopBottom, editing the left gives top 2 and bottom 2. A pair without a link
    // keeps its own values.
    const Case cases[] =
    {
        { L::none,                  &LayoutOptions::leftMargin,   1, 2, 9, 4 },
        { L::leftRight,             &LayoutOptions::leftMargin,   1, 2, 9, 9 },
        { L::leftRight,             &LayoutOptions::rightMargin,  1, 2, 9, 9 },
        { L::leftRight,             &LayoutOptions::topMargin,    9, 2, 4, 4 },
        { L::topBottom,             &LayoutOptions::topMargin,    9, 9, 3, 4 },
        { L::topBottom,             &LayoutOptions::bottomMargin, 9, 9, 3, 4 },
        { L::leftRightAndTopBottom, &LayoutOptions::leftMargin,   2, 2, 9, 9 },
        { L::leftRightAndTopBottom, &LayoutOptions::topMargin,    9, 9, 4, 4 },
        { L::all,                   &LayoutOptions::bottomMargin, 9, 9, 9, 9 },
        { L::all,                   &LayoutOptions::rightMargin,  9, 9, 9, 9 },
    };

    for (auto& c : cases)
    {
        LayoutOptions options;
        // The link is set before the margins, so with notifications these assignments would
        // already overwrite one another and the starting values 1 to 4 would be lost.
        options.marginsLink.setValue (c.link, zek::Notify::no);
        options.topMargin.setValue (1, zek::Notify::no);
        options.bottomMargin.setValue (2, zek::Notify::no);
        options.leftMargin.setValue (3, zek::Notify::no);
        options.rightMargin.setValue (4, zek::Notify::no);

        const auto what = options.marginsLink.toString() + " editing " + (options.*c.edited).getDeclaration()->getName();
        (options.*c.edited).setValue (9);

        EXPECT_EQ (options.topMargin.getValue(), c.top) << what;
        EXPECT_EQ (options.bottomMargin.getValue(), c.bottom) << what;
        EXPECT_EQ (options.leftMargin.getValue(), c.left) << what;
        EXPECT_EQ (options.rightMargin.getValue(), c.right) << what;
    }

    // Choosing the link all copies the top margin to the three others.
    LayoutOptions options;
    options.topMargin.setValue (6, zek::Notify::no);
    options.bottomMargin.setValue (2, zek::Notify::no);
    options.leftMargin.setValue (3, zek::Notify::no);
    // Notifies, unlike the assignments before it, and that sets off the copying. The different
    // values 2 and 3 make sure that the 6 really comes from the top margin.
    options.marginsLink.setValue (zek::FrameSidesLink::all);

    for (auto* margin : { &options.topMargin, &options.bottomMargin, &options.leftMargin, &options.rightMargin })
        EXPECT_EQ (margin->getValue(), 6.0);
}

TEST_F (FloxLayoutOptionsTest, AnEditedLimitPushesTheOtherBoundBack)
{
    struct Case
    {
        const char* what;
        // An empty optional leaves that limit disabled, so it holds the value 0 and sets no bound.
        std::optional<double> minWidth, maxWidth;      // enabled limits before the edit
        bool editMinimum;
        double edited;
        double expectedMin, expectedMax;
    };

    // It is the edited limit that gives way, while the opposing one keeps its value. Raising the
    // minimum to 300 against a maximum of 200 ends with 200 and 200, and lowering the maximum to
    // 50 under a minimum of 100 ends with 100 and 100. If the opposing limit is disabled, the
    // edited value stays as entered, and the disabled one still reads 0.
    const Case cases[] =
    {
        { "minimum raised over the maximum",    100.0, 200.0, true,  300, 200, 200 },
        { "minimum below the maximum stays",    100.0, 200.0, true,  150, 150, 200 },
        { "maximum lowered under the minimum",  100.0, 200.0, false, 50,  100, 100 },
        { "maximum above the minimum stays",    100.0, 200.0, false, 180, 100, 180 },
        { "a disabled maximum does not bound",  100.0, {},    true,  300, 300, 0 },
        { "a disabled minimum does not bound",  {},    200.0, false, 50,  0,   50 },
    };

    for (auto& c : cases)
    {
        LayoutOptions options;

        if (c.minWidth) setLimitSilently (options.minWidth, *c.minWidth);
        if (c.maxWidth) setLimitSilently (options.maxWidth, *c.maxWidth);

        auto& edited = c.editMinimum ? options.minWidth : options.maxWidth;
        // The edit goes to the value inside the option with its notification on, so the reaction
        // to a nested change is tested as well.
        edited.getTypedValue()->setValue (c.edited);

        EXPECT_EQ (limitValue (options.minWidth), c.expectedMin) << c.what;
        EXPECT_EQ (limitValue (options.maxWidth), c.expectedMax) << c.what;
    }

    // Enabling a maximum below an enabled minimum (heights) pushes the maximum up.
    LayoutOptions options;
    setLimitSilently (options.minHeight, 80);
    options.maxHeight.getTypedValue()->setValue (30, zek::Notify::no);
    // Switching the limit on must set off the same check as editing its value. The 30 was stored
    // silently while the limit was off, so this line is the first chance to compare it with the
    // 80.
    options.maxHeight.enabled.setValue (true);
    EXPECT_EQ (limitValue (options.maxHeight), 80.0);
    EXPECT_EQ (limitValue (options.minHeight), 80.0);

    // Set without notification, crossed limits stay crossed; the maximum then wins.
    LayoutOptions crossed;
    setLimitSilently (crossed.minWidth, 300);
    setLimitSilently (crossed.maxWidth, 200);
    int width = 250, height = 10;
    // The width of 250 is first raised to 300 and then lowered to 200. The limits are in pixels,
    // so the zero reference size has no effect.
    crossed.clampSize (width, height, 0, 0);
    EXPECT_EQ (width, 200);
}

TEST_F (FloxLayoutOptionsTest, FixedSizesSetBothLimitsAndTellOnce)
{
    LayoutOptions options;
    // An old maximum below the new width is what makes this case hard. If the minimum were set to
    // 120.5 and notified first, it would be cut back to 50, so both limits must be in place before
    // either reacts.
    setLimitSilently (options.maxWidth, 50);

    int minWidthChanges = 0;
    // Counts are compared as a difference, so changes made while the object was being set up do
    // not matter.
    const auto before = options.minWidth.getNumChanges();

    options.setFixedWidth (120.5);
    minWidthChanges = (int) (options.minWidth.getNumChanges() - before);

    EXPECT_TRUE (options.minWidth.isEnabled());
    EXPECT_TRUE (options.maxWidth.isEnabled());
    EXPECT_EQ (limitValue (options.minWidth), 120.5);
    EXPECT_EQ (limitValue (options.maxWidth), 120.5);
    // Enabling the option and setting its value are two steps, but listeners should see a single
    // change.
    EXPECT_EQ (minWidthChanges, 1);
    EXPECT_FALSE (options.minHeight.isEnabled());

    // A negative size ends as 0 with both limits enabled, which fixes the height at nothing
    // instead of leaving it free.
    options.setFixedHeight (-4);
    EXPECT_TRUE (options.minHeight.isEnabled());
    EXPECT_EQ (limitValue (options.minHeight), 0.0);
    EXPECT_EQ (limitValue (options.maxHeight), 0.0);

    // A fixed dimension removes any size dependency.
    EXPECT_EQ (options.getSizeDependency(), SizeDependency::noSizeDependency);
}

TEST_F (FloxLayoutOptionsTest, OlderDescriptionsLoadIntoTheCurrentVariables)
{
    struct Case { const char* older; const char* current; };

    // A single margins value links all four sides. A value for one pair gives the link
    // leftRightAndTopBottom even when the other pair is absent, and the older pair form is read in
    // pixels although the text says percent. A fixed size becomes an equal minimum and maximum. A
    // bare number above zero becomes an enabled limit, while 0 or -3 leaves the limit disabled, so
    // that row equals an empty description. The last row is in the current form already and must
    // pass through untouched.
    const Case cases[] =
    {
        { "{margins = 5}",
          "{marginsLink = \"all\", topMargin = 5, bottomMargin = 5, leftMargin = 5, rightMargin = 5}" },
        { "{margins = 2.5}",
          "{marginsLink = \"all\", topMargin = 2.5, bottomMargin = 2.5, leftMargin = 2.5, rightMargin = 2.5}" },
        { "{marginsUnit = \"percent\", leftRightMargins = 3}",
          "{marginsUnit = \"pixels\", marginsLink = \"leftRightAndTopBottom\", leftMargin = 3, rightMargin = 3}" },
        { "{topBottomMargins = 4, leftRightMargins = 6}",
          "{marginsLink = \"leftRightAndTopBottom\", topMargin = 4, bottomMargin = 4, leftMargin = 6, rightMargin = 6}" },
        { "{fixedWidth = 120}",
          "{minWidth = {enabled = true, value = 120}, maxWidth = {enabled = true, value = 120}}" },
        { "{fixedHeight = 40.5}",
          "{minHeight = {enabled = true, value = 40.5}, maxHeight = {enabled = true, value = 40.5}}" },
        { "{maxHeight = 250, minWidth = 12.5}",
          "{maxHeight = {enabled = true, value = 250}, minWidth = {enabled = true, value = 12.5}}" },
        { "{minWidth = 0, maxWidth = -3}",  "{}" },
        { "{maxWidth = {enabled = true, value = 70}}",
          "{maxWidth = {enabled = true, value = 70}}" },
    };

    for (auto& c : cases)
    {
        juce::String reports;
        // Both texts go through the same loader, so the comparison covers the resulting objects
        // and not the wording of the text.
        LayoutOptions older, current;
        EXPECT_TRUE (loadText (older, c.older, reports)) << c.older << ": " << reports;
        EXPECT_TRUE (loadText (current, c.current, reports)) << c.current << ": " << reports;
        // A successful load is not enough: the older names must be consumed without the importer
        // reporting them.
        EXPECT_TRUE (reports.isEmpty()) << c.older << ": " << reports;
        EXPECT_TRUE (older.equals (current)) << c.older << " read as " << stateText (older)
                                             << ", expected " << stateText (current);
    }

    // An older entry that is not a number fails the load, as the importer reports it.
    for (auto* text : { "{margins = \"wide\"}", "{fixedWidth = true}", "{leftRightMargins = {a = 1}}" })
    {
        juce::String reports;
        LayoutOptions options;
        // A string, a Boolean and a nested object stand in for the number, and each has to fail
        // the load instead of being read as 0.
        EXPECT_FALSE (loadText (options, text, reports)) << text;
        EXPECT_TRUE (reports.contains ("Wrong type")) << text << ": " << reports;
        // The link must not have been switched to all or to pairs before the type of the value was
        // checked.
        EXPECT_EQ (options.marginsLink.getValue(), zek::FrameSidesLink::none) << text;
    }
}

TEST_F (FloxLayoutOptionsTest, SavedOptionsLoadBackUnchanged)
{
    // Loading goes through the same notifications as editing: linked margins and crossed limits
    // that were saved must come back as they were.
    LayoutOptions saved;
    saved.marginsUnit.setValue (UICoordinatesUnit::percent, zek::Notify::no);
    // The linked pair is saved with equal values, 7 and 7, while top and bottom differ and must
    // not be drawn together by the link.
    saved.marginsLink.setValue (zek::FrameSidesLink::leftRight, zek::Notify::no);
    saved.topMargin.setValue (2, zek::Notify::no);
    saved.bottomMargin.setValue (8, zek::Notify::no);
    saved.leftMargin.setValue (7, zek::Notify::no);
    saved.rightMargin.setValue (7, zek::Notify::no);
    saved.horizontalAlignment.setValue (Alignment::center, zek::Notify::no);
    saved.verticalAlignment.setValue (Alignment::end, zek::Notify::no);
    saved.stretchInParentVertical.setValue (true, zek::Notify::no);
    saved.sizeConstraintsUnit.setValue (UICoordinatesUnit::percent, zek::Notify::no);
    setLimitSilently (saved.minWidth, 0.75);
    // The maximum of 0.5 lies below the minimum of 0.75. If loading applied the rule for edits,
    // one of the two would be moved to the other and the comparison at the end would fail.
    setLimitSilently (saved.maxWidth, 0.5);
    setLimitSilently (saved.maxHeight, 0.25);

    const auto text = stateText (saved);
    juce::String reports;
    LayoutOptions loaded;
    EXPECT_TRUE (loadText (loaded, text, reports)) << reports;
    // Compares whole objects, so the variables left at their defaults, such as minHeight, must
    // also come back unchanged.
    EXPECT_TRUE (loaded.equals (saved)) << text << " read back as " << stateText (loaded);
}

} // namespace
} // namespace flox::test
