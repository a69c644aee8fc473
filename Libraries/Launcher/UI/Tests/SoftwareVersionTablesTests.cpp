/*
 * Checks how a launcher's software versions appear as table rows, how their colours and menus
 * follow the launcher's state, and how an editor builds such a table. The fixture brings a
 * launcher with three versions. Most tests call showIn to build a table over its database, then
 * fetch a version's row and compare its cells, colour or menu after changing the launcher. The row
 * lookups read the table that showIn left in the fixture, so showIn has to run first. The editor
 * tests near the end leave that table unset and examine the one the editor makes.
 */
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/Tests/PopupMenuTestSupport.h"
#include "Flox/Table/DefaultTableRowWidget.h"
#include "Flox/Table/TableHeaderWidget.h"
#include "Flox/Table/TableWidget.h"
#include "Flox/ValueWidget/MainColumnTableRowWidget.h"
#include "Flox/ValueWidget/StringDefaultWidget.h"
#include "Flox/ValueWidget/StringDefaultWidgetLabel.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/UI/RemoteCallCommand.h"
#include "Launcher/UI/SoftwareVersionDatabaseTableRow.h"
#include "Launcher/UI/SoftwareVersionDownloadsTable.h"
#include "Launcher/UI/SoftwareVersionOwnedVectorTableRow.h"
#include "Launcher/UI/SoftwareVersionSelectorMenu.h"
#include "Launcher/UI/SoftwareVersionSelectorTable.h"
#include "Launcher/UI/SoftwareVersionTableEditor.h"
#include "Launcher/UI/SoftwareVersionTableRow.h"
#include "Launcher/UI/Tests/SoftwareVersionTestSupport.h"

#include <set>

namespace launcher
{
namespace
{
//==============================================================================
/** A connection's processor that only counts what reaches it (nothing answers). */
class VersionTablesProcessor : public zek::MessageProcessor
{
public:
    // Counts calls, not messages: a batch adds one, however many messages it holds. A test that
    // expects nothing to be sent can therefore compare the count with zero.
    void processMessages (const zek::MessageStates&, zek::MessageOrigin*) override     { ++received; }
    int received = 0;
};

/** The launcher's versions in a table of the class named (a plain table for an empty name), its
    database as the shown root, its rows built. */
class VersionTablesTest : public test::LauncherVersionsTest
{
protected:
    // Runs before the base fixture's destructor, which releases the launcher, so the table goes
    // while the versions it shows still exist.
    ~VersionTablesTest() override
    {
        // The pointer is still null in tests that never called showIn, such as those that work
        // through an editor.
        if (table != nullptr)
            table->releaseReference (true);
    }

    // The name must belong to a registered table class, because the results of the lookup and of
    // the cast are used unchecked. The new table replaces the fixture's pointer without releasing
    // the previous one, so a test that calls this twice has to release the first table itself.
    flox::Table& showIn (const char* tableClassName)
    {
        auto* cls = juce::String (tableClassName).isEmpty() ? flox::TableClass::getInstance() : zek::findClass (tableClassName);
        table = dynamic_cast<flox::Table*> (cls->createObject());
        // This reference keeps the table for the fixture. It is given back in the destructor, or
        // by the test that swaps tables.
        table->addReference();
        table->declareColumns();
        table->setRootObject (&launcher->availableVersions, true);
        table->updateAccessibleRows();
        return *table;
    }

    // Gives null both when the table has no row for the version and when the row is of another
    // class, so callers that need the row assert on it first.
    SoftwareVersionTableRow* rowOf (zek::SoftwareVersion* version)
    {
        return dynamic_cast<SoftwareVersionTableRow*> (table->findRow (version));
    }

    /** The colours of the rows of 9.1.8, 9.1.7 and 9.2.1, as "r", "g", "b" (black) or "?". */
    juce::String rowColours()
    {
        juce::String text;

        // The order is fixed, so a letter's position names its version. At the start 9.1.7 is
        // current and the engine is stopped, which reads "bgb": the second letter is the green
        // one.
        for (auto* version : { stable (0), stable (1), beta (0) })
        {
            auto* row = rowOf (version);
            const auto colour = row != nullptr ? row->colorLabel.getColour() : juce::Colour();
            // A missing row gives "-" and is tested first, so the placeholder colour from the line
            // above is not compared with the real ones. "?" is left for a row whose colour is none
            // of the three.
            text << (row == nullptr ? "-" : colour == SoftwareVersionTableRow::runningColour() ? "r"
                                          : colour == SoftwareVersionTableRow::currentColour() ? "g"
                                          : colour == SoftwareVersionTableRow::otherColour() ? "b" : "?");
        }

        return text;
    }

