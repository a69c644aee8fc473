// The console widget as the console makes it: the main window's content over the console service,
// built from its description and wired to the clients table, the tabs and the task lists.

#include "PalvoLauncherProgramTestSupport.h"
#include "PalvoLauncherUIServiceDefaultWidget.h"

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Editor/VariablesEditor.h"
#include "Flox/Layout/TabBarButton.h"
#include "Flox/Layout/ViewportLayout.h"
#include "Flox/Table/TableWidget.h"
#include "Launcher/ProgramLauncher.h"
#include "Launcher/UI/LauncherClientsTable.h"
#include "Launcher/UI/LauncherClientsTableEditor.h"
#include "Launcher/UI/LauncherTasksSelectionWidget.h"
#include "Launcher/UI/LauncherTasksWidget.h"
#include "Launcher/UI/SoftwareVersionTableEditor.h"
#include "Zek/Application/ZekLibrary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <set>

namespace launcher
{
namespace
{

/** A task that never ends by itself. */
class IdleTask : public zek::Task
{
public:
    IdleTask() : Task ("idle") {}
    bool step (double&, juce::String&) override     { return true; }
};

//==============================================================================
/** The program's libraries and its console started on ports of the test's (nothing broadcasts
    to them): the console widget is the content of its main window. */
class ConsoleWidgetTest : public test::ProgramConsoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (test::writeConsoleSettings (consoleConfiguration, [] (PalvoLauncherUIServiceSettings& settings)
        {
            settings.listeningAdapter.setValue ("127.0.0.1", zek::Notify::no);
            settings.listeningBroadcastPort.setValue (test::findFreeUdpPort(), zek::Notify::no);
            settings.listeningApplicationServerBroadcastPort.setValue (test::findFreeUdpPort(), zek::Notify::no);
        }));

        ASSERT_TRUE (service.start());
        window = service.getMainWindow();
        ASSERT_NE (window, nullptr);
        widget = dynamic_cast<PalvoLauncherUIServiceDefaultWidget*> (window->content.get());
        ASSERT_NE (widget, nullptr);
        ASSERT_NE (widget->getTabs(), nullptr);
        ASSERT_NE (widget->getContextualEditor(), nullptr);
        tableEditor = dynamic_cast<LauncherClientsTableEditor*> (find ("launcherClientsTableEditor"));
        ASSERT_NE (tableEditor, nullptr);
        table = dynamic_cast<LauncherClientsTable*> (tableEditor->getTable());
        ASSERT_NE (table, nullptr);
    }

    flox::Widget* find (const char* identifier)
    {
        return widget->findChildByIdentifier (identifier, true, 20);
    }

    /** A client of host put into the console's clients directly (no connection). */
    LauncherClient& addClient (const juce::String& host)
    {
        auto* client = new LauncherClient();
        client->identifier.setValue (host, zek::Notify::no);
        service.clients.append (client, true);
        return *client;
    }

    /** The captions of the tabs, in their order, as their bar shows them. */
    juce::StringArray getTabNames()
    {
        auto& tabs = *widget->getTabs();
        tabs.widgetsChangedTrigger.perform (zek::Notify::yes);
        auto* bar = tabs.getTabBar();
        return bar != nullptr ? bar->getTabNames() : juce::StringArray();
    }

    int getCurrentTab()         { return widget->getTabs()->currentTabIndex.getValue(); }
    void setCurrentTab (int i)  { widget->getTabs()->currentTabIndex.setValue (i); }

    flox::MainWindow* window = nullptr;
    PalvoLauncherUIServiceDefaultWidget* widget = nullptr;
    LauncherClientsTableEditor* tableEditor = nullptr;
    LauncherClientsTable* table = nullptr;
};

