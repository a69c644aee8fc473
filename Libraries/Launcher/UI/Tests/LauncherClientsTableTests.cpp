/*
 * Checks the clients table through its editor without any connection: clients are appended to a
 * local vector, and a launcher is set by hand as the root of a client's space to play the mirror.
 * Each appended client gets a row, the mirror adds the launcher's cells to it, and later changes
 * to either object are observed in the row's cells, colour, label or rebuild notifications. Tests
 * that look at shown widgets first deliver the table widget's pending triggers, because the widget
 * follows the table only then. The fixture registers a small library of test classes before it
 * makes the editor and removes it after editor and clients are gone.
 */
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Table/DefaultTableRowWidget.h"
#include "Flox/Table/TableHeaderWidget.h"
#include "Flox/Table/TableMainColumnAccess.h"
#include "Flox/Table/Tests/TableWidgetTestSupport.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Flox/ValueWidget/NumberDefaultWidget.h"
#include "Launcher/LauncherClient.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/LauncherClientOwnedVectorTableRow.h"
#include "Launcher/UI/LauncherClientTableRow.h"
#include "Launcher/UI/LauncherClientsTable.h"
#include "Launcher/UI/LauncherClientsTableEditor.h"
#include "Launcher/UI/SoftwareVersionWeakPointerDefaultWidget.h"
#include "Launcher/UI/Tests/SoftwareVersionTestSupport.h"
#include "Zek/Application/Program.h"

namespace launcher
{
namespace
{
//==============================================================================
/** Stands in for the client menu while its class is not registered: the table makes its menus by
    that class name only. */
class ClientsTableStandInMenu : public flox::Menu<LauncherClientsTable>
{
};

class ClientsTableStandInMenuClass : public zek::CppClassOf<ClientsTableStandInMenu, ClientsTableStandInMenuClass>
{
public:
    ClientsTableStandInMenuClass() : CppClassOf ({ "Menu(LauncherClientsTable)" }) {}
};

/** A record whose clients list is declared not editable: its rows cannot be deleted. */
class ClientsTableFixedRecord : public zek::Object
{
public:
    // The "editable" attribute is declared on the record's variable and not on the list itself;
    // the parent link ties the list to the record that carries the declaration.
    ClientsTableFixedRecord()   { fixedClients.setParent (this); }
    zek::OwnedVector<LauncherClient> fixedClients;
};

class ClientsTableFixedRecordClass : public zek::CppClassOf<ClientsTableFixedRecord, ClientsTableFixedRecordClass>
{
public:
    // Declares fixedClients with "editable" set to "false", the one difference from an ordinary
    // clients list that the refusal test depends on.
    ClientsTableFixedRecordClass()
        : CppClassOf ({ "Object", false, {},
                        { ZEK_VARIABLE (ClientsTableFixedRecord, fixedClients, "OwnedVector(LauncherClient)", false,
                                        { { "editable", "false" } }) } })
    {
    }
};

class ClientsTableTestLibrary : public zek::Library
{
public:
    ClientsTableTestLibrary()
    {
        addClass<ClientsTableFixedRecordClass> ("ClientsTableFixedRecord");

        if (zek::findClass ("LauncherClientMenu") == nullptr)
            addClass<ClientsTableStandInMenuClass> ("LauncherClientMenu");
    }

    // The fixture's destructor removes the library by this same text, so the two strings have to
    // change together.
    juce::String getLibraryName() const override    { return "LauncherClientsTableTests"; }
};

/** A menu made for the test, released at the end of its scope. */
struct HeldClientMenu
{
    // Takes the pointer without adding a reference and still releases one at the end, so the menu
    // must arrive with a reference meant for the caller. Null is accepted, which lets a test
    // assert on it afterwards.
    explicit HeldClientMenu (flox::ObjectMenu* m) : menu (m) {}
    ~HeldClientMenu()       { if (menu != nullptr) menu->releaseReference(); }
    flox::ObjectMenu* operator->() const    { return menu; }
    flox::ObjectMenu* menu;
};

//==============================================================================
/** The console's model, a clients vector and the clients table's editor over it (made by class,
    600 x 300, initialised). */
class ClientsTableTest : public test::ConsoleVersionsModel
{
protected:
    // The library goes in first, so its class names can be found by the time the table asks for
    // them. The editor is reference counted: the fixture takes one reference here and gives it
    // back in the destructor.
    ClientsTableTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ClientsTableTestLibrary>());
        editor = dynamic_cast<LauncherClientsTableEditor*> (zek::findClass ("LauncherClientsTableEditor")->createObject());
        editor->addReference();
        editor->setTarget (&clients, true);
        editor->setBounds (0, 0, 600, 300);
        editor->initialize();
    }

