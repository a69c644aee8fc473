/*
 * Tests the life of a UI service: start makes it the current one, a timer tick or a direct call of
 * update builds the main window, and stop takes down windows, commands, image caches and the
 * clipboard. The main window's class comes from an attribute of the service's own class, so small
 * service classes are registered here with a right, a missing and a wrong attribute. The remaining
 * tests cover popups, the restored window state, command lookup, duplication, user objects, focus
 * changes and skins. Where a tick would disturb a check, the test stops the timer and calls update
 * itself.
 */
#include "Flox/Application/FloxService.h"
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Command/ApplicationCommandTarget.h"
#include "Flox/Command/ObjectClipboard.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Menu/Toolbar.h"
#include "Flox/Static/LabelWidget.h"
#include "Flox/Utilities/ScaledSkinImageCache.h"
#include "Flox/Utilities/SkinChoice.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Flox/Window/MainWindow.h"
#include "Flox/Window/MainWindowState.h"
#include "Flox/Window/PopupWindow.h"
#include "Zek/Application/Program.h"

namespace flox::test
{
namespace
{

//==============================================================================
/** A main window that also publishes commands, as a program's main window may. */
class CommandMainWindow : public MainWindow,
                          public ApplicationCommandTarget
{
};

// Registered as "CommandMainWindow", the name TestServiceClass gives in its attribute; the two
// strings have to agree or no main window is built.
class CommandMainWindowClass : public zek::CppClassOf<CommandMainWindow, CommandMainWindowClass>
{
public:
    CommandMainWindowClass() : CppClassOf ({ "MainWindow" }) {}
};

/** A program's UI service whose class names its main window class. */
class TestService : public FloxService
{
public:
    // Stops the service also when a fatal check leaves a test early. Most tests have called stop
    // by then, so a second stop has to be harmless.
    ~TestService() override     { stop (0); }
};

class TestServiceClass : public zek::CppClassOf<TestService, TestServiceClass>
{
public:
    // The attribute holds a class name, not a pointer, so it is resolved against the registered
    // classes when the window is built.
    TestServiceClass() : CppClassOf ({ "FloxService", true, { { "mainWindowClass", "CommandMainWindow" } } }) {}
};

/** A UI service whose class names no main window class. */
class PlainService : public FloxService
{
public:
    ~PlainService() override    { stop (0); }
};

class PlainServiceClass : public zek::CppClassOf<PlainService, PlainServiceClass>
{
public:
    // Without the attribute map the service starts as usual but has nothing to build a main window
    // from.
    PlainServiceClass() : CppClassOf ({ "FloxService", true }) {}
};

/** A UI service whose main window class is no main window. */
class MisnamedService : public FloxService
{
public:
    ~MisnamedService() override { stop (0); }
};

class MisnamedServiceClass : public zek::CppClassOf<MisnamedService, MisnamedServiceClass>
{
public:
    // "PopupWindow" is a class that exists, so this covers a name that resolves but to the wrong
    // kind of window.
    MisnamedServiceClass() : CppClassOf ({ "FloxService", true, { { "mainWindowClass", "PopupWindow" } } }) {}
};

class ServiceTestLibrary : public zek::Library
{
public:
    ServiceTestLibrary()            { addRegistrations (rows); }
    // Takes back what the constructor did, with undeclare coming before the rows are removed.
    ~ServiceTestLibrary() override  { undeclare(); removeRegistrations (rows); }

