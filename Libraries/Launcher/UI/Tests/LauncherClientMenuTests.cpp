/*
 * Puts a clients table, its menu and a task list together without a network, then checks both the
 * popup's text and the commands behind it. The selection set on the table goes through the menu's
 * createPopupMenu into an object menu builder, whose commands carry the selected clients and
 * target the task list. Running a command may raise a question, and a task joins the list once it
 * is accepted. The builder holds the commands of the last showing, so a command has to be looked
 * up after the showing it belongs to and used before the next one.
 */
#include "Flox/Core/FloxExecutionContext.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/Tests/AlertBoxTestSupport.h"
#include "Flox/Core/Tests/PopupMenuTestSupport.h"
#include "Launcher/CustomCommand.h"
#include "Launcher/LauncherRemoteCalls.h"
#include "Launcher/UI/CallRpcOnLauncherClientTask.h"
#include "Launcher/UI/InstallVersionFromLocalFileCommand.h"
#include "Launcher/UI/LaunchCustomCommand.h"
#include "Launcher/UI/LauncherClientMenu.h"
#include "Launcher/UI/PushConfigurationsFromLocalZipFileCommand.h"
#include "Launcher/UI/SimpleLaunchRPCTaskCommand.h"
#include "Launcher/UI/StartApplicationVersionCommand.h"
#include "Launcher/UI/Tests/SoftwareVersionTestSupport.h"
#include "Launcher/UI/UninstallVersionCommand.h"

namespace launcher
{
namespace
{
using flox::test::AlertBoxAnswerer;

//==============================================================================
/** Three clients of no network ("alpha", "Beta", "gamma"; their mirrors put in place by hand), the
    console's task list, a clients table pointing at it and the table's menu, made by class. */
class ClientMenuTest : public test::ConsoleVersionsModel
{
protected:
    // The identifiers are set without notification, and Beta's capital makes it visible later that
    // machine names are listed as written. A constructor cannot use the fatal ASSERT macros, so an
    // object that failed to be created stays null here and SetUp reports it.
    ClientMenuTest()
    {
        alpha.identifier.setValue ("alpha", zek::Notify::no);
        beta.identifier.setValue ("Beta", zek::Notify::no);
        gamma.identifier.setValue ("gamma", zek::Notify::no);

        table = dynamic_cast<LauncherClientsTable*> (zek::findClass ("LauncherClientsTable")->createObject());
        menu = dynamic_cast<LauncherClientMenu*> (zek::findClass ("LauncherClientMenu")->createObject());

        // Wiring needs both objects. With either one missing, the setup stops here and the
        // destructor copes with the null.
        if (table != nullptr && menu != nullptr)
        {
            // These are the fixture's own references, one for each object. The destructor gives
            // them back, which is why no test releases table or menu.
            table->addReference();
            menu->addReference();
            table->taskList.set (&uiTasks, true);
            menu->setTarget (table, true);
        }
    }

    // Takes things down from the user to the used: the builder with its commands, the menu that
    // targets the table, the table that points at the task list, then the tasks, and last the
    // mirrored launchers inside the clients. Another order would leave an object pointing at one
    // that is already gone.
    ~ClientMenuTest() override
    {
        builder.reset();

        if (menu != nullptr)
            menu->releaseReference (true);

        if (table != nullptr)
            table->releaseReference (true);

        uiTasks.clear (false);

        // The mirrors were put in by hand, so they are also taken out by hand, while the three
        // clients still exist.
        for (auto* client : { &alpha, &beta, &gamma })
            client->launcherSpace.clear();
    }

    // A fatal failure in SetUp keeps the test body from running, so the tests can use table and
    // menu without checking them again.
    void SetUp() override
    {
        ASSERT_NE (table, nullptr);
        ASSERT_NE (menu, nullptr);
    }

