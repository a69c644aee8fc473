/*
 * Checks the variables editor and its table from outside: which rows and columns show, when the
 * editor is offered for an object, what a change of target does, and how the editor sizes itself
 * in an alert form. Small test objects and their meta-classes are registered through a library
 * that the fixture adds before each test and removes after it. Editors come from makeEditor, or
 * three at once from AlertWindowBuilder, and the results are read back with shownTargets and
 * visibleColumns. Editors from makeEditor stay in the fixture's widgets list until its destructor
 * releases them.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Tests/HistorySpaceTestSupport.h"
#include "Flox/Editor/VariablesEditor.h"
#include "Flox/Core/VectorLayout.h"
#include "Flox/Table/VariableTableRow.h"
#include "Flox/Window/AlertWindowBuilder.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"

#include <algorithm>

namespace flox::test
{
namespace
{

/** An object with two variables and no editor of its own. */
class Settings : public zek::Object
{
public:
    Settings()
    {
        title.setParent (this);
        enabled.setParent (this);
    }

    zek::StringObject title;
    zek::Boolean enabled;
};

// The order of the declarations matters: the tests expect the row of title before the row of
// enabled.
class SettingsClass : public zek::CppClassOf<Settings, SettingsClass>
{
public:
    SettingsClass() : CppClassOf ({ "Object", false, {},
                                    { ZEK_VARIABLE (Settings, title, "String", false),
                                      ZEK_VARIABLE (Settings, enabled, "Boolean", false) } }) {}
};

/** An object without variables. */
class Bare : public zek::Object {};

// Declares no variable list, which is what makes getDefaultEditorClass return null for a Bare and
// leaves its table without variable rows.
class BareClass : public zek::CppClassOf<Bare, BareClass>
{
public:
    BareClass() : CppClassOf ({ "Object", false }) {}
};

/** An object whose variable row declares a cell besides its value: "remark". */
class Annotated : public zek::Object
{
public:
    Annotated()     { note.setParent (this); }

    zek::StringObject note;
};

class AnnotatedClass : public zek::CppClassOf<Annotated, AnnotatedClass>
{
public:
    AnnotatedClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (Annotated, note, "String", false) } }) {}
};

// The tests never ask for this row by name. They check that the root row of an Annotated target
// turns out to be one.
class AnnotatedVariableTableRow : public VariableTableRow
{
public:
    void declareCells() override
    {
        // The base declares its own cells first, so "remark" is added after them.
        VariableTableRow::declareCells();

        // addCell takes the object by reference, so a row without a target gets no "remark" cell.
        if (auto* target = getTarget())
            addCell ("remark", *target);
    }
};

class AnnotatedVariableTableRowClass : public zek::CppClassOf<AnnotatedVariableTableRow, AnnotatedVariableTableRowClass>
{
public:
    AnnotatedVariableTableRowClass() : CppClassOf ({ "VariableTableRow", false }) {}
};

class SettingsLibrary : public zek::Library
{
public:
    SettingsLibrary()               { addRegistrations (rows); }
    // undeclare() comes before the registrations are removed, so the rows are still registered
    // while it runs.
    ~SettingsLibrary() override     { undeclare(); removeRegistrations (rows); }

    // The fixture's destructor removes the library by this same string, so the two must change
    // together.
    juce::String getLibraryName() const override    { return "VariablesEditorTest"; }

private:
    // Static, so the table outlives each SettingsLibrary instance. Every test builds a new
    // instance over the same rows.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<SettingsClass>                  ("Settings"),
        zek::registerClass<BareClass>                      ("Bare"),
        zek::registerClass<AnnotatedClass>                 ("Annotated"),
        zek::registerClass<AnnotatedVariableTableRowClass> ("AnnotatedVariableTableRow"),
    };
};

