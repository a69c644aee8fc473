#include "PalvoLauncherMainWindow.h"
#include "PalvoLauncherProgram.h"
#include "PalvoLauncherProgramTestSupport.h"
#include "PalvoLauncherSystemTrayIconComponent.h"
#include "PalvoLauncherToolbar.h"

#include "Flox/Application/native/XServer.h"
#include "Flox/Application/Tests/XServerAtoms.h"
#include "Flox/Core/Tests/LibraryTableTestSupport.h"
#include "Flox/Static/ImageWidget.h"
#include "Flox/Utilities/HyperlinkButton.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Flox/ValueWidget/TriggerDefaultWidget.h"
#include "Zek/Application/Program.h"
#include "Zek/Application/ZekLibrary.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/Tests/SpawnedTestProgram.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace launcher
{
namespace
{

/** A context whose questions are answered by the test and recorded. */
class AnsweringContext : public zek::ExecutionContext
{
public:
    bool askQuestion (const juce::String& question, const juce::String& answer, const juce::String& otherAnswer,
                      bool answerFirst) override
    {
        questions.add (question + " [" + (answerFirst ? answer + "/" + otherAnswer : otherAnswer + "/" + answer) + "]");
        return answerYes;
    }

    bool answerYes = false;
    juce::StringArray questions;
};

//==============================================================================
/** The program's libraries and a program; main windows made by the test with the tray it says,
    and every quit request counted instead of quitting. */
class ConsoleWindowTest : public ::testing::Test
{
protected:
    ConsoleWindowTest()
        : quit ([this] { ++quitRequests; })
    {
        auto& topLevel = zek::initializeObjectModel();
        PalvoLauncherProgram::addLibraries (topLevel);
        program = std::make_unique<test::VersionedTestProgram>();
    }

    ~ConsoleWindowTest() override
    {
        window.reset();
        program->getDataDirectory().deleteRecursively();
        program.reset();

        auto& topLevel = *zek::TopLevelLibrary::getInstance();
        topLevel.resetDefaultObjects();

        PalvoLauncherProgram::removeLibraries (topLevel);

        zek::shutdownObjectModel();
    }

    /** A main window at the console's place, its JUCE window made while the desktop has a tray
        (withTray) or not, with the toolbar as its content. */
    PalvoLauncherMainWindow& makeWindow (bool withTray)
    {
        const PalvoLauncherMainWindow::ScopedTrayQuery tray ([withTray] { return withTray; });
        window = std::make_unique<PalvoLauncherMainWindow>();
        auto* toolbarObject = zek::findClass ("PalvoLauncherToolbar")->createObject (nullptr);
        toolbar = dynamic_cast<PalvoLauncherToolbar*> (toolbarObject);
        EXPECT_NE (toolbar, nullptr);
        window->content.set (toolbar, true);
        window->initialize();
        window->setBounds (110, 300, 1700, 480);
        toolbar->setTarget (window.get(), true);
        return *window;
    }

    bool isShown() const
    {
        auto* documentWindow = window->getDocumentWindow();
        return documentWindow != nullptr && documentWindow->isVisible();
    }

    juce::Rectangle<int> screenBounds() const
    {
        return window->getDocumentWindow()->getScreenBounds();
    }

    static void pump (int ms = 50)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    static juce::MouseEvent makeMouseEvent (juce::Component& component, juce::ModifierKeys mods)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return { source, {}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(), {},
                 juce::Time::getCurrentTime(), 1, false };
    }

    /** The tray the fixture's windows meet: it takes the icon in (trayTakesIcon) or not, asked
        dockRequests times; it answers within dockTimeoutMs. */
    bool trayAnswers = true;
    bool trayTakesIcon = true;
    int dockRequests = 0;
    PalvoLauncherSystemTrayIconComponent::ScopedDocking docking { { [this] (void*) { ++dockRequests; return trayAnswers; },
                                                                    [this] (void*) { return trayTakesIcon; }, 300 } };

    std::unique_ptr<test::VersionedTestProgram> program;
    int quitRequests = 0;
    PalvoLauncherMainWindow::ScopedQuitRequest quit;
    std::unique_ptr<PalvoLauncherMainWindow> window;
    PalvoLauncherToolbar* toolbar = nullptr;
};

//==============================================================================
TEST_F (ConsoleWindowTest, TheToolbarClassDeclaresItsTriggersAndBuildsImageVersionTextAndThreeWindowButtons)
{
    auto* cls = zek::findClass ("PalvoLauncherToolbar");
    ASSERT_NE (cls, nullptr);
    EXPECT_EQ (cls->getLibrary(), zek::TopLevelLibrary::getInstance()->findLibrary ("PalvoLauncher"));
    flox::test::LibraryObjectPtr instance;
    flox::test::expectLibraryClass (*cls, "DesignedValueWidget(PalvoLauncherMainWindow)", false,
                                    { { "floxSourceCodeOrigin", "\"Applications/PalvoLauncher/PalvoLauncherToolbar.flox\"" } },
                                    { { "minimize", "Trigger" }, { "maximize", "Trigger" }, { "close", "Trigger" },
                                      { "softwareVersionString", "String" } }, instance);
    ASSERT_NE (cls->getAttribute ("floxSourceCode"), nullptr);
    instance.reset();

    makeWindow (true);
    toolbar->softwareVersionString.setValue ("9.1.8 9.1 0123456789 - host");

    auto* title = dynamic_cast<flox::ImageWidget*> (toolbar->findChildByIdentifier ("titleWidget", true, 20));
    ASSERT_NE (title, nullptr);
    EXPECT_EQ (title->skin.bitmapPath.get(), "PALVO-LAUNCHER.png");

    // The version text, and the three buttons bound to the toolbar's own triggers.
    std::vector<flox::Widget*> all;
    std::function<void (flox::Widget&)> collect = [&] (flox::Widget& widget)
    {
        std::vector<flox::Widget*> children;
        widget.getChildWidgets (children);

        for (auto* child : children)
        {
            all.push_back (child);
            collect (*child);
        }
    };
    collect (*toolbar);

    flox::LabelStringWidget* label = nullptr;
    std::vector<flox::TriggerDefaultWidget*> buttons;

    for (auto* widget : all)
    {
        if (auto* l = dynamic_cast<flox::LabelStringWidget*> (widget))
            label = l;

        if (auto* b = dynamic_cast<flox::TriggerDefaultWidget*> (widget))
            buttons.push_back (b);
    }

    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "9.1.8 9.1 0123456789 - host");

    const struct { zek::Object* trigger; const char* overlay; int width; } expected[] = {
        { &toolbar->minimize, "minimize-2.png", 50 }, { &toolbar->maximize, "maximize-2.png", 30 },
        { &toolbar->close, "close-2.png", 50 } };
    ASSERT_EQ (buttons.size(), std::size (expected));

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        SCOPED_TRACE (expected[i].overlay);
        EXPECT_EQ (buttons[i]->getTarget(), expected[i].trigger);
        auto* style = dynamic_cast<flox::ImageButtonStyle*> (buttons[i]->style.get());
        ASSERT_NE (style, nullptr);
        EXPECT_EQ (style->overlay.get(), expected[i].overlay);
        EXPECT_FALSE (style->usesTooltip.getValue());
        EXPECT_FALSE (style->usesBackground.getValue());
        EXPECT_EQ (buttons[i]->getComponent()->getWidth(), expected[i].width);
    }
}