    // Undoes the constructor in reverse. The editor goes before the clients that its rows show,
    // and the default objects are reset while the test library is still registered. If no
    // top-level library exists any more, there is nothing to remove and none is created for it.
    ~ClientsTableTest() override
    {
        editor->deinitialize();
        editor->releaseReference (true);
        clients.clear (false);

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("LauncherClientsTableTests");
        }
    }

    // Fills the client silently and appends it last, so its row starts from finished values. The
    // host's last number is the count of clients already listed plus one: the first client ends in
    // 1, the second in 2. The vector owns the client, and the reference returned holds until the
    // client is removed.
    LauncherClient& addClient (const juce::String& name, juce::int64 launcherState = LauncherState::disconnected,
                               juce::int64 applicationState = ApplicationState::stopped)
    {
        auto* client = new LauncherClient();
        client->identifier.setValue (name, zek::Notify::no);
        client->alivePacketInitialAddress.host.setValue ("10.0.0." + juce::String (clients.getNumElements() + 1), zek::Notify::no);
        client->launcherState.setValue (launcherState, zek::Notify::no);
        client->applicationState.setValue (applicationState, zek::Notify::no);
        clients.append (client, true);
        return *client;
    }

    /** A launcher with two stable versions and one beta, the current one 9.1.7, as the client's
        mirrored root. */
    static ProgramLauncher& mirror (LauncherClient& client)
    {
        auto* launcher = dynamic_cast<ProgramLauncher*> (zek::findClass ("ProgramLauncher")->createObject());
        launcher->availableVersions.stableVersions.append (test::makeTestVersion (9, 1, 8), false);
        launcher->availableVersions.stableVersions.append (test::makeTestVersion (9, 1, 7), false);
        launcher->availableVersions.betaVersions.append (test::makeTestVersion (9, 2, 1, "9.2"), false);
        // Element 1 is the second version appended, 9.1.7. A test that sets element 0, 9.1.8,
        // therefore makes a real change.
        launcher->currentVersion.set (launcher->availableVersions.stableVersions.getTypedElement (1), false);
        // The launcher is complete before it becomes the root, so the row meets its versions and
        // its current version in one step. The returned reference is good only while this launcher
        // stays the root.
        client.launcherSpace.setRootObject (launcher, true);
        return *launcher;
    }

    // Asks the editor each time instead of keeping a reference, because the editor drops its table
    // when it is aimed at something other than clients. It must not be called while the editor has
    // no table.
    flox::Table& table()        { return *editor->getTable(); }

    // Null when the client has no row, or when its row is of another type.
    LauncherClientTableRow* rowOf (LauncherClient& client)
    {
        return dynamic_cast<LauncherClientTableRow*> (table().findRow (&client));
    }

    // Keeps the row's own cell order, so comparing the joined names checks the order as well as
    // the presence of the cells.
    static juce::StringArray cellNames (flox::ObjectTableRow& row)
    {
        juce::StringArray names;

        for (auto& cell : row.getCells())
            names.add (cell.declaration->getName());

        return names;
    }

    // Gives null for a missing cell, for a cell without a pointer and for a pointer that has lost
    // its object. A test that means the last case has to check separately that the cell exists.
    static zek::Object* cellObject (flox::ObjectTableRow& row, const juce::String& name)
    {
        const auto index = row.getCellIndex (name);

        if (index < 0)
            return nullptr;

        auto& pointer = row.getCells()[(size_t) index].object;
        return pointer != nullptr ? pointer->get() : nullptr;
    }

    // Lists hidden columns too: "connected" and "running" are among the names although they start
    // out not visible.
    juce::StringArray columnNames()
    {
        juce::StringArray names;

        for (int i = 0; i < table().header.getNumColumns(); ++i)
            names.add (table().header.getColumn (i)->name.getValue());

        return names;
    }

    zek::OwnedVector<LauncherClient> clients;
    // Holds the reference taken in the constructor; the table and its widget are reached through
    // it.
    LauncherClientsTableEditor* editor = nullptr;
};

//==============================================================================
TEST_F (ClientsTableTest, TheEditorShowsTheClientsInItsOwnTableWithSeveralRowsSelectable)
{
    auto& alpha = addClient ("alpha");
    auto& beta = addClient ("Beta");

    ASSERT_NE (editor->getTable(), nullptr);
    EXPECT_NE (dynamic_cast<LauncherClientsTable*> (editor->getTable()), nullptr);
    // The declared variable "table" is the editor's own pointer to it.
    auto* declared = editor->findVariable ("table");
    ASSERT_NE (declared, nullptr);
    EXPECT_EQ (dynamic_cast<zek::ObjectOwnedPointer*> (declared)->get(), editor->getTable());

    ASSERT_NE (editor->getTableWidget(), nullptr);
    EXPECT_TRUE (editor->getTableWidget()->multipleSelectionEnabled.getValue());
    EXPECT_TRUE (editor->layoutOptions.stretchInParentHorizontal.getValue());
    EXPECT_TRUE (editor->layoutOptions.stretchInParentVertical.getValue());

    // The root row is the vector's (hidden); one client row per client, in the vector's order.
    auto* root = dynamic_cast<LauncherClientOwnedVectorTableRow*> (table().getRootRow());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTarget(), &clients);
    EXPECT_FALSE (root->isRowVisible());
    ASSERT_EQ (table().getNumAccessibleRows(), 2);
    EXPECT_EQ (table().getAccessibleRow (0)->getTarget(), &alpha);
    EXPECT_EQ (table().getAccessibleRow (1)->getTarget(), &beta);
    ASSERT_NE (rowOf (alpha), nullptr);
    EXPECT_EQ (rowOf (alpha)->label.getValue(), "alpha");
    // A client is a leaf in the table: its mirrored launcher shows up as cells of the same row,
    // not as child rows.
    EXPECT_TRUE (rowOf (alpha)->getChildObjects().empty());
    EXPECT_FALSE (rowOf (alpha)->isDraggable());

    // Aimed at something else, the table goes; back at the clients, a new table widget selects
    // several rows again.
    zek::StringObject notClients;
    // The string object lives on the stack of this test, so the editor has to be aimed back at the
    // clients before the test ends.
    editor->setTarget (&notClients, true);
    EXPECT_EQ (editor->getTable(), nullptr);
    editor->setTarget (&clients, true);
    ASSERT_NE (editor->getTableWidget(), nullptr);
    EXPECT_TRUE (editor->getTableWidget()->multipleSelectionEnabled.getValue());
    EXPECT_EQ (editor->getTable()->getNumAccessibleRows(), 2);
}