    // The fixture's destructor removes the library by this very string, so both have to change
    // together.
    juce::String getLibraryName() const override    { return "FloxServiceTest"; }

private:
    // The strings are the names the classes are found by. "CommandMainWindow" has to be among them
    // for TestService to get its window.
    static constexpr zek::LibraryRegistration rows[] =
    {
        zek::registerClass<CommandMainWindowClass> ("CommandMainWindow"),
        zek::registerClass<TestServiceClass>       ("TestService"),
        zek::registerClass<PlainServiceClass>      ("PlainService"),
        zek::registerClass<MisnamedServiceClass>   ("MisnamedService"),
    };
};

class TestProgram : public zek::Program
{
public:
    // The random number, 0 to 999999, keeps the data folder apart from that of other runs, so a
    // state saved by one of them is not loaded here.
    TestProgram()
        : Program ("FloxServiceTest" + juce::String (juce::Random::getSystemRandom().nextInt (1000000)), "1.0")
    {
        softwareVersion.set (getProgramName(), "1.0", 1, 0, 3, "abc");
    }
};

/** A command that counts its refreshes. */
class CountingCommand : public ObjectCommand
{
public:
    // Only a reference is kept, so the counter has to live as long as the command may be
    // refreshed.
    explicit CountingCommand (int& counter) : count (counter) {}
    void updateState() override { ++count; }

protected:
    void execute (zek::ExecutionContext&) override {}

private:
    int& count;
};

/** The object model with "Flox" and the test classes, and a program whose data folder goes
    afterwards. */
class FloxServiceTest : public FloxModelTest
{
protected:
    // The base fixture comes first, so "Flox" and its classes, the bases of the ones added here,
    // are already there.
    FloxServiceTest()   { zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ServiceTestLibrary>()); }

    ~FloxServiceTest() override
    {
        // Services are locals of the test bodies and are gone by now, while program, a member,
        // still exists and can name its folder.
        program.getDataDirectory().deleteRecursively();
        auto* topLevel = zek::TopLevelLibrary::getInstance();
        topLevel->resetDefaultObjects();
        topLevel->removeLibrary ("FloxServiceTest");
    }

    /** Starts service and waits for its timer to build the main window. */
    static MainWindow* startWithMainWindow (FloxService& service)
    {
        // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
        // value. The result is null when the wait runs out, so callers test it.
        EXPECT_TRUE (service.start());
        EXPECT_TRUE (pumpUntil ([&] { return service.getMainWindow() != nullptr; }));
        return service.getMainWindow();
    }