class VariablesEditorTest : public FloxModelTest
{
protected:
    VariablesEditorTest()
    {
        // The test classes must be registered before a test body makes an editor or looks up a
        // class for one of their objects.
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<SettingsLibrary>());
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~VariablesEditorTest() override
    {
        // The order of the teardown matters. The widgets go first, while their look-and-feel and
        // the test classes still exist. The default look-and-feel is reset next, because
        // lookAndFeel is a member and dies after this body, which would leave JUCE with a dangling
        // default. The library goes last, once the default objects have been reset.
        releaseValueWidgets (widgets);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("VariablesEditorTest");
    }

    /** A variables editor made by class name on target, initialized at 400 x 300. */
    VariablesEditor* makeEditor (zek::Object* target, bool rootRowVisible = false)
    {
        // The cast gives null when no widget was made or it has another type, so callers assert on
        // the result before using it.
        auto* editor = dynamic_cast<VariablesEditor*> (makeHeldValueWidget (widgets, "VariablesEditor", target));

        if (editor != nullptr)
        {
            // Must be set before the widget is shown: configureTable reads rootRowVisible once,
            // when the table is set up, and passes it to setRootRow.
            editor->rootRowVisible.setValue (rootRowVisible);
            showValueWidget (*editor, 400, 300);
        }

        return editor;
    }

    /** The targets of the table's shown rows, in order. */
    static std::vector<zek::Object*> shownTargets (Table& table)
    {
        // A missing row is recorded as a null entry instead of being skipped, so a gap shows up as
        // a mismatch at its own position.
        std::vector<zek::Object*> targets;

        for (int i = 0; i < table.getNumAccessibleRows(); ++i)
            targets.push_back (table.getAccessibleRow (i) != nullptr ? table.getAccessibleRow (i)->getTarget() : nullptr);

        return targets;
    }

    /** The names of the table's visible columns, in order. */
    static juce::StringArray visibleColumns (Table& table)
    {
        juce::StringArray names;

        for (int i = 0; i < table.header.getNumColumns(); ++i)
            if (auto* column = table.header.getColumn (i); column != nullptr && column->visible.getValue())
                names.add (column->name.getValue());

        return names;
    }

    FloxLookAndFeel lookAndFeel;
    // Raw pointers that the vector does not free itself: makeHeldValueWidget receives this list,
    // and the destructor hands it to releaseValueWidgets.
    std::vector<zek::Object*> widgets;
};

//==============================================================================
TEST_F (VariablesEditorTest, ListsTheVariablesWithoutHeaderAndTheObjectsOwnRowFirstWhenAsked)
{
    Settings settings;

    struct Case { bool rootRowVisible; std::vector<zek::Object*> rows; };

    // The expected rows are object addresses, so settings has to outlive the loop. The second case
    // differs from the first by the leading &settings.
    const Case cases[] =
    {
        { false, { &settings.title, &settings.enabled } },
        { true,  { &settings, &settings.title, &settings.enabled } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.rootRowVisible ? "root row visible" : "root row hidden");
        auto* editor = makeEditor (&settings, c.rootRowVisible);
        ASSERT_NE (editor, nullptr);

        auto* table = dynamic_cast<VariablesEditorTable*> (editor->getTable());
        ASSERT_NE (table, nullptr);
        EXPECT_EQ (table->getMainColumnName(), "variable");
        EXPECT_EQ (shownTargets (*table), c.rows);

        // The root row is the object's variable row, made by the look-and-feel.
        ASSERT_NE (table->getRootRow(), nullptr);
        // Checked in both cases: the root row exists with the object as its target even when it is
        // hidden and missing from shownTargets.
        EXPECT_EQ (table->getRootRow()->getTarget(), &settings);
        EXPECT_NE (dynamic_cast<VariableTableRow*> (table->getRootRow()), nullptr);

        // Two columns, the variable's name 150 wide and its value, stretched, under no header.
        EXPECT_EQ (visibleColumns (*table), juce::StringArray ("variable", "value"));
        ASSERT_NE (table->header.findColumn ("variable"), nullptr);
        EXPECT_EQ (table->header.findColumn ("variable")->width.getValue(), 150);
        EXPECT_TRUE (table->header.stretchToFit.getValue());

        auto* tableWidget = editor->getTableWidget();
        ASSERT_NE (tableWidget, nullptr);
        EXPECT_EQ (tableWidget->getTarget(), table);
        EXPECT_FALSE (tableWidget->showHeader.getValue());

        EXPECT_EQ (editor->getDefaultCaption(), "Variables");
    }
}