TEST_F (ClientsTableTest, TheColumnsComeInOrderWithTheirWidthsAndFpsComesWithTheFirstRow)
{
    struct Expected { const char* name; int width; bool resizable; bool visible; };
    // In header order. The width is a lower bound for the check: "last status" declares 20, and if
    // its caption needs more than that in the header's font, the caption's width is the one
    // expected.
    const Expected declared[] =
    {
        { "host name",         100, true,  true  },
        { "address",           90,  true,  true  },
        { "launcher state",    90,  false, true  },
        { "application state", 90,  false, true  },
        { "last status",       20,  false, true  },
        { "version",           164, true,  true  },
        { "auto restart",      62,  false, true  },
        { "connected",         62,  false, false },
        { "running",           62,  false, false },
        { "GPU MEM",           192, false, true  },
    };

    // Being a lambda without a result, it can use ASSERT: a missing column ends the check of that
    // column and the others are still tried.
    auto check = [this] (const Expected& e)
    {
        SCOPED_TRACE (e.name);
        auto* column = table().header.findColumn (e.name);
        ASSERT_NE (column, nullptr);
        // Its declared width, unless its title needs more in the header's font.
        const auto titleWidth = flox::TableHeaderWidget::getCaptionWidth (column->getCaption());
        EXPECT_EQ (column->width.getValue(), std::max (e.width, titleWidth));
        EXPECT_GE (column->width.getValue(), titleWidth);
        EXPECT_EQ (column->resizable.getValue(), e.resizable);
        EXPECT_EQ (column->visible.getValue(), e.visible);
        EXPECT_FALSE (column->sortable.getValue());
    };

    // No client yet: the table's own columns only.
    juce::StringArray names;

    for (auto& e : declared)
    {
        names.add (e.name);
        check (e);
    }

    EXPECT_EQ (columnNames().joinIntoString ("|"), names.joinIntoString ("|"));

    // The first row brings "FPS" at the end, with the column defaults.
    addClient ("alpha");
    ASSERT_EQ (table().getNumAccessibleRows(), 1);
    // The same list grows by one name, so the comparison also shows that the first row left the
    // ten declared columns in their places.
    names.add ("FPS");
    EXPECT_EQ (columnNames().joinIntoString ("|"), names.joinIntoString ("|"));
    check ({ "FPS", 100, true, true });

    // A column the operator showed stays shown when the table is configured again.
    table().header.findColumn ("connected")->visible.setValue (true);
    // Aiming at the same vector configures the table a second time. An equal column count means
    // that neither the declared columns nor "FPS" were added again.
    editor->setTarget (&clients, true);
    EXPECT_TRUE (table().header.findColumn ("connected")->visible.getValue());
    EXPECT_EQ (columnNames().size(), names.size());
}