    // A member, so that it exists before the service of a test is made and outlives it.
    TestProgram program;
};

//==============================================================================
TEST_F (FloxServiceTest, TheTimerBuildsTheMainWindowFromTheClassAttributeOnceAndStopUndoesTheStart)
{
    {
        TestService service;
        EXPECT_EQ (service.getServiceName(), "userinterface");
        EXPECT_FALSE (service.isRunning());
        // Constructing a service does not make it the current one; start does, as the checks below
        // show.
        EXPECT_EQ (FloxService::getCurrent(), nullptr);

        ASSERT_TRUE (service.start());
        EXPECT_TRUE (service.isRunning());
        EXPECT_EQ (FloxService::getCurrent(), &service);
        EXPECT_TRUE (FloxService::isInUserInterface());
        EXPECT_EQ (FloxLookAndFeel::getInstance(), &service.getLookAndFeel());
        EXPECT_NE (service.getCommandManager(), nullptr);

        // Nothing is built by start itself; the first tick builds the main window.
        EXPECT_EQ (service.getMainWindow(), nullptr);
        ASSERT_TRUE (pumpUntil ([&] { return service.getMainWindow() != nullptr; }));
        auto* window = service.getMainWindow();
        // The cast shows that the class named by the attribute was created and not a plain
        // MainWindow.
        EXPECT_NE (dynamic_cast<CommandMainWindow*> (window), nullptr);
        // The window hangs below the service's own mainWindow variable, which ties it into the
        // object tree.
        EXPECT_EQ (window->getParent(), &service.mainWindow);

        // Later ticks keep it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
        EXPECT_EQ (service.getMainWindow(), window);

        service.stop (0);
        EXPECT_FALSE (service.isRunning());
        EXPECT_EQ (service.getMainWindow(), nullptr);
        EXPECT_EQ (service.getCommandManager(), nullptr);
        EXPECT_EQ (FloxService::getCurrent(), nullptr);
        EXPECT_FALSE (FloxService::isInUserInterface());
        // getMainWindow being null would not rule out a window that was only forgotten; the list
        // of live windows does.
        EXPECT_TRUE (Window::getLiveWindows().empty());
    }

    // A class without the attribute, or naming a class that is no main window, builds nothing; the
    // service keeps trying on every tick.
    PlainService plain;
    ASSERT_TRUE (plain.start());
    // There is no event to wait for when nothing should happen, so the loop runs for a fixed 100
    // ms to let ticks pass.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (plain.getMainWindow(), nullptr);
    plain.stop (0);

    MisnamedService misnamed;
    ASSERT_TRUE (misnamed.start());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (misnamed.getMainWindow(), nullptr);
    misnamed.stop (0);
}

TEST_F (FloxServiceTest, NoMainWindowIsBuiltWhileAModalLoopRuns)
{
    TestService service;
    ASSERT_TRUE (service.start());
    // From here on only the direct calls of update act as ticks, so none can build the window
    // between two checks.
    service.stopTimer();

    service.insideModalLoop.setValue (true);
    // update still returns true while it holds back the window: a running modal loop is a delay,
    // not a failure.
    EXPECT_TRUE (service.update());
    EXPECT_EQ (service.getMainWindow(), nullptr);

    // Built in a section of its own.
    struct SectionView : public zek::ExecutionContextView
    {
        explicit SectionView (juce::StringArray& l) : lines (l) {}
        void enterSection (const juce::String& name) override   { lines.add ("enter " + name); }
        void leaveSection() override                            { lines.add ("leave"); }
        juce::StringArray& lines;
    };

    juce::StringArray sections;
    // The context takes over the view, which goes on writing into sections. It is added after the
    // first update, so only the building one is recorded.
    service.getExecutionContext().addView (std::make_unique<SectionView> (sections));

    service.insideModalLoop.setValue (false);
    EXPECT_TRUE (service.update());
    EXPECT_NE (service.getMainWindow(), nullptr);
    ASSERT_GE (sections.size(), 2) << sections.joinIntoString (", ");
    // Only the first and the last entry are fixed, which leaves room for sections nested inside
    // this one.
    EXPECT_EQ (sections[0], "enter Create Main Windows");
    EXPECT_EQ (sections[sections.size() - 1], "leave");
    service.stop (0);
}

TEST_F (FloxServiceTest, ErrorsReportedWhileTheServiceRunsBecomeIssues)
{
    TestService service;
    auto& context = service.getExecutionContext();
    ASSERT_NE (dynamic_cast<FloxExecutionContext*> (&context), nullptr);
    // Lives to the end of the test, so it also covers the error reported after the stop. Without
    // it an error could open a message box in the middle of the run.
    const FloxExecutionContext::SuppressionScope noBoxes (dynamic_cast<FloxExecutionContext&> (context));

    ASSERT_TRUE (service.start());
    // start makes the service's context the current one, so code that knows nothing of the service
    // still reports to it.
    EXPECT_EQ (&zek::getCurrentExecutionContext(), &context);
    zek::getCurrentExecutionContext().error ("the disk is full");
    EXPECT_TRUE (service.issues.status.getValue().contains ("the disk is full")) << service.issues.status.getValue();
    service.stop (0);

    // Once stopped, the issues view is gone.
    const auto before = service.issues.status.getValue();
    // The context can still be used after the stop, but the status has to keep its old text.
    context.error ("later");
    EXPECT_EQ (service.issues.status.getValue(), before);
}

//==============================================================================
TEST_F (FloxServiceTest, PopupWindowsAreNamedUniquelyAndPlacedAQuarterIntoTheMainWindow)
{
    TestService service;

    // Without a main window no popup is made.
    ASSERT_TRUE (service.start());
    // A tick could otherwise build the main window before the next call, and the refusal would not
    // be seen.
    service.stopTimer();
    EXPECT_EQ (service.createPopupWindow ("A", new StackLayout(), nullptr), nullptr);
    EXPECT_EQ (service.popupWindows.getNumElements(), 0);

    ASSERT_TRUE (service.update());
    auto* main = service.getMainWindow();
    ASSERT_NE (main, nullptr);
    // Set before the popups are made, because their place is worked out from these bounds.
    main->setBounds (100, 200, 800, 400);

    // Null and PopupWindowClass both give a popup window, so the class may be left out.
    auto* first = service.createPopupWindow ("A", new StackLayout(), nullptr);
    auto* second = service.createPopupWindow ("A", new StackLayout(), PopupWindowClass::getInstance());
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (first->caption.getValue(), "A");
    // The first one keeps the bare name and numbering starts at 2, so there is no "A 1".
    EXPECT_EQ (second->caption.getValue(), "A 2");

    auto* third = service.createPopupWindow ("A", new StackLayout(), nullptr);
    ASSERT_NE (third, nullptr);
    EXPECT_EQ (third->caption.getValue(), "A 3");

    EXPECT_EQ (service.getUniquePopupName ("B"), "B");
    EXPECT_EQ (service.findPopupWindow ("A 2"), second);
    // The lookup is case-sensitive.
    EXPECT_EQ (service.findPopupWindow ("a 2"), nullptr);

    // A freed name is taken again.
    service.popupWindows.remove (second, true);
    // "A" and "A 3" are still in use, so the lowest free number is given out and not the next
    // higher one, "A 4".
    EXPECT_EQ (service.getUniquePopupName ("A"), "A 2");

    // second is left out, since it has just been removed and its pointer must not be used.
    for (auto* popup : { first, third })
    {
        EXPECT_TRUE (popup->isInitialized());
        // A quarter of the main window's size is added to its corner: 100 + 800 / 4 = 300 across
        // and 200 + 400 / 4 = 300 down.
        EXPECT_EQ (popup->getBoundsX(), 100 + 800 / 4);
        EXPECT_EQ (popup->getBoundsY(), 200 + 400 / 4);
        EXPECT_NE (dynamic_cast<StackLayout*> (popup->content.get()), nullptr);
    }

    // A class that is no popup window makes nothing.
    EXPECT_EQ (service.createPopupWindow ("C", new StackLayout(), MainWindowClass::getInstance()), nullptr);
    // first and third remain, so the refused popup left no entry behind.
    EXPECT_EQ (service.popupWindows.getNumElements(), 2);

    service.stop (0);
    EXPECT_EQ (service.popupWindows.getNumElements(), 0);
    EXPECT_TRUE (Window::getLiveWindows().empty());
}

//==============================================================================
TEST_F (FloxServiceTest, TheWindowStateIsRestoredAtTheNextStart)
{
    // Differs from the default state in both place and size, so finding it again cannot be chance.
    const juce::Rectangle<int> placed (60, 70, 700, 500);

    {
        TestService first;
        auto* window = startWithMainWindow (first);
        ASSERT_NE (window, nullptr);
        // The JUCE window is asked for only after initialize, and the state is read from and
        // written to that window.
        window->initialize();
        auto* juceWindow = window->getDocumentWindow();
        ASSERT_NE (juceWindow, nullptr);
        // The default state is a full screen one, so the window leaves that mode before it gets
        // its own bounds.
        juceWindow->setFullScreen (false);
        juceWindow->setBounds (placed);

        // Saved while the service still runs, since stop takes away the window whose state is
        // wanted.
        EXPECT_TRUE (first.saveUserObjects());
        first.stop (0);
    }

    // Runs in the same program and so uses the same data folder, which is how the state passes
    // from first to second.
    TestService second;
    EXPECT_TRUE (second.loadUserObjects (second.getExecutionContext()));
    const auto& state = second.getUserObject<MainWindowState>();
    // Looks for the numbers inside the text because JUCE may write frame sizes after them.
    EXPECT_TRUE (state.windowState.getValue().contains ("60 70 700 500")) << state.windowState.getValue();
    // One area is saved for each display. A restore compares them with the current displays before
    // it trusts the stored bounds.
    EXPECT_EQ (state.lastKnownMonitorsDisplayAreas.getNumElements(), juce::Desktop::getInstance().getDisplays().displays.size());

    auto* window = startWithMainWindow (second);
    ASSERT_NE (window, nullptr);
    window->initialize();

    EXPECT_TRUE (second.restoreMainWindowState());
    EXPECT_FALSE (window->getDocumentWindow()->isFullScreen());
    EXPECT_EQ (window->getDocumentWindow()->getBounds(), placed);
    second.stop (0);
}

TEST_F (FloxServiceTest, RestoringChecksTheDisplaysAndReplacesAnUnknownSize)
{
    TestService service;
    auto* window = startWithMainWindow (service);
    ASSERT_NE (window, nullptr);
    window->initialize();
    auto* juceWindow = window->getDocumentWindow();

    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    ASSERT_FALSE (displays.isEmpty());
    const auto userArea = displays.getReference (0).userArea;

    auto& state = service.getUserObject<MainWindowState>();
    // Rewrites the remembered displays as the current ones plus extra invented ones at x 5000.
    // With 0 the stored set matches the screen, with 1 it has an area too many.
    auto storeDisplays = [&] (int extra)
    {
        state.lastKnownMonitorsDisplayAreas.clear (true);

        for (auto& display : displays)
            state.lastKnownMonitorsDisplayAreas.append (new zek::PixelRectangle (display.userArea.getX(), display.userArea.getY(),
                                                                                display.userArea.getWidth(), display.userArea.getHeight()), true);

        for (int i = 0; i < extra; ++i)
            state.lastKnownMonitorsDisplayAreas.append (new zek::PixelRectangle (5000, 0, 800, 600), true);
    };

    // The same displays: restored, a stored size of 256 x 256 (and only that) read as 1440 x 900,
    // also before the frame sizes JUCE writes on Linux.
    struct Case
    {
        const char* stored;
        juce::Rectangle<int> expected;
    };

    const Case cases[] =
    {
        { "30 40 256 256",               { 30, 40, 1440, 900 } },
        { "30 40 256 256 frame 0 0 0 0", { 30, 40, 1440, 900 } },
        { "30 40 640 256",               { 30, 40, 640, 256 } },
        { "30 40 256 480",               { 30, 40, 256, 480 } },
    };

    storeDisplays (0);

    for (const auto& c : cases)
    {
        state.windowState.setValue (c.stored);
        // Each case starts from a normal window, so the mode left by an earlier restore has no
        // influence.
        juceWindow->setFullScreen (false);
        EXPECT_TRUE (service.restoreMainWindowState()) << c.stored;
        EXPECT_EQ (juceWindow->getBounds(), c.expected) << c.stored;
    }

    // One display more than now: not restored; the window fills 80 % of the screen and goes full screen.
    storeDisplays (1);
    state.windowState.setValue ("30 40 640 480");
    juceWindow->setFullScreen (false);
    // False says that the stored state was turned down; the window is changed all the same, as the
    // next checks show.
    EXPECT_FALSE (service.restoreMainWindowState());
    EXPECT_TRUE (juceWindow->isFullScreen());
    // Back to normal to see the bounds set beneath the full screen mode.
    juceWindow->setFullScreen (false);
    // For a user area of 1920 x 1080 this is 1536 x 864 at an offset of 192, 108. Only the size is
    // compared, with one pixel allowed for rounding.
    const auto expected = juce::Rectangle<float> (userArea.getWidth() * 0.1f, userArea.getHeight() * 0.1f,
                                                  userArea.getWidth() * 0.8f, userArea.getHeight() * 0.8f).toNearestInt();
    EXPECT_LE (std::abs (juceWindow->getWidth() - expected.getWidth()), 1);
    EXPECT_LE (std::abs (juceWindow->getHeight() - expected.getHeight()), 1);

    // A display that moved: nothing restored either.
    storeDisplays (0);
    // One pixel is enough: the areas have to be equal, not just close, and the same number of
    // displays does not suffice.
    state.lastKnownMonitorsDisplayAreas.getTypedElement (0)->position.x.setValue (userArea.getX() + 1);
    juceWindow->setFullScreen (false);
    EXPECT_FALSE (service.restoreMainWindowState());
    EXPECT_TRUE (juceWindow->isFullScreen());

    service.stop (0);
}

//==============================================================================
TEST_F (FloxServiceTest, CommandsAreFoundThroughTheMainWindowAndOnlyTheLibraryRangeIsRefreshed)
{
    TestService service;
    // The commands are added through the window's ApplicationCommandTarget side, which a plain
    // MainWindow pointer does not offer.
    auto* window = dynamic_cast<CommandMainWindow*> (startWithMainWindow (service));
    ASSERT_NE (window, nullptr);
    // Keeps ticks from refreshing commands, so that the counts come from the one call below.
    service.stopTimer();

    struct Slot
    {
        juce::CommandID identifier;
        bool refreshed;
    };

    // Probes both sides of the limit: 4096 up to 5095 are refreshed, 1000 identifiers, while 5096
    // and above are stored and found but left alone.
    const Slot slots[] = { { 4096, true }, { 4500, true }, { 5095, true }, { 5096, false }, { 6000, false } };
    std::map<juce::CommandID, int> counts;
    std::map<juce::CommandID, ObjectCommand*> commands;

    for (const auto& slot : slots)
    {
        // The command keeps a reference to its map entry. Later insertions do not move the entries
        // of a std::map, so the reference stays valid as the loop adds more.
        auto* command = new CountingCommand (counts[slot.identifier]);
        commands[slot.identifier] = command;
        window->addCommand (slot.identifier, command);
    }

    // Below the range nothing is stored.
    int belowCount = 0;
    window->addCommand (4095, new CountingCommand (belowCount));
    EXPECT_EQ (window->getCommand (4095), nullptr);
    EXPECT_EQ (service.getCommandForID (4095), nullptr);

    for (const auto& slot : slots)
        EXPECT_EQ (service.getCommandForID (slot.identifier), commands[slot.identifier]) << slot.identifier;

    // An identifier within the range but without a command gives null.
    EXPECT_EQ (service.getCommandForID (4097), nullptr);

    // Toolbars find the same commands through the lookup the library lends them.
    EXPECT_EQ (Toolbar::currentServiceCommand.callOr (nullptr, 4500), commands[4500]);
    EXPECT_EQ (Toolbar::currentServiceCommand.callOr (nullptr, 4097), nullptr);

    service.refreshCommands();

    // Exactly one refresh each, so a command reached twice by the same pass would fail too.
    for (const auto& slot : slots)
        EXPECT_EQ (counts[slot.identifier], slot.refreshed ? 1 : 0) << slot.identifier;

    // A command target outside every window goes on to the main window, which goes on to none.
    ApplicationCommandTarget detached;
    // The cast moves the pointer to the right base: CommandMainWindow has two bases, so its own
    // address need not be that of its command target part.
    EXPECT_EQ (detached.getNextCommandTarget(), static_cast<juce::ApplicationCommandTarget*> (window));
    EXPECT_EQ (window->getNextCommandTarget(), nullptr);

    service.stop (0);
    // The lookup goes through the main window, so with the window gone even a known identifier
    // gives null.
    EXPECT_EQ (service.getCommandForID (4096), nullptr);
    EXPECT_EQ (detached.getNextCommandTarget(), nullptr);
}

//==============================================================================
TEST_F (FloxServiceTest, DuplicatesAreClonedWidgetsOrObjectsMadeAgainFromTheirState)
{
    // Not started: duplication needs just the object and a context, no window and no timer.
    TestService service;

    LabelWidget label ("original");
    label.caption.setValue ("a label");
    // A widget is cloned and needs no parent, hence the null.
    auto* widgetCopy = service.duplicateObject (nullptr, label, service.getExecutionContext());
    ASSERT_NE (dynamic_cast<LabelWidget*> (widgetCopy), nullptr);
    EXPECT_NE (widgetCopy, &label);
    EXPECT_EQ (dynamic_cast<LabelWidget*> (widgetCopy)->caption.getValue(), "a label");
    // Nothing else holds the copy, so taking one reference and giving it back frees it.
    widgetCopy->addReference();
    widgetCopy->releaseReference();

    zek::OwnedVector<MainWindowState> holder;
    MainWindowState source;
    source.windowState.setValue ("10 20 300 400");
    // A list inside the source shows whether the copy reaches nested objects or only the plain
    // values.
    source.lastKnownMonitorsDisplayAreas.append (new zek::PixelRectangle (1, 2, 3, 4), true);

    auto* copy = dynamic_cast<MainWindowState*> (service.duplicateObject (&holder, source, service.getExecutionContext()));
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, &source);
    // The copy already has its parent but is not in the vector yet; adding it is left to the
    // caller, as the last line does.
    EXPECT_EQ (copy->getParent(), &holder);
    EXPECT_EQ (copy->windowState.getValue(), "10 20 300 400");
    ASSERT_EQ (copy->lastKnownMonitorsDisplayAreas.getNumElements(), 1);
    EXPECT_EQ (copy->lastKnownMonitorsDisplayAreas.getTypedElement (0)->toString(), "1 2 3 4");
    holder.append (copy, true);
}