TEST_F (ConsoleWidgetTest, ItsDescriptionLaysOutTheToolbarTheLaunchersAndTheFourTabsOverTheConsole)
{
    EXPECT_EQ (widget->getTarget(), &service);
    EXPECT_EQ (widget->caption.get(), "Palvo Launcher");
    EXPECT_EQ (getTabNames().joinIntoString ("|"), "All Tasks|Remote Control|Local Settings|Local Tasks");
    EXPECT_EQ (getCurrentTab(), 0);

    // Each part over its own part of the console.
    EXPECT_EQ (tableEditor->getTarget(), &service.clients);
    ASSERT_NE (widget->getAllTasksWidget(), nullptr);
    EXPECT_EQ (widget->getAllTasksWidget()->getTarget(), &service.allTasks);
    EXPECT_EQ (widget->getAllTasksViewport(), find ("allTaskViewportLayout"));
    auto& tabs = *widget->getTabs();
    ASSERT_EQ (tabs.getNumWidgets(), 4);
    auto* settingsEditor = dynamic_cast<flox::VariablesEditor*> (tabs.getWidget (2));
    ASSERT_NE (settingsEditor, nullptr);
    EXPECT_EQ (settingsEditor->getTarget(), &service.settings);
    auto* localTasks = dynamic_cast<flox::ViewportLayout*> (tabs.getWidget (3));
    ASSERT_NE (localTasks, nullptr);
    auto* localTasksWidget = dynamic_cast<LauncherTasksWidget*> (localTasks->content.get());
    ASSERT_NE (localTasksWidget, nullptr);
    EXPECT_EQ (localTasksWidget->getTarget(), &service.uiTasks);

    // The commands started from the table put their tasks into the console's own list.
    EXPECT_EQ (table->taskList.get(), &service.uiTasks);
    EXPECT_EQ (widget->getContextualEditor()->getTarget(), &table->lastSelectedRowTarget);

    // Inside the window's 1700 x 480: a 44-pixel toolbar across, the launchers on two thirds of
    // the rest, the tabs on the last third.
    const auto width = widget->getWidth(), height = widget->getHeight();
    ASSERT_GT (width, 1680);
    ASSERT_GT (height, 400);
    auto* toolbar = find ("toolbar");
    ASSERT_NE (toolbar, nullptr);
    const auto boundsOf = [this] (flox::Widget& part)
    {
        auto& component = *part.getComponent();
        return widget->getLocalArea (&component, component.getLocalBounds());
    };
    const auto toolbarBounds = boundsOf (*toolbar);
    const auto tableBounds = boundsOf (*tableEditor);
    const auto tabsBounds = boundsOf (tabs);
    EXPECT_LE (toolbarBounds.getBottom(), 44);
    EXPECT_GE (toolbarBounds.getHeight(), 36);
    EXPECT_GE (toolbarBounds.getWidth(), width - 10);
    EXPECT_GE (tableBounds.getY(), 44);
    EXPECT_NEAR (tableBounds.getWidth(), 0.66 * width, 20);
    EXPECT_GE (tabsBounds.getX(), tableBounds.getRight());
    EXPECT_NEAR (tabsBounds.getRight(), width, 10);
    EXPECT_NEAR (tabsBounds.getBottom(), height, 10);
}

TEST_F (ConsoleWidgetTest, SelectingALauncherCaptionsRemoteControlWithItsHostAndBringsItForward)
{
    auto& alpha = addClient ("alpha");
    auto& beta = addClient ("beta");
    auto& editor = *widget->getContextualEditor();
    ASSERT_EQ (widget->getSelectedLauncher(), &table->lastSelectedRowTarget);

    struct Step { const char* what; LauncherClient* selected; int tabBefore; const char* caption; int tabAfter; };
    const Step steps[] =
    {
        { "alpha selected from All Tasks",      &alpha,  0, "alpha",                1 },
        { "beta selected from Local Settings",  &beta,   2, "beta",                 1 },
        { "cleared on Local Tasks",             nullptr, 3, "No client selected !", 3 },
        { "alpha again from All Tasks",         &alpha,  0, "alpha",                1 },
        { "cleared on Remote Control",          nullptr, 1, "No client selected !", 1 },
    };

    for (auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        setCurrentTab (step.tabBefore);

        if (step.selected != nullptr)
            table->selectTarget (step.selected, false, false);
        else
            table->lastSelectedRowTarget.set (nullptr, true);

        EXPECT_EQ (editor.caption.get(), step.caption);
        EXPECT_EQ (getCurrentTab(), step.tabAfter);
        EXPECT_EQ (getTabNames()[1], step.caption);

        // The editor edits the launcher selected last.
        EXPECT_EQ (editor.getTargetWeakPointer(), &table->lastSelectedRowTarget);
        EXPECT_EQ (table->lastSelectedRowTarget.get(), step.selected);
    }
}