TEST_F (ClientsTableTest, ARowShowsTheClientsLiveVariablesThenTheMirroredLaunchersOnes)
{
    auto& client = addClient ("alpha", LauncherState::connected);
    auto* row = rowOf (client);
    ASSERT_NE (row, nullptr);

    // Before mirroring: the client side only.
    EXPECT_EQ (cellNames (*row).joinIntoString ("|"), "address|launcher state|application state|connected|GPU MEM|FPS");
    // Compares addresses, not values: each cell must refer to the client's own variable, so that a
    // later change of the value reaches the cell.
    EXPECT_EQ (cellObject (*row, "address"), &client.alivePacketInitialAddress.host);
    EXPECT_EQ (cellObject (*row, "launcher state"), &client.launcherState);
    EXPECT_EQ (cellObject (*row, "application state"), &client.applicationState);
    EXPECT_EQ (cellObject (*row, "connected"), &client.getConnectedFlag());
    EXPECT_EQ (cellObject (*row, "GPU MEM"), &client.gpuRamUsage);
    EXPECT_EQ (cellObject (*row, "FPS"), &client.gpuRate);
    EXPECT_EQ (row->getMirroredLauncher(), nullptr);

    // The mirror arrives: the launcher's cells join, bound to its live variables.
    auto& launcher = mirror (client);
    EXPECT_EQ (row->getMirroredLauncher(), &launcher);
    // The four launcher cells do not go to the end. They come after "application state" and before
    // "connected", which makes ten cells out of six.
    EXPECT_EQ (cellNames (*row).joinIntoString ("|"),
               "address|launcher state|application state|version|last status|auto restart|running|connected|GPU MEM|FPS");
    EXPECT_EQ (cellObject (*row, "version"), &launcher.currentVersion);
    EXPECT_EQ (cellObject (*row, "last status"), &launcher.status);
    EXPECT_EQ (cellObject (*row, "auto restart"), &launcher.settings.autoRestartCurrentVersion);
    EXPECT_EQ (cellObject (*row, "running"), &launcher.applicationRunning);

    // The mirror is cleared: the launcher's cells keep their places but show nothing, and the row
    // no longer follows the launcher.
    client.launcherSpace.clear();
    EXPECT_EQ (row->getMirroredLauncher(), nullptr);
    EXPECT_EQ (row->getLauncherCurrentVersion(), nullptr);
    EXPECT_EQ (row->getLauncherRunning(), nullptr);
    // Needed before the loop below, since cellObject also gives null for a name that has no cell.
    // Ten cells prove that the nulls come from emptied pointers.
    ASSERT_EQ (cellNames (*row).size(), 10);

    for (auto* name : { "version", "last status", "auto restart", "running" })
        EXPECT_EQ (cellObject (*row, name), nullptr) << name;

    EXPECT_EQ (cellObject (*row, "launcher state"), &client.launcherState);
}

// Looks at the widgets on screen and not at the row's cells. An emptied cell stays in the row, yet
// its widget must go, and it must come back bound to the next mirror. A second client with a
// mirror of its own shows that the neighbouring row is left alone.
TEST_F (ClientsTableTest, TheRowOfALauncherThatDiedShowsNothingInItsLaunchersCellsUntilItReturns)
{
    auto& alpha = addClient ("alpha", LauncherState::connected, ApplicationState::serverRunning);
    auto& beta = addClient ("beta", LauncherState::connected, ApplicationState::serverRunning);
    mirror (alpha);
    mirror (beta);
    auto* tableWidget = editor->getTableWidget();
    ASSERT_NE (tableWidget, nullptr);
    flox::test::deliverTableWidgetTriggers (*tableWidget);

    // The cell widget that the table widget shows in a column of the client's row, or null.
    auto shownCell = [&] (LauncherClient& client, const char* column) -> flox::Widget*
    {
        // Delivered on every look, so that a caller sees the widgets as they are after its latest
        // change to a mirror or to the vector.
        flox::test::deliverTableWidgetTriggers (*tableWidget);

        // Row widgets are counted up until the first null. The client is matched through the row's
        // target, so the result does not depend on the row's position.
        for (int i = 0; auto* rowWidget = tableWidget->getRowWidget (i); ++i)
            if (auto* row = rowWidget->getTypedTarget(); row != nullptr && row->getTarget() == &client)
                if (auto* cells = dynamic_cast<flox::DefaultTableRowWidget*> (rowWidget))
                    return cells->findCell (column);

        return nullptr;
    };

    const char* launcherColumns[] = { "version", "last status", "auto restart", "running" };

    // Establishes that all four cells are shown beforehand; without it their absence after the
    // clear would prove nothing.
    for (auto* column : launcherColumns)
        ASSERT_NE (shownCell (alpha, column), nullptr) << column;

    // The launcher dies: the connection drops and the client clears its mirror. Its
    // version and flags are no longer shown; the client's own cells and the other row stay.
    alpha.launcherSpace.clear();

    for (auto* column : launcherColumns)
    {
        EXPECT_EQ (shownCell (alpha, column), nullptr) << column;
        EXPECT_NE (shownCell (beta, column), nullptr) << column;
    }

    for (auto* column : { "address", "launcher state", "application state", "GPU MEM" })
        EXPECT_NE (shownCell (alpha, column), nullptr) << column;

    // It returns: its cells show the new mirror.
    auto& again = mirror (alpha);
    auto* combo = dynamic_cast<flox::ObjectValueWidget*> (shownCell (alpha, "version"));
    ASSERT_NE (combo, nullptr);
    // The target has to be the new launcher's variable. A widget that merely reappeared with its
    // former target would fail here.
    EXPECT_EQ (combo->getTarget(), &again.currentVersion);

    // A mirrored client deleted while its row is shown takes its row with it.
    clients.removeAt (1, true);
    ASSERT_EQ (table().getNumAccessibleRows(), 1);
    // beta was element 1, so its row is gone and the lookup runs through the remaining row widgets
    // without a match.
    EXPECT_EQ (shownCell (beta, "version"), nullptr);
    EXPECT_NE (shownCell (alpha, "version"), nullptr);
}