    /** The popup of the row's menu, and the menu's commands left in commands; "<none>" without menu. */
    juce::String describeRowMenu (flox::ObjectTableRow& row)
    {
        // The menu arrives with a reference that belongs to the caller. It is given back below,
        // after the popup has been described and the class name read from it.
        auto* menu = row.createMenu();

        if (menu == nullptr)
            return "<none>";

        // The builder lives only for this call, so the commands it collects cannot be inspected
        // afterwards. Tests that need them create their own builder and call createPopupMenu
        // themselves.
        flox::ObjectMenuBuilder builder;
        const auto text = flox::test::describeMenuPopup (menu->createPopupMenu (builder));
        lastMenuClass = menu->getClass() != nullptr ? menu->getClass()->getClassExpressionText() : juce::String();
        menu->releaseReference();
        return text;
    }

    flox::Table* table = nullptr;
    juce::String lastMenuClass;
};

//==============================================================================
TEST_F (VersionTablesTest, TheDatabaseRowListsStableThenBetaAndEachListItsVersions)
{
    auto& shown = showIn ("SoftwareVersionSelectorTable");

    auto* root = dynamic_cast<SoftwareVersionDatabaseTableRow*> (shown.getRootRow());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTarget(), &launcher->availableVersions);
    EXPECT_FALSE (root->isDraggable());
    ASSERT_EQ (root->getNumChildRows(), 2);

    // The index into this array is also the child index under the root, so comparing the two
    // checks the order, stable before beta, along with the number of versions in each list.
    const std::pair<zek::ObjectOwnedVector*, int> lists[] = { { &launcher->availableVersions.stableVersions, 2 },
                                                              { &launcher->availableVersions.betaVersions, 1 } };

    for (int i = 0; i < 2; ++i)
    {
        auto* listRow = dynamic_cast<SoftwareVersionOwnedVectorTableRow*> (root->getChildRow (i));
        ASSERT_NE (listRow, nullptr) << i;
        EXPECT_EQ (listRow->getTarget(), lists[i].first);
        EXPECT_TRUE (listRow->isExpanded());
        EXPECT_EQ (listRow->createMenu(), nullptr);
        // Stops the test if the count differs, because the loop below indexes the child rows by
        // the expected count.
        ASSERT_EQ (listRow->getNumChildRows(), lists[i].second);

        for (int j = 0; j < lists[i].second; ++j)
        {
            auto* versionRow = dynamic_cast<SoftwareVersionTableRow*> (listRow->getChildRow (j));
            ASSERT_NE (versionRow, nullptr);
            EXPECT_EQ (versionRow->getTarget(), lists[i].first->getElement (j));
            EXPECT_EQ (versionRow->getNumChildRows(), 0);
            EXPECT_FALSE (versionRow->isDraggable());
        }
    }

    // Everything shows at once: the database, its two lists and the three versions.
    EXPECT_EQ (shown.getNumAccessibleRows(), 6);