TEST_F (ConsoleWidgetTest, EveryTabKeepsItsCaptionWhenTheTabsAreRebuiltWithAllTasksInFront)
{
    // A launcher selected and, before the next update, a task started from its menu: the tabs are
    // rebuilt for the new caption with "All Tasks" in front again.
    auto& alpha = addClient ("alpha");
    table->selectTarget (&alpha, false, false);
    service.uiTasks.append (new IdleTask(), true);
    ASSERT_EQ (getCurrentTab(), 0);
    service.update();
    EXPECT_EQ (getCurrentTab(), 0);

    auto* bar = widget->getTabs()->getTabBar();
    ASSERT_NE (bar, nullptr);
    const char* const captions[] = { "All Tasks", "alpha", "Local Settings", "Local Tasks" };
    ASSERT_EQ (bar->getNumTabs(), 4);

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (captions[i]);
        auto* button = dynamic_cast<flox::TabBarButton*> (bar->getTabButton (i));
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->label.get(), captions[i]);

        // The tab is as long as its face asks, so its label has the room its text needs.
        EXPECT_EQ (button->getWidth(), button->getBestTabLength (button->getHeight()));
        auto* label = button->getLabelWidget();
        ASSERT_NE (label, nullptr);
        ASSERT_NE (label->getComponent(), nullptr);
        int width = 0, height = 0;
        label->computeDefaultSize (width, height);
        EXPECT_GT (width, 0);
        EXPECT_GE (label->getComponent()->getWidth(), width);
    }
}

/** The first widget of type T under root (root included, at most 30 levels down), or null. */
template <class T>
T* findWidgetOf (flox::Widget& root, std::set<flox::Widget*>& seen, int depth = 30)
{
    if (auto* found = dynamic_cast<T*> (&root))
        return found;

    if (depth == 0 || ! seen.insert (&root).second)
        return nullptr;

    std::vector<flox::Widget*> children;
    root.getChildWidgets (children);

    for (auto* child : children)
        if (auto* found = child != nullptr ? findWidgetOf<T> (*child, seen, depth - 1) : nullptr)
            return found;

    return nullptr;
}

TEST_F (ConsoleWidgetTest, TheInstalledTabScrollsSidewaysToTheLastColumnOfTheVersions)
{
    // A mirrored launcher with one installed version, selected: its "Installed" tab is in front.
    auto& client = addClient ("alpha");
    auto* launcher = dynamic_cast<ProgramLauncher*> (zek::findClass ("ProgramLauncher")->createObject());
    ASSERT_NE (launcher, nullptr);
    launcher->hostName.setValue ("alpha", zek::Notify::no);
    auto* version = dynamic_cast<zek::SoftwareVersion*> (zek::findClass ("SoftwareVersion")->createObject());
    ASSERT_NE (version, nullptr);
    version->set ("Palvo", "9.1", 9, 1, 8, "0123456789");
    version->targetPlatform.setValue ("x64", zek::Notify::no);
    launcher->availableVersions.stableVersions.append (version, false);
    client.launcherSpace.setRootObject (launcher, true);
    table->selectTarget (&client, false, false);

    // The version table at the window's size, once its rows have declared their columns.
    flox::TableWidget* versions = nullptr;
    ASSERT_TRUE (test::pumpUntil ([&]
    {
        std::set<flox::Widget*> seen;
        auto* editor = findWidgetOf<SoftwareVersionTableEditor> (*widget, seen);
        versions = editor != nullptr ? editor->getTableWidget() : nullptr;
        auto* shown = versions != nullptr ? versions->getTypedTarget() : nullptr;
        return shown != nullptr && shown->header.hasColumn ("target platform") && versions->getRowsLayout() != nullptr
            && versions->getViewportLayout() != nullptr && versions->getViewportLayout()->getViewWidth() > 0;
    }, 5000));

    auto& header = versions->getTypedTarget()->header;
    auto& viewport = *versions->getViewportLayout();
    auto& rows = *versions->getRowsLayout();
    const int totalWidth = header.getTotalWidth();
    ASSERT_EQ (header.getNumColumns(), 7);

    // Seven columns are wider than the tab: the rows are as wide as the columns, with a bar to
    // scroll them by.
    ASSERT_GT (totalWidth, viewport.getViewWidth());
    EXPECT_EQ (rows.getComponent()->getWidth(), totalWidth);
    ASSERT_NE (viewport.getViewport(), nullptr);
    EXPECT_TRUE (viewport.getViewport()->getHorizontalScrollBar().isVisible());

    // Scrolled to the end, the last column ends at the view's right edge and the header follows.
    viewport.setViewPosition (totalWidth, 0);
    const int scrolled = viewport.viewPosition.x.getValue();
    EXPECT_EQ (scrolled, totalWidth - viewport.getViewWidth());
    const auto rowsInView = viewport.getLocalArea (rows.getComponent(), rows.getComponent()->getLocalBounds());
    EXPECT_EQ (rowsInView.getRight(), viewport.getViewWidth());
    ASSERT_NE (versions->widget.headerTool.get(), nullptr);
    EXPECT_EQ (versions->widget.headerTool.get()->getBoundsX(), -scrolled);
}