TEST_F (ConsoleWindowTest, WithATrayTheWindowStartsHiddenWithoutTitleBarAndItsCloseOnlyHidesIt)
{
    auto& mainWindow = makeWindow (true);
    ASSERT_NE (mainWindow.getDocumentWindow(), nullptr);
    EXPECT_FALSE (isShown());
    EXPECT_FALSE (mainWindow.hasNoTray());
    EXPECT_EQ (mainWindow.getDocumentWindow()->getFullTitleBarHeight(), 0);

    mainWindow.showWindow (true);
    EXPECT_TRUE (isShown());
    pump();

    // The toolbar's close button, as any other close request.
    toolbar->close.trig();
    EXPECT_FALSE (isShown());
    EXPECT_NE (mainWindow.getDocumentWindow(), nullptr) << "hidden, not destroyed";
    EXPECT_NE (mainWindow.getTrayIcon(), nullptr);
    EXPECT_EQ (quitRequests, 0);
}

TEST_F (ConsoleWindowTest, WithoutATrayTheWindowIsShownAndItsCloseQuitsAsExitDoes)
{
    auto& mainWindow = makeWindow (false);
    EXPECT_TRUE (mainWindow.hasNoTray());
    EXPECT_TRUE (isShown());

    // No icon window of its own either, nowhere on the desktop.
    EXPECT_EQ (mainWindow.getTrayIcon(), nullptr);

    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        EXPECT_EQ (dynamic_cast<juce::SystemTrayIconComponent*> (juce::Desktop::getInstance().getComponent (i)), nullptr);

    mainWindow.closeRequested();
    EXPECT_EQ (quitRequests, 1);
}