    // The list row takes only owned vectors.
    SoftwareVersionOwnedVectorTableRow loose;
    // A target of the wrong type is refused by leaving the row without one. The same row then
    // accepts a real vector, so a refusal does not spoil it for later use.
    loose.setTarget (&launcher->availableVersions, true);
    EXPECT_FALSE (loose.hasTarget());
    loose.setTarget (&launcher->availableVersions.betaVersions, true);
    EXPECT_TRUE (loose.hasTarget());
}

TEST_F (VersionTablesTest, ColumnsFollowTheMainNameInTheOrderOfTheVersionCells)
{
    auto& shown = showIn ("SoftwareVersionSelectorTable");

    juce::StringArray names;

    for (int i = 0; i < shown.header.getNumColumns(); ++i)
        names.add (shown.header.getColumn (i)->name.getValue());

    // The main name column stands before the cells, so cell i of a version row belongs to column i
    // + 1. "commit hash", for example, is column 5 here and cell 4 in the test of the row's cells.
    EXPECT_EQ (names.joinIntoString ("|"), "name|branch|major version|minor version|build revision|commit hash|target platform");

    // The cell columns take the defaults, wide enough for their titles, numbers as texts.
    for (int i = 1; i < shown.header.getNumColumns(); ++i)
    {
        auto* column = shown.header.getColumn (i);
        SCOPED_TRACE (column->name.getValue());
        EXPECT_EQ (column->width.getValue(), 100);
        EXPECT_TRUE (column->visible.getValue());
        EXPECT_TRUE (column->resizable.getValue());
        EXPECT_FALSE (column->sortable.getValue());
    }
}

TEST_F (VersionTablesTest, AVersionRowShowsItsProgramAndItsFieldsAsReadOnlyLabels)
{
    showIn ("SoftwareVersionSelectorTable");
    // The beta version suits this check because its numbers 9, 2 and 1 all differ, so a cell tied
    // to the wrong number would show the wrong text. Its branch "9.2" also differs from the
    // support function's default "9.1".
    auto* version = beta (0);
    auto* row = rowOf (version);
    ASSERT_NE (row, nullptr);

    EXPECT_EQ (row->label.getValue(), "Palvo");

    // The object pointers are the version's own fields. Comparing them with the cells and labels
    // shows that these refer to the live values and not to copies with the same text.
    struct CellCase { const char* name; zek::Object* object; const char* text; juce::int64 justification; };
    const CellCase cases[] =
    {
        { "branch",          &version->branchName,     "9.2",        zek::Justification::middleCenter },
        { "major version",   &version->majorVersion,   "9",          zek::Justification::middleRight },
        { "minor version",   &version->minorVersion,   "2",          zek::Justification::middleRight },
        { "build revision",  &version->buildRevision,  "1",          zek::Justification::middleRight },
        { "commit hash",     &version->commitHash,     "0123456789", zek::Justification::middleCenter },
        { "target platform", &version->targetPlatform, "x64",        zek::Justification::middleCenter },
    };

    ASSERT_EQ (row->getCells().size(), std::size (cases));

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        const auto& expected = cases[i];
        SCOPED_TRACE (expected.name);
        const auto& cell = row->getCells()[(size_t) i];
        EXPECT_EQ (cell.declaration->getName(), expected.name);
        EXPECT_TRUE (cell.declaration->isReadOnly());
        EXPECT_EQ (cell.object->get(), expected.object);

        auto* widget = row->createCellWidget (i);
        ASSERT_NE (widget, nullptr);
        widget->addReference();
        auto* label = dynamic_cast<flox::LabelStringWidget*> (widget);
        // Expected rather than asserted: a fatal failure would leave the loop before the widget's
        // reference is given back at its end.
        EXPECT_NE (label, nullptr);

        if (label != nullptr)
        {
            EXPECT_EQ (label->getTarget(), expected.object);
            EXPECT_EQ (label->getText(), expected.text);
            EXPECT_EQ (label->justification.getValue(), expected.justification);
        }

        widget->releaseReference (true);
    }

    // A row without version: the base label, no cells.
    SoftwareVersionTableRow bare;
    // This row stands in no table, so the test asks for the cells itself. Without a version there
    // is nothing to declare them from, and the list stays empty.
    bare.ensureCellsDeclared();
    EXPECT_TRUE (bare.getCells().empty());
    EXPECT_EQ (bare.colorLabel.getColour(), SoftwareVersionTableRow::otherColour());
}

TEST_F (VersionTablesTest, TheCurrentVersionIsGreenRedWhileTheEngineRunsAndTheOthersBlack)
{
    showIn ("SoftwareVersionSelectorTable");
    auto* row = rowOf (stable (1));
    ASSERT_NE (row, nullptr);
    // The row was given only a version, yet it reaches the launcher that holds it. The addresses
    // are compared because the colour has to follow the launcher's own members.
    EXPECT_EQ (row->getLauncherCurrentVersion(), &launcher->currentVersion);
    EXPECT_EQ (row->getLauncherRunning(), &launcher->applicationRunning);

    // Each step changes the launcher as a mirror or the clients table would, then reads every row.
    struct Step { const char* what; std::function<void()> change; const char* colours; };
    // The steps build on each other, so their order matters. After "engine starts" the current
    // 9.1.7 is red ("brb"). Moving the current version to 9.1.8 keeps the engine running, so the
    // red moves with it ("rbb"), and stopping turns it green ("gbb"). The last step shows that a
    // running engine colours nothing while no version is current.
    const Step steps[] =
    {
        { "at start",                  [] {},                                                           "bgb" },
        { "engine starts",             [this] { launcher->applicationRunning.setValue (true); },       "brb" },
        { "current moves while running", [this] { launcher->currentVersion.set (stable (0), true); }, "rbb" },
        { "engine stops",              [this] { launcher->applicationRunning.setValue (false); },      "gbb" },
        { "current moves to the beta", [this] { launcher->currentVersion.set (beta (0), true); },      "bbg" },
        { "no current version",        [this] { launcher->currentVersion.set (nullptr, true); },       "bbb" },
        { "running without current",   [this] { launcher->applicationRunning.setValue (true); },       "bbb" },
    };

    for (const auto& step : steps)
    {
        step.change();
        // Nothing refreshes the table between the change and this reading, so the rows have to
        // recolour in response to the change itself.
        EXPECT_EQ (rowColours(), step.colours) << step.what;
    }
}