//==============================================================================
TEST_F (FloxServiceTest, UserObjectsAreKeyedByTheirClassNameAndFoundByClass)
{
    TestService service;

    auto& choice = service.getUserObject<SkinChoice>();
    // The first call makes the object and later ones return the same, so a reference can be kept
    // as long as the entry is not replaced.
    EXPECT_EQ (&service.getUserObject<SkinChoice>(), &choice);
    // The key is the class name with its first letter in lower case: SkinChoice becomes
    // "skinChoice".
    EXPECT_EQ (service.userObjects.find (zek::StringObject ("skinChoice")), &choice);

    auto& windowState = service.getUserObject<MainWindowState>();
    EXPECT_EQ (service.userObjects.find (zek::StringObject ("mainWindowState")), &windowState);
    EXPECT_EQ (windowState.windowState.getValue(), "fs 0 0 1920 1080");

    EXPECT_EQ (service.findUserObject (SkinChoiceClass::getInstance()), &choice);
    EXPECT_EQ (service.findUserObject (MainWindowStateClass::getInstance()), &windowState);
    // The service answers for its own class as well, although it is no entry of userObjects.
    EXPECT_EQ (service.findUserObject (FloxServiceClass::getInstance()), &service);
    // Finding does not create: a class without an entry gives null, unlike getUserObject.
    EXPECT_EQ (service.findUserObject (PopupWindowClass::getInstance()), nullptr);
    EXPECT_EQ (service.findUserObject (nullptr), nullptr);

    // An entry of another class under the name (from an older configuration) is replaced.
    service.userObjects.set (new zek::StringObject ("skinChoice"), new zek::StringObject ("stray"), true);
    // choice is not used from here on, since the entry it referred to has been replaced.
    auto& replaced = service.getUserObject<SkinChoice>();
    EXPECT_EQ (service.userObjects.find (zek::StringObject ("skinChoice")), &replaced);
}

} // namespace
} // namespace flox::test