    /** Gives client a mirrored launcher whose custom commands are named names, in order. */
    static void mirrorWithCustomCommands (LauncherClient& client, const juce::StringArray& names)
    {
        auto* launcher = dynamic_cast<ProgramLauncher*> (zek::findClass ("ProgramLauncher")->createObject());

        for (auto& name : names)
        {
            auto* command = dynamic_cast<CustomCommand*> (zek::findClass ("CustomCommand")->createObject());
            command->name.setValue (name, zek::Notify::no);
            launcher->settings.customCommands.append (command, false);
        }

        // Setting the root object is what makes a client count as mirrored. An empty names list
        // therefore still gives a mirror, one with no commands, which the menu treats differently
        // from a client whose space was cleared.
        client.launcherSpace.setRootObject (launcher, true);
    }

    /** The table's selected clients become clients, in order. */
    void select (std::initializer_list<LauncherClient*> clients)
    {
        // Emptying first lets a test call this repeatedly, as a loop over cases does, without
        // piling up clients. The order of adding is the order in which commands and questions list
        // the machines.
        table->selectedClients.clear (false);

        for (auto* client : clients)
            table->selectedClients.add (client, false);
    }

    /** Fills the menu into a fresh builder (kept until the next showing) and describes the popup. */
    juce::String showMenu()
    {
        // Replacing the builder destroys the previous one, so command pointers taken from an
        // earlier showing must not be used after this.
        builder = std::make_unique<flox::ObjectMenuBuilder>();
        return flox::test::describeMenuPopup (menu->createPopupMenu (*builder));
    }

    /** The custom-command entries of a fresh showing. */
    juce::StringArray showCustomEntries()
    {
        juce::StringArray all, entries;
        // Splits the description at its commas, with no quote characters given, so the quotes in a
        // caption would not protect a comma. Custom command names used with this helper must not
        // contain one. The trim then removes the blank that follows each comma.
        all.addTokens (showMenu(), ",", {});
        all.trim();

        for (auto& entry : all)
            if (entry.startsWith ("Launch custom command"))
                entries.add (entry);

        return entries;
    }

    /** The command of the last showing captioned caption, or null. */
    flox::ObjectCommand* findCommand (const juce::String& caption)
    {
        // The builder is null until the first showMenu, and the loop then ends at once. If two
        // entries share a caption, the first one wins.
        for (int i = 0; builder != nullptr && i < builder->getNumCommands(); ++i)
            if (auto* command = builder->getCommand (i); command != nullptr && command->getCaption() == caption)
                return command;

        return nullptr;
    }

    /** Runs command in a UI context, its boxes answered by clicks in turn. */
    std::vector<AlertBoxAnswerer::Box> run (flox::ObjectCommand& command, const juce::StringArray& clicks = {})
    {
        // The answerer lives for this one run, so clicks left over do not reach the next command.
        // Its boxes are copied out before it goes.
        AlertBoxAnswerer answerer (AlertBoxAnswerer::clicks (clicks));
        command.run (context);
        return answerer.boxes;
    }

    // Null when the task at index is of another type, so tests check the result before they look
    // into it.
    CallRpcOnLauncherClientTask* getTask (int index)
    {
        return dynamic_cast<CallRpcOnLauncherClientTask*> (uiTasks.getElement (index));
    }