TEST_F (VersionTablesTest, ARowFollowsTheLauncherOfItsNewVersionAndVersionsOutsideALauncherStayBlack)
{
    showIn ("SoftwareVersionSelectorTable");
    auto* row = rowOf (stable (0));
    ASSERT_NE (row, nullptr);

    // Re-aimed at a version of no launcher: unbound and black, deaf to the old launcher.
    std::unique_ptr<zek::SoftwareVersion> stray (test::makeTestVersion (1, 0, 0));
    // The stray version belongs to the test and is deleted when it ends. The row is aimed back at
    // a launcher's version before that.
    row->setTarget (stray.get(), true);
    EXPECT_EQ (row->getLauncherCurrentVersion(), nullptr);
    EXPECT_EQ (row->getLauncherRunning(), nullptr);
    // Makes the row's former version current while the row shows the stray one, so it has to stay
    // black. It also sets up the last check: no further change follows, so the green there must
    // come from setting the target.
    launcher->currentVersion.set (stable (0), true);
    EXPECT_EQ (row->colorLabel.getColour(), SoftwareVersionTableRow::otherColour());

    // Back on the launcher's current version: bound again and green at once.
    row->setTarget (stable (0), true);
    EXPECT_EQ (row->getLauncherCurrentVersion(), &launcher->currentVersion);
    EXPECT_EQ (row->colorLabel.getColour(), SoftwareVersionTableRow::currentColour());
}

TEST_F (VersionTablesTest, ALauncherThatGoesWhileItsVersionsShowLeavesTheRowsUnbound)
{
    // A second launcher, as a mirror that is lost while the console shows its versions.
    auto* lost = dynamic_cast<ProgramLauncher*> (zek::findClass ("ProgramLauncher")->createObject());
    lost->availableVersions.stableVersions.append (test::makeTestVersion (9, 1, 8), false);
    auto* version = lost->availableVersions.stableVersions.getTypedElement (0);
    lost->currentVersion.set (version, true);

    SoftwareVersionTableRow row;
    row.setTarget (version, true);
    EXPECT_EQ (row.getLauncherCurrentVersion(), &lost->currentVersion);
    EXPECT_EQ (row.colorLabel.getColour(), SoftwareVersionTableRow::currentColour());

    // Deleted directly, since the test took no reference to this launcher. The row lives on the
    // stack and outlasts it, so it has to drop its target and both launcher pointers by itself.
    // The local version pointer must not be used after this.
    delete lost;
    EXPECT_EQ (row.getTarget(), nullptr);
    EXPECT_EQ (row.getLauncherCurrentVersion(), nullptr);
    EXPECT_EQ (row.getLauncherRunning(), nullptr);

    // The row is still usable, and nothing of the old launcher is touched again.
    row.setTarget (stable (1), true);
    // 9.1.7 is the current version of the fixture's launcher, so green here proves that the row
    // has bound itself to a different launcher after losing the first.
    EXPECT_EQ (row.colorLabel.getColour(), SoftwareVersionTableRow::currentColour());
}