TEST_F (ClientsTableTest, AMirrorThatBringsTheVersionsAndTheCurrentOneAtOnceShowsTheCurrentOne)
{
    // A launcher that restarted comes back whole in one mirror: its current version's pointer holds
    // the address of a version that the space registers only after it announced the root.
    const zek::Program program ("ClientsTableTests");     // addresses resolve in a running program
    auto& client = addClient ("alpha", LauncherState::connected);
    auto* tableWidget = editor->getTableWidget();
    ASSERT_NE (tableWidget, nullptr);
    flox::test::deliverTableWidgetTriggers (*tableWidget);

    auto* launcher = dynamic_cast<ProgramLauncher*> (zek::findClass ("ProgramLauncher")->createObject());
    auto* version = test::makeTestVersion (9, 1, 8);
    constexpr juce::uint64 versionUid = 0x5eed;
    // The version carries the same uid that the address below names. The pointer is given that
    // address instead of the object, so it finds the version only through the uid.
    version->setUid (versionUid);
    launcher->availableVersions.stableVersions.append (version, false);
    launcher->currentVersion.setAddress (zek::VariableAddress (versionUid), false);
    client.launcherSpace.setRootObject (launcher, true);
    // Setting the root was enough to resolve the address. What remains to be shown is that the
    // widget displays the resolved version too.
    ASSERT_EQ (launcher->currentVersion.get(), version);

    // What the table widget shows in the row's version cell, once the messages of the moment are handled.
    const auto shown = [&]
    {
        // Lets the message loop run for 20 milliseconds, so messages posted while the root was
        // being set are handled before the triggers are delivered.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        flox::test::deliverTableWidgetTriggers (*tableWidget);

        for (int i = 0; auto* rowWidget = tableWidget->getRowWidget (i); ++i)
            if (auto* cells = dynamic_cast<flox::DefaultTableRowWidget*> (rowWidget))
                if (auto* combo = dynamic_cast<SoftwareVersionWeakPointerDefaultWidget*> (cells->findCell ("version")))
                    if (auto* box = combo->getContentComponent())
                        return box->getText();

        // A text that no version has, so a failed comparison tells a missing cell from a combo box
        // with the wrong or an empty text.
        return juce::String ("<no cell>");
    };

    EXPECT_EQ (shown(), "9.1.8");
}

TEST_F (ClientsTableTest, TheLaunchersRunningFlagAndCurrentVersionRebuildTheCellsStateChangesDoNot)
{
    auto& client = addClient ("alpha", LauncherState::connected);
    auto& launcher = mirror (client);
    auto* row = rowOf (client);
    ASSERT_NE (row, nullptr);

    int rebuilds = 0;
    // Counts each notification from the row's columnsDirty object; its count refers to the test's
    // own variable, which the expectations read directly.
    struct Counter : zek::View
    {
        explicit Counter (int& n) : count (n) {}
        void objectChanged (zek::Object&, zek::Object&) override   { ++count; }
        int& count;
    } counter (rebuilds);
    // Attached after the mirror was set, so the rebuild that the mirror itself causes is not part
    // of the count.
    counter.attach (row->columnsDirty);

    client.applicationState.setValue (ApplicationState::applicationRunning, zek::Notify::yes);
    client.launcherState.setValue (LauncherState::dead, zek::Notify::yes);
    // Both state changes notify, yet the count stays at 0: a state shows in an existing cell and
    // in the colour, and needs no new cells.
    EXPECT_EQ (rebuilds, 0);

    launcher.applicationRunning.setValue (true, zek::Notify::yes);
    EXPECT_EQ (rebuilds, 1);
    // Moves from 9.1.7, where mirror() left it, to 9.1.8. This is the second launcher change, so
    // the count goes from 1 to 2.
    launcher.currentVersion.set (launcher.availableVersions.stableVersions.getTypedElement (0), true);
    EXPECT_EQ (rebuilds, 2);
    // The view is detached while both it and the row still exist.
    counter.detach (row->columnsDirty);
}