TEST_F (VariablesEditorTest, TheTableShowsOnlyItsNameAndValueColumns)
{
    // A cell other than the two gets its column in the header model, hidden.
    Annotated annotated;
    auto* editor = makeEditor (&annotated);
    ASSERT_NE (editor, nullptr);
    auto* table = editor->getTable();
    ASSERT_NE (table, nullptr);
    // Guards the checks below: with a plain VariableTableRow as the root there would be no
    // "remark" cell, and the test would prove nothing about hidden columns.
    ASSERT_NE (dynamic_cast<AnnotatedVariableTableRow*> (table->getRootRow()), nullptr);

    // Finding the column and then seeing it hidden tells a hidden column from one that was never
    // created. visibleColumns alone could not, since it leaves out both.
    auto* remark = table->header.findColumn ("remark");
    ASSERT_NE (remark, nullptr);
    EXPECT_FALSE (remark->visible.getValue());
    EXPECT_EQ (visibleColumns (*table), juce::StringArray ("variable", "value"));

    // The name column is 150 wide whatever the table's own width for main columns.
    VariablesEditorTable bare;
    // A width other than 150, so that the table's own setting cannot be mistaken for
    // variableColumnWidth.
    bare.mainColumnDefaultWidth.setValue (80);

    // A negative width means that the width is not checked. "comment" uses -1 because
    // initializeColumn only hides such a column and sets no width on it.
    struct Case { const char* name; int width; bool visible; };

    const Case cases[] =
    {
        { "variable", 150, true },
        { "value",    80,  true },
        { "comment",  -1,  false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The declaration belongs to no class. It exists for its name, by which initializeColumn
        // chooses: "variable" is set to 150, "value" keeps what the base gave it, and "comment" is
        // hidden.
        const zek::VariableDeclaration declaration (zek::findClass ("String"), c.name, false, {});
        auto* column = bare.addColumn (declaration, bare.header.getNumColumns());
        ASSERT_NE (column, nullptr);
        EXPECT_EQ (column->visible.getValue(), c.visible);
        if (c.width >= 0)
            EXPECT_EQ (column->width.getValue(), c.width);
    }
}

TEST_F (VariablesEditorTest, AnObjectWithoutVariablesIsNotOfferedItButCanStillBeShownInIt)
{
    Settings settings;
    Bare bare;
    auto* editorClass = zek::findClass ("VariablesEditor");
    ASSERT_NE (editorClass, nullptr);

    // Tells whether the editor's class is among those the look-and-feel lists for the object, by
    // comparing class pointers.
    auto offers = [this, editorClass] (zek::Object& object)
    {
        auto classes = lookAndFeel.getCreatableValueWidgetClasses (object);
        return std::find (classes.begin(), classes.end(), editorClass) != classes.end();
    };

    EXPECT_TRUE (offers (settings));
    EXPECT_FALSE (offers (bare));
    // Being listed and being the default are separate questions to the look-and-feel, so both are
    // asked for both objects.
    EXPECT_EQ (lookAndFeel.getDefaultEditorClass (settings), editorClass);
    EXPECT_EQ (lookAndFeel.getDefaultEditorClass (bare), nullptr);

    // Set on it anyway: an empty table, or the object's row alone.
    for (bool rootRowVisible : { false, true })
    {
        SCOPED_TRACE (rootRowVisible ? "root row visible" : "root row hidden");
        auto* editor = makeEditor (&bare, rootRowVisible);
        ASSERT_NE (editor, nullptr);
        ASSERT_NE (editor->getTable(), nullptr);
        // The vector type is spelled out on both sides because bare braced lists cannot be
        // operands of a conditional expression.
        EXPECT_EQ (shownTargets (*editor->getTable()),
                   rootRowVisible ? std::vector<zek::Object*> { &bare } : std::vector<zek::Object*> {});
    }
}

TEST_F (VariablesEditorTest, AnotherTargetKeepsTheTableAndShowsItsVariables)
{
    Settings first, second;
    auto* editor = makeEditor (&first);
    ASSERT_NE (editor, nullptr);
    auto* table = editor->getTable();
    auto* tableWidget = editor->getTableWidget();
    ASSERT_NE (table, nullptr);

    // The table and widget pointers were taken before this call, so the comparisons below show
    // that the editor aims its existing table at the new object.
    editor->setTarget (&second, true);
    EXPECT_EQ (editor->getTable(), table);
    EXPECT_EQ (editor->getTableWidget(), tableWidget);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ (shownTargets (*table), (std::vector<zek::Object*> { &second.title, &second.enabled }));

    // No target: no table, and nothing left to follow.
    editor->setTarget (nullptr, true);
    EXPECT_EQ (editor->getTable(), nullptr);
    EXPECT_EQ (editor->getTableWidget(), nullptr);
}

TEST_F (VariablesEditorTest, AlertFormsShowItAsTheEditorOfAnObjectWithVariables)
{
    Settings settings;
    Bare bare;

    AlertWindowBuilder builder ("Title", "Message");
    // The three calls fill widgets 0, 1 and 2 of the root layout in this order. The checks below
    // rely on it: 0 edits settings and 2 edits bare.
    builder.addEditor (settings, 0, 0);
    builder.addVariablesEditor (settings, 0, 0);
    builder.addEditor (bare, 0, 0);   // no editor of its own: the variables editor still

    auto& root = builder.getRootLayout();
    ASSERT_EQ (root.getNumWidgets(), 3);
    // The tables exist between initialize() and deinitialize(), so the layout is initialized
    // before it is fitted to its default size and before getTable() is read.
    root.initialize();
    root.fitToDefaultSize();

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        auto* editor = dynamic_cast<VariablesEditor*> (root.getWidget (i));
        ASSERT_NE (editor, nullptr);
        ASSERT_NE (editor->getTable(), nullptr);
        EXPECT_EQ (editor->getTableWidget()->getComponent()->getParentComponent() != nullptr, true);
    }

    // Sized by default, the form shows every variable's row: the editor asks for its whole table.
    auto* first = dynamic_cast<VariablesEditor*> (root.getWidget (0));
    EXPECT_EQ (shownTargets (*first->getTable()), (std::vector<zek::Object*> { &settings.title, &settings.enabled }));
    int width = 0, height = 0;
    first->computeDefaultSize (width, height);
    // An exact sum, which holds while the value column is at least 150 wide. With a narrower one,
    // computeDefaultSize would raise the width to 300.
    EXPECT_EQ (width, 150 + first->getTable()->header.findColumn ("value")->width.getValue());
    EXPECT_EQ (height, 2 * ObjectTableRow::defaultRowHeight);
    // The layout may give the editor more room than it asks for, so these are lower bounds.
    EXPECT_GE (first->getHeight(), height);
    EXPECT_GE (root.getWidth(), width);

    // Without rows, one empty row still shows.
    auto* empty = dynamic_cast<VariablesEditor*> (root.getWidget (2));
    empty->computeDefaultSize (width, height);
    EXPECT_EQ (height, ObjectTableRow::defaultRowHeight);

    // Deinitialized, the tables go; initialized again, they are back.
    root.deinitialize();
    // The editor itself survives deinitialize(), so first can still be used here and after the
    // next initialize().
    EXPECT_EQ (first->getTable(), nullptr);
    root.initialize();
    ASSERT_NE (first->getTable(), nullptr);
    EXPECT_EQ (first->getTable()->getNumAccessibleRows(), 2);
    root.deinitialize();
}

} // namespace
} // namespace flox::test
