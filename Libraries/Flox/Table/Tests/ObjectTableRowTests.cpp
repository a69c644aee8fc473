/*
 * Checks how an object gets its table row, how a row gets its menu, and which menus a right click
 * on a button collects. The fixture registers a small library, with one class that has a row and a
 * menu registered and one that has neither, and makes the Flox look and feel the default for the
 * length of each test. Rows come from createTableRow(), menus from the row's createMenu() or from
 * ButtonContextMenus::create(), and the caller releases the reference to each of them.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Table/ObjectTableRow.h"
#include "Flox/Table/TableRowWidget.h"
#include "Flox/Table/VariableTableRow.h"
#include "Flox/Utilities/ButtonBasedWidget.h"
#include "Zek/Atomic/Boolean.h"

namespace flox::test
{
namespace
{
//==============================================================================
// Rows of a subject class: RowSubject has a row and a menu of its own; Unlisted has neither.
struct RowSubject : zek::Object
{
    RowSubject() { on.setParent (this); }
    zek::Boolean on;
};

class RowSubjectClass : public zek::CppClassOf<RowSubject, RowSubjectClass>
{
public:
    RowSubjectClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (RowSubject, on, "Boolean", false) } }) {}
};

struct Unlisted : zek::Object {};

class UnlistedClass : public zek::CppClassOf<Unlisted, UnlistedClass>
{
public:
    UnlistedClass() : CppClassOf ({ "Object" }) {}
};

/** Counts how often it is prepared. */
struct CountingRow : ObjectTableRow
{
    // A count rather than a flag, so that a second preparation would show as 2.
    void initializeRow() override    { ++preparations; }
    int preparations = 0;
};

class CountingRowClass : public zek::CppClassOf<CountingRow, CountingRowClass>
{
public:
    CountingRowClass() : CppClassOf ({ "ObjectTableRow" }) {}
};

// Adds no items, since the tests look only at its class, target, parent and enabled state.
struct SubjectMenu : Menu<RowSubject> {};

class SubjectMenuClass : public zek::CppClassOf<SubjectMenu, SubjectMenuClass>
{
public:
    SubjectMenuClass() : CppClassOf ({ "ObjectMenu" }) {}
};

class RowSubjectLibrary : public zek::Library
{
public:
    RowSubjectLibrary()             { addRegistrations (rows); }
    // Undeclaring comes first, while the registrations are still in place.
    ~RowSubjectLibrary() override   { undeclare(); removeRegistrations (rows); }

    // The fixture's destructor removes the library by this very string, so the two must change
    // together.
    juce::String getLibraryName() const override    { return "RowSubjectTest"; }

private:
    // The names do the matching: an object of class "RowSubject" gets the row "RowSubjectTableRow"
    // and the menu "RowSubjectMenu". "Unlisted" has no such entries, which sends its row to the
    // fallback and leaves it without a menu.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<RowSubjectClass>  ("RowSubject"),
        zek::registerClass<UnlistedClass>    ("Unlisted"),
        zek::registerClass<CountingRowClass> ("RowSubjectTableRow"),
        zek::registerClass<SubjectMenuClass> ("RowSubjectMenu"),
    };
};

struct ReleaseObject
{
    void operator() (zek::Object* object) const     { object->releaseReference(); }
};

// Releases the reference even when a failed ASSERT leaves the test early. A null result is fine,
// because unique_ptr does not call its deleter for null.
template <class T>
using HeldObject = std::unique_ptr<T, ReleaseObject>;

class ObjectTableRowTest : public FloxModelTest
{
protected:
    ObjectTableRowTest()
    {
        // The members are constructed before this body runs, so subject and unlisted exist before
        // their classes are registered; test bodies start only afterwards.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<RowSubjectLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~ObjectTableRowTest() override
    {
        // The member lookAndFeel is destroyed after this body, so it must stop being the default
        // here. Null puts JUCE's own default back.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        // Default objects are reset while the library's classes are still registered, hence before
        // removeLibrary().
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("RowSubjectTest");
    }

    FloxLookAndFeel lookAndFeel;
    RowSubject subject;
    Unlisted unlisted;
    // Serves only as a parent to hand to createTableRow(); its value plays no part.
    zek::Boolean owner;
};

TEST_F (ObjectTableRowTest, MakesTheChosenRowAimedAtTheObjectAndPreparesItOnce)
{
    HeldObject<ObjectTableRow> row (createTableRow (subject, &owner));
    ASSERT_NE (row, nullptr);

    EXPECT_EQ (row->getClass(), zek::findClass ("RowSubjectTableRow"));
    EXPECT_EQ (row->getTarget(), &subject);
    EXPECT_EQ (row->getParent(), &owner);

    auto* counting = dynamic_cast<CountingRow*> (row.get());
    ASSERT_NE (counting, nullptr);
    // Creating a row does not prepare it; the first initialize() does, and the second leaves the
    // count at 1.
    EXPECT_FALSE (row->isInitialized());
    row->initialize();
    row->initialize();
    EXPECT_TRUE (row->isInitialized());
    EXPECT_EQ (counting->preparations, 1);

    // An object without a row of its own is shown as a variable.
    HeldObject<ObjectTableRow> generic (createTableRow (unlisted, nullptr));
    ASSERT_NE (generic, nullptr);
    EXPECT_EQ (generic->getClass(), zek::findClass ("VariableTableRow"));
    EXPECT_NE (dynamic_cast<VariableTableRow*> (generic.get()), nullptr);
    EXPECT_EQ (generic->getTarget(), &unlisted);
}

TEST_F (ObjectTableRowTest, MakesNoRowWithoutTheLibrarysLookAndFeel)
{
    juce::LookAndFeel_V4 other;
    juce::LookAndFeel::setDefaultLookAndFeel (&other);
    // An EXPECT, not an ASSERT: a failure must still reach the next line, or the default would go
    // on naming a local that is about to be destroyed.
    EXPECT_EQ (createTableRow (subject, nullptr), nullptr);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}

TEST_F (ObjectTableRowTest, ARowsMenuIsTheObjectsMenuAndFollowsItsEditability)
{
    HeldObject<ObjectTableRow> row (createTableRow (subject, nullptr));
    ASSERT_NE (row, nullptr);

    // Declared after row, so it is released before the row that is its parent.
    HeldObject<ObjectMenu> menu (row->createMenu());
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getClass(), zek::findClass ("RowSubjectMenu"));
    EXPECT_EQ (menu->getTarget(), &subject);
    EXPECT_EQ (menu->getParent(), row.get());
    EXPECT_EQ (static_cast<SubjectMenu&> (*menu).getTypedTarget(), &subject);
    EXPECT_TRUE (menu->isEnabled());