TEST_F (ClientsTableTest, TheHostNameIsGreenOrangeOrRedByTheClientsStates)
{
    struct Case { juce::int64 launcherState, applicationState; juce::Colour expected; };
    const auto green = juce::Colour::fromFloatRGBA (0.0f, 1.0f, 0.0f, 1.0f);
    const auto orange = juce::Colour::fromFloatRGBA (1.0f, 0.5f, 0.15f, 1.0f);
    const auto red = juce::Colour::fromFloatRGBA (1.0f, 0.0f, 0.0f, 1.0f);
    // Green takes a connected launcher together with a running server. Connected with one of the
    // other two running states gives orange, and connected but stopped gives red. The last three
    // cases pair a launcher that is not connected with running applications, to show that the
    // launcher's state decides first.
    const Case cases[] =
    {
        { LauncherState::connected,            ApplicationState::serverRunning,        green  },
        { LauncherState::connected,            ApplicationState::applicationRunning,   orange },
        { LauncherState::connected,            ApplicationState::serverBroadcastAlive, orange },
        { LauncherState::connected,            ApplicationState::stopped,              red    },
        { LauncherState::aliveButDisconnected, ApplicationState::serverRunning,        red    },
        { LauncherState::dead,                 ApplicationState::applicationRunning,   red    },
        { LauncherState::disconnected,         ApplicationState::serverRunning,        red    },
    };

    auto& client = addClient ("alpha");
    auto* row = rowOf (client);
    ASSERT_NE (row, nullptr);

    // Each change recolours the row as it happens (launcher state first, then the application's).
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.launcherState) + " " + juce::String (c.applicationState));
        client.launcherState.setValue (c.launcherState, zek::Notify::yes);
        client.applicationState.setValue (c.applicationState, zek::Notify::yes);
        EXPECT_EQ (row->colorLabel.getColour(), c.expected);
    }

    // A row without a client is red.
    LauncherClientTableRow loose;
    // Coloured green beforehand, so the red found afterwards can only have been set by declaring
    // the cells.
    loose.colorLabel.setColour (green);
    loose.ensureCellsDeclared();
    EXPECT_EQ (loose.colorLabel.getColour(), red);
    EXPECT_TRUE (loose.getCells().empty());
}

TEST_F (ClientsTableTest, OnlyThisMachinesExactNameIsBold)
{
    const auto here = juce::SystemStats::getComputerName();
    ASSERT_TRUE (here.isNotEmpty());
    // Takes the upper-case form, or the lower-case one if the name is all capitals already. A name
    // without letters, such as "1234", has no other form; both are equal then and the last check
    // is skipped.
    auto otherCase = here.toUpperCase() != here ? here.toUpperCase() : here.toLowerCase();

    auto& local = addClient (here);
    auto& other = addClient ("some-other-host");
    ASSERT_NE (rowOf (local), nullptr);
    EXPECT_TRUE (rowOf (local)->labelBold.getValue());
    EXPECT_FALSE (rowOf (other)->labelBold.getValue());

    // A new identifier relabels the row and decides the bold flag again.
    other.identifier.setValue (here, zek::Notify::yes);
    EXPECT_TRUE (rowOf (other)->labelBold.getValue());
    EXPECT_EQ (rowOf (other)->label.getValue(), here);

    if (otherCase != here)
    {
        local.identifier.setValue (otherCase, zek::Notify::yes);
        EXPECT_FALSE (rowOf (local)->labelBold.getValue()) << otherCase;
        EXPECT_EQ (rowOf (local)->label.getValue(), otherCase);
    }
}

TEST_F (ClientsTableTest, CellsGetLabelsTheVersionComboAndTheMeter)
{
    auto& client = addClient ("alpha", LauncherState::connected, ApplicationState::serverRunning);
    auto& launcher = mirror (client);
    auto* row = rowOf (client);
    ASSERT_NE (row, nullptr);

    auto widgetOf = [row] (const char* name)
    {
        // Goes straight to the row's factory method, so the choice of widget is tested without a
        // table widget or a layout. The name must belong to a cell of the row, since the index is
        // passed on unchecked.
        auto* widget = row->createCellWidget (row->getCellIndex (name));

        if (widget != nullptr)
            widget->addReference();

        // The deleter gives back the reference taken above, so the widget is let go at the end of
        // each block or loop pass, including when an ASSERT returns early.
        return std::unique_ptr<flox::Widget, void (*) (flox::Widget*)> (widget, [] (flox::Widget* w) { if (w != nullptr) w->releaseReference(); });
    };

    {
        auto widget = widgetOf ("address");
        auto* label = dynamic_cast<flox::LabelStringWidget*> (widget.get());
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getText(), "10.0.0.1");
        EXPECT_EQ (label->justification.getValue(), zek::Justification::bottomLeft);
    }

    struct EnumCase { const char* name; const char* text; };

    for (auto& c : { EnumCase { "launcher state", "Connected" }, EnumCase { "application state", "Server Running" } })
    {
        SCOPED_TRACE (c.name);
        auto widget = widgetOf (c.name);
        auto* label = dynamic_cast<flox::LabelStringWidget*> (widget.get());
        ASSERT_NE (label, nullptr);
        // The cell shows the enumeration's label text, not the number stored in the variable.
        EXPECT_EQ (label->getText(), c.text);
        EXPECT_EQ (label->justification.getValue(), zek::Justification::middleCenter);
    }

    {
        auto widget = widgetOf ("version");
        auto* combo = dynamic_cast<SoftwareVersionWeakPointerDefaultWidget*> (widget.get());
        ASSERT_NE (combo, nullptr);
        // The combo needs two things from the mirror: the available versions to choose from, and
        // the current version's pointer as the target it shows and sets.
        EXPECT_EQ (combo->database.get(), &launcher.availableVersions);
        EXPECT_EQ (combo->getTarget(), &launcher.currentVersion);
    }
    {
        auto widget = widgetOf ("GPU MEM");
        ASSERT_NE (widget, nullptr);
        EXPECT_EQ (widget->getClass(), zek::findClass ("MeterWidget"));
        EXPECT_EQ (dynamic_cast<flox::ObjectValueWidget*> (widget.get())->getTarget(), &client.gpuRamUsage);
    }

    // The frame rate reads as the memory beside it does: to a tenth, however precise the engine's figure.
    for (auto [rate, text] : { std::pair<double, const char*> { 25.8436, "25.8" }, { 59.94, "59.9" }, { 50.0, "50.0" } })
    {
        SCOPED_TRACE (text);
        client.gpuRate.setValue (rate);
        auto widget = widgetOf ("FPS");
        auto* number = dynamic_cast<flox::NumberDefaultWidget*> (widget.get());
        ASSERT_NE (number, nullptr);
        // The widget is sized and initialised by hand because no table does it here; its content
        // component is read only after that, and deinitialize ends the pass.
        number->setBounds (0, 0, 100, 20);
        number->initialize();
        ASSERT_NE (number->getContentComponent(), nullptr);
        // Compares the text before the first space, so anything that follows the number after a
        // space does not matter.
        EXPECT_EQ (number->getContentComponent()->getText().upToFirstOccurrenceOf (" ", false, false), text);
        number->deinitialize();
    }

    // The others are their objects' default widgets (the Boolean editor for the flags).
    for (auto* name : { "connected", "running", "auto restart", "FPS", "last status" })
    {
        SCOPED_TRACE (name);
        auto widget = widgetOf (name);
        auto* valueWidget = dynamic_cast<flox::ObjectValueWidget*> (widget.get());
        ASSERT_NE (valueWidget, nullptr);
        // Separates these cells from the label cells checked above, which are value widgets for
        // text; here that class must not appear.
        EXPECT_EQ (dynamic_cast<flox::LabelStringWidget*> (valueWidget), nullptr);
        EXPECT_EQ (valueWidget->getTarget(), cellObject (*row, name));
    }
}