TEST_F (ConsoleWidgetTest, EveryNewTaskBringsAllTasksForwardButOtherChangesDoNot)
{
    setCurrentTab (2);
    auto* task = new IdleTask();
    service.uiTasks.append (task, true);
    EXPECT_TRUE (service.allTasks.contains (task));
    EXPECT_EQ (getCurrentTab(), 0);

    // The task steps, the console gathers its tasks again and a setting is edited: the list itself
    // is unchanged.
    setCurrentTab (3);
    service.update();
    task->status.setWarning ("still here");
    service.settings.launcherAliveTimeout.setValue (service.settings.launcherAliveTimeout.getValue() + 1);
    EXPECT_EQ (getCurrentTab(), 3);

    // A second task, from the Remote Control tab.
    setCurrentTab (1);
    service.uiTasks.append (new IdleTask(), true);
    EXPECT_EQ (getCurrentTab(), 0);

    // A task that leaves the list, an hour after it finished, leaves the operator's tab alone.
    juce::int64 now = 0;
    service.setClock ([&] { return now; });
    auto* finished = new IdleTask();
    finished->state.setValue (zek::TaskState::terminated, zek::Notify::no);
    service.uiTasks.append (finished, true);
    const zek::WeakPointer<zek::Task> watched (finished);
    service.update();
    setCurrentTab (2);
    now += FinishedTaskLimit::defaultLifetimeMs;
    service.update();
    EXPECT_EQ (watched.getCachedTarget(), nullptr) << "let go";
    EXPECT_EQ (service.allTasks.getNumSelected(), 2);
    EXPECT_EQ (getCurrentTab(), 2);
}

TEST_F (ConsoleWidgetTest, ThousandsOfALaunchersTasksAreListedOnceAndTheMessageLoopIdlesAgain)
{
    // A mirrored launcher that holds 3,000 tasks (finished ones are kept): the console gathers them
    // into "All Tasks" at its next update.
    auto& client = addClient ("alpha");
    auto* launcher = dynamic_cast<ProgramLauncher*> (zek::findClass ("ProgramLauncher")->createObject());
    ASSERT_NE (launcher, nullptr);
    launcher->hostName.setValue ("alpha", zek::Notify::no);
    constexpr int count = 3000;

    // A task class of the console's (the rows are the default widgets of registered classes).
    auto* taskClass = zek::findClass ("CallRpcOnLauncherClientTask");
    ASSERT_NE (taskClass, nullptr);

    for (int i = 0; i < count; ++i)
        launcher->tasks.append (taskClass->createObject(), false);

    client.launcherSpace.setRootObject (launcher, true);
    auto* list = dynamic_cast<LauncherTasksSelectionWidget*> (find ("allTasks"));
    ASSERT_NE (list, nullptr);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (test::pumpUntil ([&] { return service.allTasks.getNumSelected() == count; }, 10000))
        << service.allTasks.getNumSelected() << " gathered";
    ASSERT_TRUE (test::pumpUntil ([&] { return list->widget.getNumWidgets() == count; }, 120000))
        << list->widget.getNumWidgets() << " rows, initialised " << list->isInitialized();

    // Settled: a message posted now is handled at once, again and again (the loop is idle between
    // the console's updates, so that a quit request would be too).
    for (int i = 0; i < 5; ++i)
    {
        bool handled = false;
        const auto posted = juce::Time::getMillisecondCounterHiRes();
        juce::MessageManager::callAsync ([&handled] { handled = true; });
        ASSERT_TRUE (test::pumpUntil ([&] { return handled; }, 5000));
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - posted, 1000.0) << "round " << i;
    }

    EXPECT_EQ (list->widget.getNumWidgets(), count) << "the rows stay: no rebuild at every update";
    RecordProperty ("settleMs", (int) (juce::Time::getMillisecondCounterHiRes() - start));
}

} // namespace
} // namespace launcher