TEST_F (ConsoleWindowTest, TheIconShowsOnlyOnceTheTrayHasTakenItIn)
{
    // The tray takes its time: the icon's window is asked for, made, and stays unmapped meanwhile
    // (mapped, a tray would size it 1 pixel wide, and a window manager could frame it).
    trayTakesIcon = false;
    auto& mainWindow = makeWindow (true);
    auto* icon = mainWindow.getTrayIcon();
    ASSERT_NE (icon, nullptr);
    EXPECT_EQ (dockRequests, 1);
    EXPECT_TRUE (icon->isOnDesktop());
    EXPECT_EQ (icon->getDockState(), PalvoLauncherSystemTrayIconComponent::DockState::waiting);
    pump (100);
    EXPECT_FALSE (icon->isVisible());

    // Taken in: shown, with its image; the window stays hidden behind it.
    trayTakesIcon = true;
    pump (100);
    ASSERT_EQ (mainWindow.getTrayIcon(), icon);
    EXPECT_EQ (icon->getDockState(), PalvoLauncherSystemTrayIconComponent::DockState::docked);
    EXPECT_TRUE (icon->isVisible());
    EXPECT_FALSE (isShown());
    EXPECT_FALSE (mainWindow.hasNoTray());

    // A new image is shown at once, without asking the tray again.
    icon->setImage (juce::Image (juce::Image::ARGB, 22, 22, true));
    EXPECT_EQ (dockRequests, 1);
    EXPECT_TRUE (icon->isVisible());
}

TEST_F (ConsoleWindowTest, AnIconNoTrayTakesInIsNeverShownAndTheWindowStaysReachable)
{
    // A tray that never takes the icon in within the time-out, and a tray gone before the request:
    // no icon window anywhere (least of all unmapped at 0,0 or mapped over the screen's corner), the
    // window shown, and its close quits as without a tray.
    struct Case { const char* name; bool answers; };

    for (auto c : { Case { "silent tray", true }, Case { "no tray to ask", false } })
    {
        SCOPED_TRACE (c.name);
        trayAnswers = c.answers;
        trayTakesIcon = false;
        quitRequests = 0;
        auto& mainWindow = makeWindow (true);
        EXPECT_FALSE (isShown());

        for (int i = 0; i < 40 && mainWindow.getTrayIcon() != nullptr; ++i)
        {
            if (auto* icon = mainWindow.getTrayIcon())
            {
                EXPECT_FALSE (icon->isVisible());
            }

            pump (25);
        }

        EXPECT_EQ (mainWindow.getTrayIcon(), nullptr);
        EXPECT_TRUE (mainWindow.hasNoTray());
        EXPECT_TRUE (isShown());

        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            EXPECT_EQ (dynamic_cast<juce::SystemTrayIconComponent*> (juce::Desktop::getInstance().getComponent (i)), nullptr);

        mainWindow.closeRequested();
        EXPECT_EQ (quitRequests, 1);
        window.reset();
    }
}

TEST_F (ConsoleWindowTest, MaximizeTwiceGoesFullScreenThenBackToTheBounds)
{
    auto& mainWindow = makeWindow (true);
    mainWindow.showWindow (true);
    pump();
    const auto before = screenBounds();
    ASSERT_EQ (before, juce::Rectangle<int> (110, 300, 1700, 480));

    toolbar->maximize.trig();
    pump();
    EXPECT_TRUE (mainWindow.getDocumentWindow()->isFullScreen());
    EXPECT_NE (screenBounds(), before);

    toolbar->maximize.trig();
    pump();
    EXPECT_FALSE (mainWindow.getDocumentWindow()->isFullScreen());
    EXPECT_EQ (screenBounds(), before);
}