//==============================================================================
TEST_F (VersionTablesTest, TheSelectorMenuOffersTheCallsThatFitWhetherTheEngineRuns)
{
    VersionTablesProcessor processor;
    launcher->setMessageProcessor (&processor);
    showIn ("SoftwareVersionSelectorTable");
    auto* row = rowOf (stable (1));
    ASSERT_NE (row, nullptr);

    // All four entries appear whether or not the engine runs, and each one's enabled state flips:
    // with the engine stopped only "Kill Application" is off, and with it running that is the only
    // one on.
    EXPECT_EQ (describeRowMenu (*row),
               "Start Application, Kill Application (off), Uninstall Version, Clear Application Configurations");
    EXPECT_EQ (lastMenuClass, "SoftwareVersionSelectorMenu");

    launcher->applicationRunning.setValue (true);
    // The helper creates a fresh menu on each call, so this text reflects the running state set
    // just before it.
    EXPECT_EQ (describeRowMenu (*row),
               "Start Application (off), Kill Application, Uninstall Version (off), Clear Application Configurations (off)");

    EXPECT_EQ (processor.received, 0);     // showing a menu sends nothing
    // The processor is a local of this test and is destroyed before the fixture releases the
    // launcher, so the launcher must let go of it here.
    launcher->setMessageProcessor (nullptr);
}

TEST_F (VersionTablesTest, EachSelectorCommandCarriesItsOwnCallWithACopyOfTheVersion)
{
    VersionTablesProcessor processor;
    launcher->setMessageProcessor (&processor);
    showIn ("SoftwareVersionSelectorTable");
    auto* version = stable (0);
    auto* menu = rowOf (version)->createMenu();
    ASSERT_NE (menu, nullptr);

    flox::ObjectMenuBuilder builder;
    // Called for its effect on the builder, which collects the commands. The popup it returns is
    // not needed.
    menu->createPopupMenu (builder);
    ASSERT_EQ (builder.getNumCommands(), 4);

    struct CommandCase { const char* name; zek::Class* callClass; bool hasVersion; };
    const CommandCase cases[] =
    {
        { "Start Application",                StartApplicationRemoteCallClass::getInstance(),               true },
        { "Kill Application",                 StopApplicationRemoteCallClass::getInstance(),                false },
        { "Uninstall Version",                UninstallVersionRemoteCallClass::getInstance(),               true },
        { "Clear Application Configurations", ClearApplicationConfigurationsRemoteCallClass::getInstance(), true },
    };

    // Collects the calls by address. Two commands sharing one call would leave fewer than four
    // entries, even if each passed its own checks.
    std::set<zek::RemoteCall*> calls;

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (cases[i].name);
        auto* command = dynamic_cast<RemoteCallCommand*> (builder.getCommand (i));
        ASSERT_NE (command, nullptr);
        EXPECT_EQ (command->getCaption(), cases[i].name);
        EXPECT_EQ (command->getTarget(), &processor);

        auto* call = command->remoteCall.get();
        ASSERT_NE (call, nullptr);
        EXPECT_EQ (call->getClass(), cases[i].callClass);
        calls.insert (call);

        // The stop call is not searched for a version. The other three go on to the comparison
        // below.
        if (! cases[i].hasVersion)
            continue;

        auto* copied = dynamic_cast<zek::SoftwareVersion*> (call->findVariable ("version"));
        ASSERT_NE (copied, nullptr);
        // Both checks are needed: the original version would pass the equality test too, and the
        // different address shows that the call carries a separate object.
        EXPECT_NE (copied, version);
        EXPECT_TRUE (copied->equals (*version)) << copied->toString();
    }

    EXPECT_EQ (calls.size(), 4u);
    menu->releaseReference();
    launcher->setMessageProcessor (nullptr);
}

TEST_F (VersionTablesTest, WithoutAProcessorTheCommandsSayThereIsNoTarget)
{
    showIn ("SoftwareVersionSelectorTable");
    auto* menu = rowOf (stable (1))->createMenu();
    ASSERT_NE (menu, nullptr);

    flox::ObjectMenuBuilder builder;
    menu->createPopupMenu (builder);
    // The launcher has no processor here, yet the menu still offers its four commands. The missing
    // target shows when a command runs, as text in the execution context.
    ASSERT_EQ (builder.getNumCommands(), 4);

    zek::ToStringExecutionContext context;
    builder.getCommand (0)->run (context);
    EXPECT_TRUE (context.getText().contains ("No target to send the remote call.")) << context.getText();
    menu->releaseReference();
}