    menu->enabled.setValue (false);
    EXPECT_FALSE (menu->isEnabled());

    // The generic menu base is abstract: an object without a menu of its own gets none.
    HeldObject<ObjectTableRow> generic (createTableRow (unlisted, nullptr));
    ASSERT_NE (generic, nullptr);
    EXPECT_EQ (generic->createMenu(), nullptr);
    EXPECT_EQ (createDefaultMenu (nullptr, nullptr), nullptr);
}

TEST_F (ObjectTableRowTest, ARightClickOnAButtonOpensItsValuesMenuThenItsRowsMenu)
{
    // A button inside a value widget, inside the widget of a table row.
    HeldObject<ObjectTableRow> subjectRow (createTableRow (subject, nullptr));
    HeldObject<ObjectTableRow> unlistedRow (createTableRow (unlisted, nullptr));
    ASSERT_TRUE (subjectRow != nullptr && unlistedRow != nullptr);

    // menuTargets lists the expected targets in menu order, innermost first: the value's, then the
    // row's.
    struct Case { ObjectTableRow* row; zek::Object* value; std::vector<zek::Object*> menuTargets; };
    const Case cases[] =
    {
        { subjectRow.get(),  &subject,  { &subject, &subject } },   // the value's menu, then the row's
        { subjectRow.get(),  nullptr,   { &subject } },             // a value widget without target: the row's
        { nullptr,           &subject,  { &subject } },             // a row widget without row: the value's
        { unlistedRow.get(), &unlisted, {} },                       // nothing has a menu
        { nullptr,           nullptr,   {} },
    };

    for (auto& c : cases)
    {
        TableRowWidget rowWidget (c.row);
        ObjectValueWidget valueWidget (c.value);
        ButtonBasedWidget<LegacyWidget> button;
        rowWidget.addChildWidget (valueWidget);
        valueWidget.addChildWidget (button);

        auto menus = ButtonContextMenus::create (button);
        std::vector<zek::Object*> targets;

        for (auto* menu : menus)
        {
            targets.push_back (menu->getTarget());
            EXPECT_EQ (menu->getClass(), zek::findClass ("RowSubjectMenu"));
        }

        // The message identifies the case by whether it has a row and a value, so the second
        // prints "truefalse"; the first and fourth print alike.
        EXPECT_EQ (targets, c.menuTargets) << (c.row != nullptr) << (c.value != nullptr);

        // The menus belong to the value widget and to the row.
        if (menus.size() == 2)
        {
            // In the only case with two menus both target subject, so the target list cannot tell
            // them apart; the parents prove the order.
            EXPECT_EQ (menus[0]->getParent(), &valueWidget);
            EXPECT_EQ (menus[1]->getParent(), c.row);
        }

        // The references are given up only after the parent checks, and while the widgets and rows
        // are still alive.
        for (auto* menu : menus)
            menu->releaseReference();

        // The release of the right button shows them (these offer nothing: released at once) and
        // leaves the button up.
        const auto now = juce::Time::getCurrentTime();
        // Called directly, without a mouse-down before it. The right button modifier makes it a
        // context click, and the last two arguments say one click and no drag.
        button.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 2.0f, 2.0f },
                                          juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 1.0f, 0.0f, 0.0f,
                                          0.0f, 0.0f, &button, &button, now, { 2.0f, 2.0f }, now, 1, false));
        EXPECT_FALSE (button.down.getValue());

        // The widgets are locals of this pass, so they are detached, innermost first, before they
        // are destroyed.
        valueWidget.removeChildWidget (button);
        rowWidget.removeChildWidget (valueWidget);
    }

    // Outside any widget there is no menu.
    juce::Component plain;
    EXPECT_TRUE (ButtonContextMenus::create (plain).empty());
}

} // namespace
} // namespace flox::test