    // Declared ahead of the task list and the builder, and members are destroyed in reverse order,
    // so the clients outlast the tasks and commands that refer to them.
    LauncherClient alpha, beta, gamma;
    // The table's task list and the target of the commands, so counting its elements tells whether
    // a command really did something.
    zek::OwnedVector<zek::Task> uiTasks;
    // Table and menu are reference counted by hand: raw pointers here, with one reference each
    // taken in the constructor.
    LauncherClientsTable* table = nullptr;
    LauncherClientMenu* menu = nullptr;
    std::unique_ptr<flox::ObjectMenuBuilder> builder;
    flox::FloxExecutionContext context;
};

// Compares the popup's text as a whole, then walks the builder's commands next to a table of what
// each must be. Only alpha gets a mirror, so "Backup" is offered although Beta is selected too and
// has none.
TEST_F (ClientMenuTest, FourSectionsHoldTheCommandsOnTheSelectedClientsForTheTaskList)
{
    mirrorWithCustomCommands (alpha, { "Backup" });
    select ({ &alpha, &beta });

    EXPECT_EQ (showMenu(), "Applications Management, Start application, Launch custom command \"Backup\", Kill Application, "
                           "Configurations Management, Push Configurations from a local zip file, "
                           "Clear Application Configurations, Clear Launcher Configuration, "
                           "Versions Management, Install a version from local file, Uninstall version, "
                           "Machines Management, Reboot Machine, Shutdown Machine");

    // Each entry's command, its call and whether it asks first.
    struct Entry { const char* caption; zek::Class* commandClass; zek::Class* callClass; };
    // The rows stand in the order of the popup, because they are matched by index. A null
    // callClass marks an entry that is not a simple remote call, and the loop uses it to decide
    // which checks apply.
    const Entry entries[] =
    {
        { "Start application",                          StartApplicationVersionCommandClass::getInstance(),            nullptr },
        { "Launch custom command \"Backup\"",           LaunchCustomCommandClass::getInstance(),                       nullptr },
        { "Kill Application",                           SimpleLaunchRPCTaskCommandClass::getInstance(),                StopApplicationRemoteCallClass::getInstance() },
        { "Push Configurations from a local zip file",  PushConfigurationsFromLocalZipFileCommandClass::getInstance(), nullptr },
        { "Clear Application Configurations",           SimpleLaunchRPCTaskCommandClass::getInstance(),                ClearApplicationConfigurationsRemoteCallClass::getInstance() },
        { "Clear Launcher Configuration",               SimpleLaunchRPCTaskCommandClass::getInstance(),                ClearLauncherConfigurationRemoteCallClass::getInstance() },
        { "Install a version from local file",          InstallVersionFromLocalFileCommandClass::getInstance(),        nullptr },
        { "Uninstall version",                          UninstallVersionCommandClass::getInstance(),                   nullptr },
        { "Reboot Machine",                             SimpleLaunchRPCTaskCommandClass::getInstance(),                RebootMachineRemoteCallClass::getInstance() },
        { "Shutdown Machine",                           SimpleLaunchRPCTaskCommandClass::getInstance(),                ShutdownMachineRemoteCallClass::getInstance() },
    };

    // Section titles appear in the text but are not commands: 14 captions were described above, 4
    // of them titles, which leaves the 10 rows.
    ASSERT_EQ (builder->getNumCommands(), (int) std::size (entries));

    for (int i = 0; i < (int) std::size (entries); ++i)
    {
        const auto& entry = entries[i];
        SCOPED_TRACE (entry.caption);
        auto* command = dynamic_cast<LauncherClientsCommand*> (builder->getCommand (i));
        ASSERT_NE (command, nullptr);
        EXPECT_EQ (command->getCaption(), entry.caption);
        EXPECT_EQ (command->getClass(), entry.commandClass);
        EXPECT_EQ (command->getTarget(), &uiTasks);

        // A copy of the selection, in its order: a later change of the table's selection leaves it.
        ASSERT_EQ (command->targetClients.getNumSelected(), 2);
        EXPECT_EQ (command->targetClients.get (0), &alpha);
        EXPECT_EQ (command->targetClients.get (1), &beta);
        EXPECT_NE (&command->targetClients, &table->selectedClients);

        // Tests the type in both directions: a row with a call class must be a simple command, and
        // a row without one must not be.
        auto* simple = dynamic_cast<SimpleLaunchRPCTaskCommand*> (command);
        EXPECT_EQ (simple != nullptr, entry.callClass != nullptr);

        if (simple != nullptr)
        {
            EXPECT_EQ (simple->getName(), entry.caption);
            EXPECT_EQ (simple->remoteCallClass, entry.callClass);
            // Applies to five entries: killing the application, the two clearings, the reboot and
            // the shutdown.
            EXPECT_EQ (simple->needsConfirmation, 1);
        }
    }

    // Index 1 is the second command, after "Start application", since the section title ahead of
    // them has no index.
    auto* custom = dynamic_cast<LaunchCustomCommand*> (builder->getCommand (1));
    ASSERT_NE (custom, nullptr);
    EXPECT_EQ (custom->customCommandName, "Backup");
}

// Offered names are those common to the mirrored launchers of the selection, in the order of the
// first mirrored one. With C, A, B on alpha and B, C, A on Beta the menu gives C, A, B, and a
// third client without a mirror changes nothing.
TEST_F (ClientMenuTest, OnlyTheCustomCommandsEveryMirroredSelectedLauncherHasAreOffered)
{
    // The mirrored flags are kept apart from the lists because an empty list has two meanings: a
    // mirrored launcher without commands reduces the offer to nothing, while a client without a
    // mirror is passed over.
    struct Case
    {
        const char* what;
        std::vector<juce::StringArray> commands;   // per client alpha, Beta, gamma; absent: not mirrored
        std::vector<bool> mirrored;
        const char* offered;                       // the names offered, in order, joined by "|"
    };

    const Case cases[] =
    {
        { "{A, B} and {B, C} give B",             { { "A", "B" }, { "B", "C" }, {} },      { true, true, false },  "B" },
        { "the first launcher's order",           { { "C", "A", "B" }, { "B", "C", "A" }, {} }, { true, true, false }, "C|A|B" },
        { "an empty first list leaves nothing",   { {}, { "A" }, { "A" } },                { true, true, true },   "" },
        { "names compare case-sensitively",       { { "Backup" }, { "backup" }, {} },      { true, true, false },  "" },
        { "clients not mirrored are skipped",     { {}, { "A", "B" }, { "B" } },           { false, true, true },  "B" },
        { "a lone mirror offers its own",         { { "A", "B" }, {}, {} },                { true, false, false }, "A|B" },
        { "none mirrored: none offered",          { {}, {}, {} },                          { false, false, false }, "" },
    };

    LauncherClient* clients[] = { &alpha, &beta, &gamma };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        for (int i = 0; i < 3; ++i)
        {
            // Removes the mirror of the previous case. Without this, a client meant to have none
            // would keep its old commands and narrow the result.
            clients[i]->launcherSpace.clear();

            if (c.mirrored[(size_t) i])
                mirrorWithCustomCommands (*clients[i], c.commands[(size_t) i]);
        }

        select ({ &alpha, &beta, &gamma });
        juce::StringArray expected;
        // An empty string gives no tokens, so the cases that offer nothing expect an empty list
        // and not one entry with an empty name.
        expected.addTokens (c.offered, "|", {});

        for (auto& name : expected)
            name = "Launch custom command \"" + name + "\"";

        // Joining both lists checks names and order in one comparison and prints them in full when
        // they differ.
        EXPECT_EQ (showCustomEntries().joinIntoString ("|"), expected.joinIntoString ("|"));
    }
}

// Shows the menu once and runs its commands one after the other, watching the task list: "No" must
// leave it as it was, "Yes" must add one task, and a custom command must add one without any box.
TEST_F (ClientMenuTest, KillAsksWithTheMachinesFirstWhileACustomCommandAsksNothing)
{
    mirrorWithCustomCommands (alpha, { "Backup" });
    mirrorWithCustomCommands (beta, { "Backup" });
    select ({ &alpha, &beta });
    showMenu();

    auto* kill = findCommand ("Kill Application");
    ASSERT_NE (kill, nullptr);

    // The same command is run twice, so a refusal must not use it up. The "Yes" further down still
    // has to work.
    auto boxes = run (*kill, { "No" });
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_TRUE (boxes[0].description.contains ("Are you really sure you want to launch non cancelable command "
                                                "\"Kill Application\" on following machine(s):\nalpha\nBeta\n"))
        << boxes[0].description;
    EXPECT_EQ (boxes[0].buttons, juce::StringArray ("Yes", "No"));
    EXPECT_EQ (uiTasks.getNumElements(), 0);

    EXPECT_EQ (run (*kill, { "Yes" }).size(), 1u);
    ASSERT_EQ (uiTasks.getNumElements(), 1);
    ASSERT_NE (getTask (0), nullptr);
    EXPECT_EQ (getTask (0)->name.get(), "Kill Application on 2 clients");
    EXPECT_NE (dynamic_cast<StopApplicationRemoteCall*> (getTask (0)->remoteCall.get()), nullptr);

    // The other questions list the machines likewise; the custom command runs at once.
    for (auto* caption : { "Clear Application Configurations", "Clear Launcher Configuration", "Reboot Machine",
                           "Shutdown Machine" })
    {
        SCOPED_TRACE (caption);
        auto* command = findCommand (caption);
        ASSERT_NE (command, nullptr);
        boxes = run (*command, { "No" });
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_TRUE (boxes[0].description.contains (juce::String ("command \"") + caption
                                                    + "\" on following machine(s):\nalpha\nBeta\n")) << boxes[0].description;
    }

    // Still the one task from the accepted kill: the four refusals added none.
    EXPECT_EQ (uiTasks.getNumElements(), 1);

    auto* custom = findCommand ("Launch custom command \"Backup\"");
    ASSERT_NE (custom, nullptr);
    EXPECT_TRUE (run (*custom).empty());
    ASSERT_EQ (uiTasks.getNumElements(), 2);
    // Folds the null check of the task into the cast, so the single assertion below covers both a
    // wrong task and a wrong call.
    auto* call = getTask (1) != nullptr ? dynamic_cast<StartCustomCommandRemoteCall*> (getTask (1)->remoteCall.get()) : nullptr;
    ASSERT_NE (call, nullptr);
    EXPECT_EQ (call->commandName.get(), "Backup");
}

// The menu looks at its table and the table's task list anew at each showing. The test removes and
// restores them between showings and expects the entries to follow.
TEST_F (ClientMenuTest, WithoutTaskListOrTableTheMenuIsEmpty)
{
    mirrorWithCustomCommands (alpha, { "Backup" });
    select ({ &alpha });
    EXPECT_TRUE (showMenu().isNotEmpty());

    table->taskList.set (nullptr, true);
    EXPECT_EQ (showMenu(), "");
    // Checked besides the empty text, so that no command is left in the builder without a visible
    // entry.
    EXPECT_EQ (builder->getNumCommands(), 0);

    // The task list connected: the entries come back; without a table there are none.
    table->taskList.set (&uiTasks, true);
    EXPECT_TRUE (showMenu().startsWith ("Applications Management, Start application"));
    menu->clearTarget (true);
    EXPECT_EQ (showMenu(), "");
}

// The test leaves the table's own selection alone and passes gamma before alpha, the reverse of
// the fixture's order. The clients found in the command, and their order, thus have to come from
// the targets passed in.
TEST_F (ClientMenuTest, TheTablesSelectionMenuIsThisMenuOverTheSelectedClients)
{
    zek::Selection<LauncherClient> targets;
    targets.add (&gamma, false);
    targets.add (&alpha, false);

    auto* selectionMenu = dynamic_cast<LauncherClientMenu*> (table->createSelectionMenu (targets));
    ASSERT_NE (selectionMenu, nullptr);
    EXPECT_EQ (selectionMenu->getTarget(), table);

    // A builder of its own, as this menu is a different object from the fixture's and is not shown
    // through showMenu.
    flox::ObjectMenuBuilder selectionBuilder;
    const auto shown = flox::test::describeMenuPopup (selectionMenu->createPopupMenu (selectionBuilder));
    // None of the clients is mirrored here, so no custom command stands between the start and kill
    // entries.
    EXPECT_TRUE (shown.startsWith ("Applications Management, Start application, Kill Application")) << shown;

    auto* command = dynamic_cast<LauncherClientsCommand*> (selectionBuilder.getCommand (0));
    ASSERT_NE (command, nullptr);
    ASSERT_EQ (command->targetClients.getNumSelected(), 2);
    EXPECT_EQ (command->targetClients.get (0), &gamma);
    EXPECT_EQ (command->targetClients.get (1), &alpha);
    selectionMenu->releaseReference (true);
}

} // namespace
} // namespace launcher