namespace flox::test
{
namespace
{

// Moving the focus changes the answer to "does it contain the focus" only for components that are
// in one of the two parent chains but not in both. The expected sets follow from that rule.
TEST (FloxServiceFocus, OnlyTheAncestorsOfOneSideChangeTheirContainingOfTheFocus)
{
    // root
    //  +- left -- leftLeaf
    //  +- right -- rightLeaf
    juce::Component root, left, right, leftLeaf, rightLeaf, alone;
    root.addAndMakeVisible (left);
    root.addAndMakeVisible (right);
    left.addAndMakeVisible (leftLeaf);
    right.addAndMakeVisible (rightLeaf);

    using Set = std::set<juce::Component*>;

    struct Case
    {
        const char* name;
        juce::Component* previous;
        juce::Component* next;
        Set expected;
    };

    // Between cousins the chains are leftLeaf, left, root and rightLeaf, right, root; root is in
    // both and drops out. With null on one side that chain is empty, so the whole other chain
    // changes, root included.
    const Case cases[] =
    {
        { "between cousins",      &leftLeaf, &rightLeaf, { &leftLeaf, &left, &rightLeaf, &right } },
        { "down to a child",      &left,     &leftLeaf,  { &leftLeaf } },
        { "up to the parent",     &leftLeaf, &left,      { &leftLeaf } },
        { "from nothing",         nullptr,   &leftLeaf,  { &leftLeaf, &left, &root } },
        { "to nothing",           &rightLeaf, nullptr,   { &rightLeaf, &right, &root } },
        { "to another tree",      &leftLeaf, &alone,     { &leftLeaf, &left, &root, &alone } },
        { "to the same",          &leftLeaf, &leftLeaf,  {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FloxService::findFocusContainmentChanges (c.previous, c.next), c.expected) << c.name;
}

TEST_F (FloxServiceTest, AFreshServiceFindsTheInstalledSkinsBesideTheProgram)
{
    // No folder is set by hand: the build puts the project's resources beside the test program.
    PlainService service;
    // A colour the installed skin does not have, so that a start which loads nothing would be
    // noticed.
    service.skinConfiguration.background.setColour (juce::Colours::red);
    const FloxExecutionContext::SuppressionScope quiet (dynamic_cast<FloxExecutionContext&> (service.getExecutionContext()));
    ASSERT_TRUE (service.start());

    const auto programFolder = juce::File::getSpecialLocation (juce::File::hostApplicationPath).getParentDirectory();
    EXPECT_EQ (service.getResourcesFolder(), programFolder);
    EXPECT_EQ (service.getStandardSkinsFolder(), programFolder.getChildFile ("Skins/standard"));
    EXPECT_EQ (service.getSkinStore().getResourcesFolder(), programFolder);
    // Compares the copy beside the program with the project's file, so an outdated copy shows up
    // here and not as a puzzling skin failure later.
    EXPECT_EQ (programFolder.getChildFile ("Skins/Default.skin").loadFileAsString(),
               juce::File (FLOX_TEST_RESOURCES_FOLDER).getChildFile ("Skins/Default.skin").loadFileAsString());

    juce::StringArray names;
    service.listSkins (names);
    EXPECT_TRUE (names.contains ("Default")) << names.joinIntoString (",");

    // The start loaded the installed "Default" skin over the red background; loading it again works.
    const SkinConfiguration builtIn;
    EXPECT_EQ (service.skinConfiguration.name.getValue(), "Default");
    // The installed "Default" file has to agree with the background a new SkinConfiguration starts
    // with, so changing one of them means changing the other.
    EXPECT_TRUE (service.skinConfiguration.background.equals (builtIn.background));
    service.skinConfiguration.background.setColour (juce::Colours::red);
    EXPECT_TRUE (service.loadSkin ("Default"));
    EXPECT_TRUE (service.skinConfiguration.background.equals (builtIn.background));

    // The skin images are found through the same folder, and kept while the service runs.
    EXPECT_TRUE (loadSkinImage ("gripbutton2.png", false).isValid());
    // Asks for a size of its own, 7 x 5, which puts an entry into the scaled cache, separate from
    // the one for the loaded file.
    EXPECT_TRUE (ScaledSkinImageCache::get ("gripbutton2.png", 7, 5).isValid());
    EXPECT_TRUE (SkinImageCache::contains (getSkinFile ("gripbutton2.png")));
    EXPECT_GT (ScaledSkinImageCache::size(), 0);

    // Stopping lets them go while JUCE is still up (kept until the process ends, they would be
    // reported as leaked images then).
    service.stop (0);
    // The key is the path of the file, which can still be worked out after the stop; only the
    // cached image is gone.
    EXPECT_FALSE (SkinImageCache::contains (getSkinFile ("gripbutton2.png")));
    EXPECT_EQ (ScaledSkinImageCache::size(), 0);
}

TEST_F (FloxServiceTest, StoppingTheServiceDeletesTheObjectClipboard)
{
    PlainService service;
    ASSERT_TRUE (service.start());

    SkinConfiguration copied;
    ObjectClipboard::getInstance().copyObjects ({ &copied });
    // getInstance would make a clipboard and so hide a missing one, which is why the checks use
    // the call that creates nothing.
    ASSERT_NE (ObjectClipboard::getInstanceWithoutCreating(), nullptr);

    service.stop (0);
    EXPECT_EQ (ObjectClipboard::getInstanceWithoutCreating(), nullptr);

    // The next use makes an empty one again.
    EXPECT_TRUE (ObjectClipboard::getInstance().isEmpty());
    // The line above made a new clipboard after the stop that deletes it, so the test clears it
    // away itself.
    ObjectClipboard::deleteInstance();
}

} // namespace
} // namespace flox::test