TEST_F (ConsoleWindowTest, TheTrayIconShowsTheWindowOnALeftClickAndItsMenuOnAnyOther)
{
    auto& mainWindow = makeWindow (true);
    auto* icon = mainWindow.getTrayIcon();
    ASSERT_NE (icon, nullptr);

    const auto tooltip = icon->getTooltip();
    EXPECT_TRUE (tooltip.startsWith (program->softwareVersion.toString() + "\nHost Name: " + juce::SystemStats::getComputerName()))
        << tooltip;

    // Left button, pressed then released: shown, the keyboard focus in its content (the window
    // itself refuses it).
    icon->mouseDown (makeMouseEvent (*icon, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_TRUE (isShown());
    EXPECT_TRUE (toolbar->getComponent()->hasKeyboardFocus (true));
    icon->mouseUp (makeMouseEvent (*icon, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_TRUE (isShown());

    // Any other button: the menu, whose choice acts.
    juce::StringArray menuTexts;
    int choice = 0;
    icon->setMenuChooser ([&] (const juce::PopupMenu& menu)
    {
        menuTexts.clear();

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            menuTexts.add (it.getItem().isSeparator ? juce::String ("-")
                                                    : juce::String (it.getItem().itemID) + " " + it.getItem().text);

        return choice;
    });

    mainWindow.setVisible (false);
    choice = 0;
    icon->mouseDown (makeMouseEvent (*icon, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (menuTexts, juce::StringArray ({ "1 Show Palvo Launcher", "-", "2 Check for update", "3 Reveal logs in explorer",
                                               "-", "4 Clear Launcher Configuration", "-", "5 Exit" }));
    EXPECT_FALSE (isShown()) << "dismissed: nothing";
    EXPECT_EQ (quitRequests, 0);

    choice = PalvoLauncherSystemTrayIconComponent::showItem;
    icon->mouseDown (makeMouseEvent (*icon, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_TRUE (isShown());

    // "Reveal logs": the logs folder, handed whole to the desktop's opener.
    juce::StringArray opened;
    {
        const flox::HyperlinkButton::ScopedOpener opener ([&] (const juce::String& address) { opened.add (address); return true; });
        choice = PalvoLauncherSystemTrayIconComponent::revealLogsItem;
        icon->mouseDown (makeMouseEvent (*icon, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    }
    EXPECT_EQ (opened, juce::StringArray (program->getLogsDirectory().getFullPathName()));

    choice = PalvoLauncherSystemTrayIconComponent::exitItem;
    icon->mouseDown (makeMouseEvent (*icon, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (quitRequests, 1);
}

TEST_F (ConsoleWindowTest, ClearingTheConfigurationAsksAndDeletesOnlyTheConfigsFolder)
{
    auto& mainWindow = makeWindow (true);
    auto* icon = mainWindow.getTrayIcon();
    ASSERT_NE (icon, nullptr);

    const auto data = program->getDataDirectory();
    const auto configs = data.getChildFile ("configs");
    ASSERT_TRUE (configs.createDirectory().wasOk());
    ASSERT_TRUE (configs.getChildFile ("userinterface_9_1_8.configuration").replaceWithText ("{}"));
    ASSERT_TRUE (data.getChildFile ("logs").getChildFile ("kept.log").create().wasOk());

    AnsweringContext context;
    icon->clearConfiguration (context);
    EXPECT_EQ (context.questions, juce::StringArray ("Do you realy want to delete Palvo Launcher Configuration\"Palvo Launcher reboot "
                                                     "will be needed to apply changes. [Yes/No]"));
    EXPECT_TRUE (configs.isDirectory()) << "\"No\" keeps it";

    context.answerYes = true;
    icon->clearConfiguration (context);
    EXPECT_FALSE (configs.exists());
    EXPECT_TRUE (data.getChildFile ("logs").getChildFile ("kept.log").existsAsFile());

    // Missing: nothing to delete, nothing reported.
    EXPECT_FALSE (PalvoLauncherSystemTrayIconComponent::deleteConfigurations (data));

    // A "configs" that links elsewhere: the link goes, never what it points to.
    const auto outside = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("PalvoOutside", {});
    ASSERT_TRUE (outside.createDirectory().wasOk());
    ASSERT_TRUE (outside.getChildFile ("precious").replaceWithText ("x"));
    ASSERT_TRUE (outside.createSymbolicLink (configs, false));
    EXPECT_TRUE (PalvoLauncherSystemTrayIconComponent::deleteConfigurations (data));
    EXPECT_FALSE (configs.exists() || configs.isSymbolicLink());
    EXPECT_TRUE (outside.getChildFile ("precious").existsAsFile());
    outside.deleteRecursively();
}

TEST (ConsoleUpdateCheck, LooksInTheStableFolderAndForABranchWithLettersFirstInTheBetaOne)
{
    const struct { const char* branch; juce::StringArray folders; } cases[] = {
        { "9.1", { "https://d.example/launcher/stable" } },
        { "9.1-beta", { "https://d.example/launcher/beta", "https://d.example/launcher/stable" } },
        { "", { "https://d.example/launcher/stable" } },
    };

    for (auto& c : cases)
        EXPECT_EQ (PalvoLauncherSystemTrayIconComponent::getUpdateFolders ("https://d.example/", "Palvo Launcher", c.branch), c.folders)
            << c.branch;

    // Address and wildcard are settings; the wildcard names this platform's install files.
    const auto before = PalvoLauncherSystemTrayIconComponent::getUpdateSource();
    EXPECT_TRUE (before.address.endsWith ("/"));
    PalvoLauncherSystemTrayIconComponent::setUpdateSource ({ "file:///srv/", "Palvo Launcher*.tar.gz" });
    EXPECT_EQ (PalvoLauncherSystemTrayIconComponent::getUpdateSource().address, "file:///srv/");
    EXPECT_EQ (PalvoLauncherSystemTrayIconComponent::getUpdateSource().wildcard, "Palvo Launcher*.tar.gz");
    PalvoLauncherSystemTrayIconComponent::setUpdateSource ({ before.address, {} });
}

TEST (ConsoleCommandLine, TheBroadcastPortIsWhereTheConsoleListensToo)
{
    PalvoLauncherUIServiceSettings settings;
    settings.listeningBroadcastPort.setValue (777);
    PalvoLauncherProgram::applyOptionsToConsoleSettings (PalvoLauncherProgram::parseOptions ("--port 1911"), settings);
    EXPECT_EQ (settings.listeningBroadcastPort.getValue(), 777);
    PalvoLauncherProgram::applyOptionsToConsoleSettings (PalvoLauncherProgram::parseOptions ("--broadcast-port 17777 --port 1911"), settings);
    EXPECT_EQ (settings.listeningBroadcastPort.getValue(), 17777);
}

//==============================================================================
/** Debian's trayer, a system tray, on the test's X server while it lives. */
class RunningTray
{
public:
    RunningTray()
    {
        started = process.start (juce::StringArray ({ "trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                                      "--width", "64", "--height", "24" }), 0);
    }

    ~RunningTray()
    {
        if (started)
            process.kill();
    }

    /** True once the tray owns the tray selection (within about 10 s). */
    bool waitUntilReady()
    {
        for (int i = 0; started && i < 200; ++i)
        {
            if (flox::native::hasSystemTray())
                return true;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        }

        return false;
    }

    bool started = false;
    juce::ChildProcess process;
};

TEST_F (ConsoleWindowTest, InARealTrayTheIconDocksAndTheWindowStartsHidden)
{
    EXPECT_FALSE (flox::native::hasSystemTray()) << "the test's X server has no tray of its own";

    RunningTray tray;
    ASSERT_TRUE (tray.started) << "trayer is missing: scripts/setup installs it";
    ASSERT_TRUE (tray.waitUntilReady()) << "trayer never took the tray selection";

    // The desktop is asked as the program asks it, and the tray docks as it does for the program.
    const PalvoLauncherSystemTrayIconComponent::ScopedDocking realDocking ({ flox::native::requestTrayDock, flox::native::isEmbeddedWindow });
    window = std::make_unique<PalvoLauncherMainWindow>();
    window->initialize();
    EXPECT_FALSE (window->hasNoTray());
    EXPECT_FALSE (isShown());

    auto* icon = window->getTrayIcon();
    ASSERT_NE (icon, nullptr);
    EXPECT_TRUE (icon->isOnDesktop());
    pump (200);

    // Docked: the tray took the icon's X window in (XEmbed reparents it into the tray's).
    bool docked = false;

    for (int i = 0; i < 100 && ! docked; ++i)
    {
        pump (50);
        docked = flox::test::hasParentOtherThanRoot (icon->getWindowHandle());
    }

    EXPECT_TRUE (docked);

    // At its normal size: the tray sized it from its hints, not from a window it found mapped.
    int width = 0, height = 0;

    for (int i = 0; i < 20; ++i)
    {
        pump (50);
        ASSERT_TRUE (flox::test::getWindowSize (icon->getWindowHandle(), width, height));
    }

    EXPECT_GE (width, 22);
    EXPECT_GE (height, 22);
    EXPECT_EQ (icon->getDockState(), PalvoLauncherSystemTrayIconComponent::DockState::docked);
    EXPECT_TRUE (tray.process.isRunning());
}

//==============================================================================
/** The program itself, started with a home of its own and its ports on 127.0.0.1, the console
    included; killed at the end unless it ended before. */
class ProgramProcess
{
public:
    ProgramProcess (const juce::File& home, int port)
    {
        pid = zek::test::spawnTestProgram ({ PALVO_LAUNCHER_EXECUTABLE, "--address", "127.0.0.1", "--port", std::to_string (port),
                                             "--broadcast-host", "127.0.0.1", "--broadcast-port", std::to_string (port + 1) },
                                           zek::test::makeHomeEnvironment (home));
    }

    ~ProgramProcess()
    {
        if (pid > 0 && ! ended)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    /** Sends SIGTERM and waits (about 60 s at most) for the end; the exit status, -1 when it did
        not end by itself with one. */
    int terminate()
    {
        if (pid <= 0)
            return -1;

        ::kill (pid, SIGTERM);

        for (int i = 0; i < 600; ++i)
        {
            int status = 0;

            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                ended = true;
                return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            }

            juce::Thread::sleep (100);
        }

        return -1;
    }

    pid_t pid = -1;
    bool ended = false;
};

/** Runs the message loop until condition holds, for about seconds at most. */
bool waitFor (const std::function<bool()>& condition, int seconds)
{
    for (int i = 0; i < seconds * 10; ++i)
    {
        if (condition())
            return true;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }

    return condition();
}

TEST (ConsoleProgram, WithATrayTheIconDocksNothingElseShowsAndSigtermEndsItWith0)
{
    RunningTray tray;
    ASSERT_TRUE (tray.started) << "trayer is missing: scripts/setup installs it";
    ASSERT_TRUE (tray.waitUntilReady()) << "trayer never took the tray selection";
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    const auto mappedBefore = flox::test::countViewableTopLevelWindows();

    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("PalvoConsoleHome", {});
    ASSERT_TRUE (home.createDirectory().wasOk());
    const auto port = 20000 + juce::Random::getSystemRandom().nextInt (20000);
    ProgramProcess program (home, port);
    ASSERT_GT (program.pid, 0);

    // The launcher service starts once the console has.
    ASSERT_TRUE (waitFor ([port]
    {
        juce::StreamingSocket socket;
        return socket.connect ("127.0.0.1", port, 100);
    }, 60)) << "the program never listened";

    // The icon docks in the tray (it leaves the root), the window stays unmapped.
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_TRUE (waitFor ([&] { return flox::test::countViewableTopLevelWindows() == mappedBefore; }, 20));
    EXPECT_FALSE (flox::test::findViewableTopLevelWindow ("Palvo Launcher", x, y, width, height));

    EXPECT_EQ (program.terminate(), 0);
    home.deleteRecursively();
}

} // namespace
} // namespace launcher