TEST_F (VersionTablesTest, OnlyTheSelectorTableGivesVersionsItsMenu)
{
    // The downloads table: no menu at all; a plain table: the base row's menu, never the selector.
    showIn ("SoftwareVersionDownloadsTable");
    EXPECT_EQ (describeRowMenu (*rowOf (stable (0))), "<none>");
    // showIn overwrites the pointer, so the first table is released here. Until the next call the
    // pointer must not be used.
    table->releaseReference (true);

    showIn ("");
    // The returned text is ignored. What counts is the class name the helper leaves in
    // lastMenuClass.
    describeRowMenu (*rowOf (stable (0)));
    EXPECT_NE (lastMenuClass, "SoftwareVersionSelectorMenu");

    // The selector menu of a version outside any launcher offers nothing.
    std::unique_ptr<zek::SoftwareVersion> stray (test::makeTestVersion (1, 0, 0));
    SoftwareVersionSelectorTable selector;
    // Asks the table directly, because a version outside the database has no row to start from.
    // The menu exists and targets the version but yields an empty popup, unlike the downloads
    // table, where there is no menu at all.
    auto* menu = selector.createVersionMenu (*stray);
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getTarget(), stray.get());
    flox::ObjectMenuBuilder builder;
    EXPECT_EQ (flox::test::describeMenuPopup (menu->createPopupMenu (builder)), "");
    EXPECT_EQ (builder.getNumCommands(), 0);
    menu->releaseReference();
}

//==============================================================================
TEST_F (VersionTablesTest, TheEditorMakesTheTableItsClassNamesElseAPlainTable)
{
    struct EditorCase { const char* tableClass; const char* made; };
    const EditorCase cases[] =
    {
        { nullptr,                          "Table" },
        { "SoftwareVersionSelectorTable",   "SoftwareVersionSelectorTable" },
        { "SoftwareVersionDownloadsTable",  "SoftwareVersionDownloadsTable" },
        { "SoftwareVersion",                "Table" },      // not a table class
        { "SoftwareVersionDatabaseTable",   "Table" },      // abstract: makes nothing
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tableClass != nullptr ? c.tableClass : "unset");
        auto* editor = dynamic_cast<SoftwareVersionTableEditor*> (zek::findClass ("SoftwareVersionTableEditor")->createObject());
        ASSERT_NE (editor, nullptr);
        editor->addReference();
        // A new editor has no table class, which is the state the first case keeps by skipping
        // setClass.
        EXPECT_EQ (editor->tableClass.getClass(), nullptr);

        if (c.tableClass != nullptr)
            editor->tableClass.setClass (zek::findClass (c.tableClass), zek::Notify::yes);

        editor->setTarget (&launcher->availableVersions, true);
        editor->setBounds (0, 0, 600, 300);
        editor->initialize();

        auto* made = editor->getTable();
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getClass()->getClassExpressionText(), c.made);
        ASSERT_NE (made->getParent(), nullptr);
        EXPECT_EQ (made->getParent()->getParent(), editor);     // in the editor's table pointer
        ASSERT_NE (made->getRootRow(), nullptr);
        EXPECT_EQ (made->getRootRow()->getTarget(), &launcher->availableVersions);
        EXPECT_TRUE (made->header.hasColumn ("name"));
        EXPECT_NE (editor->getTableWidget(), nullptr);

        editor->deinitialize();
        editor->releaseReference (true);
    }
}

TEST_F (VersionTablesTest, TheEditorBuildsNothingForATargetThatIsNoDatabase)
{
    auto* editor = dynamic_cast<SoftwareVersionTableEditor*> (zek::findClass ("SoftwareVersionTableEditor")->createObject());
    editor->addReference();
    editor->tableClass.setClass (zek::findClass ("SoftwareVersionSelectorTable"), zek::Notify::yes);
    // The table class is valid here and the target is a list inside the database, so it is the
    // target alone that keeps the table from being made.
    editor->setTarget (&launcher->availableVersions.stableVersions, true);
    editor->setBounds (0, 0, 600, 300);
    editor->initialize();
    EXPECT_EQ (editor->getTable(), nullptr);

    // Re-aimed at a database: the table comes.
    editor->setTarget (&launcher->availableVersions, true);
    // The editor was initialised before the new target arrived and is not initialised again, so
    // setTarget has to build the table on its own.
    ASSERT_NE (editor->getTable(), nullptr);
    EXPECT_EQ (editor->getTable()->getRootRow()->getTarget(), &launcher->availableVersions);

    editor->deinitialize();
    editor->releaseReference (true);
}