TEST_F (ClientsTableTest, MenusActOnTheRightClickedRowOrOnTheSelectionItBelongsTo)
{
    auto& a = addClient ("a");
    auto& b = addClient ("b");
    auto& c = addClient ("c");
    auto& d = addClient ("d");
    auto& clientsTable = dynamic_cast<LauncherClientsTable&> (table());
    auto* access = flox::getTableMainColumnAccess();
    ASSERT_NE (access, nullptr);

    // Reads the clients that a menu would act on. Creating a menu fills this selection, so each
    // expectation below looks at it after the menu was made.
    auto selected = [&clientsTable]
    {
        std::vector<zek::Object*> objects = clientsTable.selectedClients.getObjects();
        return objects;
    };

    // The first call replaces the selection and the next two add to it, which gives a, b and c; d
    // stays outside.
    clientsTable.selectTarget (&a, false, false);
    clientsTable.selectTarget (&b, true, false);
    clientsTable.selectTarget (&c, true, false);
    ASSERT_EQ (clientsTable.selectedRowTargets.getNumSelected(), 3);

    // A row of the selection: the menu acts on the three.
    {
        HeldClientMenu menu (access->createMenuForRow (*rowOf (b)));
        ASSERT_NE (menu.menu, nullptr);
        EXPECT_EQ (menu->getClass(), zek::findClass ("LauncherClientMenu"));
        // The menu is aimed at the table and not at a client. Its clients come from the table's
        // selectedClients, which is why that selection must be right before the menu is used.
        EXPECT_EQ (menu->getTarget(), &clientsTable);
        EXPECT_EQ (selected(), (std::vector<zek::Object*> { &a, &b, &c }));
    }
    // A row outside it: on that row's client alone.
    {
        HeldClientMenu menu (access->createMenuForRow (*rowOf (d)));
        ASSERT_NE (menu.menu, nullptr);
        EXPECT_EQ (menu->getTarget(), &clientsTable);
        EXPECT_EQ (selected(), (std::vector<zek::Object*> { &d }));
    }
    // The only selected row: on its client.
    clientsTable.selectTarget (&c, false, false);
    {
        HeldClientMenu menu (access->createMenuForRow (*rowOf (c)));
        ASSERT_NE (menu.menu, nullptr);
        EXPECT_EQ (selected(), (std::vector<zek::Object*> { &c }));
    }

    // A selection mixing clients with something else gives no menu and leaves the clients as they were.
    zek::ObjectSelection mixed;
    // The mix begins with a valid client. With c left from the block above, the unchanged result {
    // c } shows that a was not taken over before the vector was turned down.
    mixed.add (&a, false);
    mixed.add (&clients, false);
    EXPECT_EQ (clientsTable.createSelectionMenu (mixed), nullptr);
    EXPECT_EQ (selected(), (std::vector<zek::Object*> { &c }));

    // An empty selection passes and empties the clients.
    zek::ObjectSelection none;
    {
        HeldClientMenu menu (clientsTable.createSelectionMenu (none));
        ASSERT_NE (menu.menu, nullptr);
        EXPECT_TRUE (selected().empty());
    }

    // A row without a client has no menu.
    LauncherClientTableRow loose;
    EXPECT_EQ (loose.createMenu(), nullptr);
}