TEST_F (VersionTablesTest, TheInstalledTabReadsItsTitlesAndRowLabelsWholeAtTheWindowsDefaultSize)
{
    // A launcher with versions, and one with none yet (where no cell column lends the lists' labels
    // its room).
    auto* empty = dynamic_cast<ProgramLauncher*> (zek::findClass ("ProgramLauncher")->createObject());
    ASSERT_NE (empty, nullptr);
    empty->addReference();

    for (auto* shownLauncher : { launcher, empty })
    {
        // Six rows are the database, its two lists and three versions. The empty launcher has the
        // database and two empty lists, which makes three.
        const auto rowsExpected = shownLauncher == launcher ? 6 : 3;
        SCOPED_TRACE (rowsExpected);

        // The "Installed" tab as the console shows it in a window of its default size (1700 by
        // 480): the right third, less the tabs' bars.
        auto* editor = dynamic_cast<SoftwareVersionTableEditor*> (zek::findClass ("SoftwareVersionTableEditor")->createObject());
        ASSERT_NE (editor, nullptr);
        editor->addReference();
        editor->tableClass.setClass (zek::findClass ("SoftwareVersionSelectorTable"), zek::Notify::yes);
        editor->setTarget (&shownLauncher->availableVersions, true);
        // A third of 1700 is about 566, so a width of 560 stays just under the tab's share of the
        // window.
        editor->setBounds (0, 0, 560, 330);
        editor->initialize();

        auto* tableWidget = editor->getTableWidget();
        auto* shown = editor->getTable();
        ASSERT_NE (tableWidget, nullptr);
        ASSERT_NE (shown, nullptr);
        // The loops below read row widgets, so any pending rebuild has to happen first.
        tableWidget->rebuildRowWidgetsIfNeeded();

        // Every column at least as wide as its title measures in the header's font.
        for (int i = 0; i < shown->header.getNumColumns(); ++i)
        {
            auto* column = shown->header.getColumn (i);
            SCOPED_TRACE (column->getCaption());
            EXPECT_GE (column->width.getValue(), flox::TableHeaderWidget::getCaptionWidth (column->getCaption()));
        }

        // Every row's label (the database, its two lists, the versions) has the room its text
        // measures, inside the label's borders, where the row lays it out in its main cell.
        juce::StringArray seen;

        // Ends at the first index without a row widget. With no widgets at all the body would
        // never run and nothing in it could fail, which is why the number of labels seen is
        // checked afterwards.
        for (int i = 0; auto* rowWidget = tableWidget->getRowWidget (i); ++i)
        {
            auto* defaultRow = dynamic_cast<flox::DefaultTableRowWidget*> (rowWidget);
            ASSERT_NE (defaultRow, nullptr) << i;
            auto* mainCell = dynamic_cast<flox::MainColumnTableRowWidget*> (defaultRow->getMainCell());
            ASSERT_NE (mainCell, nullptr) << i;
            auto* labelWidget = mainCell->getLabelWidget();
            ASSERT_NE (labelWidget, nullptr) << i;
            auto* label = labelWidget->getLabel();
            auto* cell = mainCell->getComponent();
            ASSERT_TRUE (label != nullptr && cell != nullptr) << i;
            const auto text = label->getText();
            SCOPED_TRACE (text);
            seen.add (text);

            // The text has only the width left between the borders: a label 100 wide with 5 on
            // either side, for instance, leaves 90.
            const auto room = label->getBorderSize().subtractedFrom (label->getLocalBounds()).getWidth();
            EXPECT_GE ((float) room, label->getFont().getStringWidthFloat (text));
            // A label can be wide enough for its text and still reach past its cell. Its bounds
            // are converted to the cell's coordinates so that the right edge can be compared with
            // the cell's width.
            EXPECT_LE (cell->getLocalArea (label, label->getLocalBounds()).getRight(), cell->getWidth());
        }

        EXPECT_TRUE (seen.contains ("Stable Versions")) << seen.joinIntoString ("|");
        EXPECT_EQ (seen.size(), rowsExpected) << seen.joinIntoString ("|");

        editor->deinitialize();
        editor->releaseReference (true);
    }

    // Released after the loop, since the editor of the second pass is aimed at this launcher's
    // versions.
    empty->releaseReference (true);
}

} // namespace
} // namespace launcher