TEST_F (ClientsTableTest, DeleteOnSeveralRowsDisconnectsTheirClientsBeforeRemovingThem)
{
    auto& a = addClient ("a");
    auto& b = addClient ("b");
    auto& c = addClient ("c");
    auto* tableWidget = editor->getTableWidget();
    ASSERT_NE (tableWidget, nullptr);
    flox::test::deliverTableWidgetTriggers (*tableWidget);

    // When a deleted client's mirror goes, is the client still in the vector? Only when it was
    // disconnected first: otherwise the mirror goes with the client, after its removal.
    struct MirrorWatch : zek::View
    {
        MirrorWatch (zek::OwnedVector<LauncherClient>& v, LauncherClient& c) : vector (v), client (&c) {}
        // Called as the mirrored launcher goes away. With the right order the client is still in
        // the vector and the flag becomes true; with the removal first, contains() would find
        // nothing and leave it false. The counter tells "not listed" from "never called".
        void objectDeleted (zek::Object&) override  { goneWhileListed = vector.contains (client); ++deleted; }
        zek::OwnedVector<LauncherClient>& vector;
        const LauncherClient* client;
        bool goneWhileListed = false;
        int deleted = 0;
    };

    MirrorWatch watchA (clients, a), watchC (clients, c);
    // The views are attached to the launchers and not to the clients, since it is the moment the
    // mirror goes that tells the order.
    watchA.attach (mirror (a));
    watchC.attach (mirror (c));
    mirror (b);

    // Rows 0 and 2 are a and c. The unselected b between them has a mirror as well, to show that
    // only the selected clients are disconnected.
    table().selectAccessibleRow (0, false);
    table().selectAccessibleRow (2, true);
    ASSERT_EQ (table().selectedRowTargets.getNumSelected(), 2);
    EXPECT_TRUE (tableWidget->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey), nullptr));

    EXPECT_EQ (clients.getElements(), std::vector<zek::Object*> { &b });
    EXPECT_EQ (watchA.deleted, 1);
    EXPECT_EQ (watchC.deleted, 1);
    EXPECT_TRUE (watchA.goneWhileListed);
    EXPECT_TRUE (watchC.goneWhileListed);
    // b keeps its mirror, so deleting its neighbours did not disconnect it.
    EXPECT_NE (b.getProgramLauncher(), nullptr);
}

TEST_F (ClientsTableTest, RowsOfAListThatRefusesDeletionKeepTheirClientsConnected)
{
    auto* record = dynamic_cast<ClientsTableFixedRecord*> (zek::findClass ("ClientsTableFixedRecord")->createObject());
    ASSERT_NE (record, nullptr);
    // The record is reference counted, and the test keeps it alive for as long as the editor shows
    // its list.
    record->addReference();
    auto* client = new LauncherClient();
    client->identifier.setValue ("kept", zek::Notify::no);
    record->fixedClients.append (client, false);
    auto& launcher = mirror (*client);

    // The fixture's own vector is set aside for this test: the table is rebuilt over the record's
    // list, whose client was mirrored beforehand.
    editor->setTarget (&record->fixedClients, true);
    auto* root = table().getRootRow();
    ASSERT_NE (root, nullptr);
    ASSERT_EQ (root->getTarget(), &record->fixedClients);
    auto* row = table().findRow (client);
    ASSERT_NE (row, nullptr);

    // Neither deleted nor disconnected: a client left in the list would otherwise stay cut off.
    EXPECT_TRUE (row->deleteRow());
    // deleteRow answers true although the list still holds its one client, so the result does not
    // tell whether anything was deleted; the list and the mirror have to be looked at.
    EXPECT_EQ (record->fixedClients.getNumElements(), 1);
    EXPECT_EQ (client->getProgramLauncher(), &launcher);

    // The editor leaves the record's list before the record is released, because its rows point to
    // that list and its client.
    editor->setTarget (&clients, true);
    record->releaseReference (true);
}

TEST_F (ClientsTableTest, TheClientsFindTheirRowsByName)
{
    // Pairs a value class with the row class that its "TableRow" association must lead to. The
    // table finds its rows through this lookup, so a renamed or unregistered row class shows up
    // here by name.
    struct Association { const char* valueClass; const char* found; };

    for (auto& c : { Association { "LauncherClient", "LauncherClientTableRow" },
                     Association { "OwnedVector(LauncherClient)", "LauncherClientOwnedVectorTableRow" } })
    {
        SCOPED_TRACE (c.valueClass);
        auto* cls = zek::findClass (c.valueClass);
        ASSERT_NE (cls, nullptr);
        auto* found = cls->findAssociatedClass ("TableRow");
        ASSERT_NE (found, nullptr);
        EXPECT_EQ (found->getClassExpressionText(), c.found);
    }
}

} // namespace
} // namespace launcher
