// The widget commands that move widgets into windows and layouts: pop out, pop a copy, close a tab,
// split the holding layout and open the designer. Windows open in a running UI service with a main
// window; each test closes the windows it opened.

#include "Flox/Application/FloxService.h"
#include "Flox/Command/CloseTabWidgetCommand.h"
#include "Flox/Command/MakeSplitLayoutFromVectorLayoutWidgetCommand.h"
#include "Flox/Command/OpenDesignerWidgetCommand.h"
#include "Flox/Command/PopCopyOfWidgetCommand.h"
#include "Flox/Command/PopOutWidgetCommand.h"
#include "Flox/Command/SecretCommand.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/Tests/DesktopWindowTestSupport.h"
#include "Flox/Editor/VariablesEditor.h"
#include "Flox/Layout/SplitLayout.h"
#include "Flox/Layout/TabBarButton.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Layout/Tests/LayoutTabsTestSupport.h"
#include "Flox/Layout/WidgetSlot.h"
#include "Flox/Utilities/ScaledSkinImageCache.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Flox/Window/MainWindow.h"
#include "Flox/Window/PopupWindow.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox::test
{
namespace
{

//==============================================================================
/** A UI service whose main window is a plain one. */
class WinCmdService : public FloxService
{
public:
    // Stops the service while this class is still whole; virtual calls made during the stop would
    // no longer reach it from the base destructor.
    ~WinCmdService() override   { stop (0); }
};

// The mainWindowClass attribute tells the service by name which window to make, and
// startServiceWithMainWindow depends on it to get a main window.
class WinCmdServiceClass : public zek::CppClassOf<WinCmdService, WinCmdServiceClass>
{
public:
    WinCmdServiceClass() : CppClassOf ({ "FloxService", true, { { "mainWindowClass", "MainWindow" } } }) {}
};

/** Holds one widget in a read-only pointer. */
class WinCmdLockedHolder : public CompositeWidget
{
public:
    // Makes this holder the parent of the pointer, so that a widget placed in it has a chain of
    // parents leading up to this object.
    WinCmdLockedHolder()    { locked.setParent (this); }

    zek::OwnedPointer<Widget> locked;
};

class WinCmdLockedHolderClass : public zek::CppClassOf<WinCmdLockedHolder, WinCmdLockedHolderClass>
{
public:
    // The final true marks the pointer as read-only, where the other descriptions pass false. This
    // flag is what disables a pop out of the widget inside, while a copy of it may still be
    // popped.
    WinCmdLockedHolderClass() : CppClassOf ({ "CompositeWidget", false, {},
                                              { ZEK_VARIABLE (WinCmdLockedHolder, locked, "OwnedPointer(Widget)", true) } }) {}
};

/** A widget of the class whose tabs offer to pop out. */
class WinCmdFileEdition : public CompositeWidget
{
public:
    // Gives the base class as text, like the descriptions written out by hand; TestClassOf wraps
    // this class in the table below.
    static constexpr const char* baseClassName = "CompositeWidget";
};

/** Stands for the editor of widgets that the designer shows beside a variables editor. */
class WinCmdTableEditor : public ObjectValueWidget
{
public:
    WinCmdTableEditor()     { variablesEditor.setParent (this); }

    // A weak pointer, because the variables editor is held by the other half of the designer's
    // split and not by this widget.
    zek::WeakPointer<Widget> variablesEditor;
};

// Declares variablesEditor as a variable so that it can be found by name. The designer command
// cannot know this type, which is local to the tests, yet it has to fill the pointer in.
class WinCmdTableEditorClass : public zek::CppClassOf<WinCmdTableEditor, WinCmdTableEditorClass>
{
public:
    WinCmdTableEditorClass() : CppClassOf ({ "ObjectValueWidget", false, {},
                                             { ZEK_VARIABLE (WinCmdTableEditor, variablesEditor, "WeakPointer(Widget)", false) } }) {}
};

// The text on the right is the name the class is looked up by, and it may differ from the C++
// name: WinCmdFileEdition is registered as FileEditionLayout, the name that makes its tab offer a
// pop out.
const zek::LibraryRegistration windowCommandsTestRows[] =
{
    zek::registerClass<WinCmdServiceClass>              ("WinCmdService"),
    zek::registerClass<WinCmdLockedHolderClass>         ("WinCmdLockedHolder"),
    zek::registerClass<TestClassOf<WinCmdFileEdition>>  ("FileEditionLayout"),
};

// Kept apart from the first table because one test needs WidgetTableEditor to be unknown. Only the
// test that opens a designer window adds these rows.
const zek::LibraryRegistration designerTestRows[] =
{
    zek::registerClass<WinCmdTableEditorClass> ("WidgetTableEditor"),
};

/** Records the information lines of an execution context. */
struct InformationRecorder : public zek::ExecutionContextView
{
    // Keeps a reference to the caller's array, so the array must outlive the recorder or the
    // recorder must be removed from its context first.
    explicit InformationRecorder (juce::StringArray& target) : lines (target) {}
    void information (const juce::String& text) override    { lines.add (text); }
    juce::StringArray& lines;
};

//==============================================================================
class WindowCommandsTest : public StackTest
{
protected:
    WindowCommandsTest()    { TestClassLibrary::add ("WindowCommandsTests", windowCommandsTestRows); }

    ~WindowCommandsTest() override
    {
        // The modifier keys are global state. The file edition test sets ctrl and alt, and the
        // tests that run after it would otherwise see them as held.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        // The order matters: the service with its windows and then the widgets held by the test
        // must be gone before the classes that describe them are removed.
        service.reset();
        holders.clear();
        TestClassLibrary::remove ("WindowCommandsTests");

        // The tabs' skin images stay cached otherwise.
        ScaledSkinImageCache::clear();
        SkinImageCache::clear();
    }

    /** Starts the UI service and has it make its main window, placed at (100, 200), 800 x 400. */
    void startServiceWithMainWindow()
    {
        // The main window is made by update and not by start. Stopping the timer and calling
        // update by hand fixes the moment this happens. A failed ASSERT here leaves only this
        // helper, so the calling test would still go on.
        service = std::make_unique<WinCmdService>();
        ASSERT_TRUE (service->start());
        service->stopTimer();
        ASSERT_TRUE (service->update());
        ASSERT_NE (service->getMainWindow(), nullptr);
        // expectCommandWindow works out the expected popup position from these numbers, so the two
        // have to be changed together.
        service->getMainWindow()->setBounds (100, 200, 800, 400);
    }

    // Counts 0 when there is no service, so it can also be called before the service is made.
    int numPopups() const   { return service != nullptr ? service->popupWindows.getNumElements() : 0; }

    /** The only popup window of the service, or null. */
    PopupWindow* onlyPopup() const
    {
        // Gives null for two or more popups as well as for none, so a test that asserts a non-null
        // result has also checked the count.
        return numPopups() == 1 ? service->popupWindows.getTypedElement (0) : nullptr;
    }

    /** A window opened by a command: shown, a close button only, no taskbar entry, a quarter into
        the main window. */
    static void expectCommandWindow (PopupWindow& popup, const juce::String& title)
    {
        EXPECT_EQ (popup.caption.getValue(), title);
        EXPECT_TRUE (popup.isInitialized());
        auto* window = popup.getDocumentWindow();
        ASSERT_NE (window, nullptr);
        EXPECT_TRUE (window->isOnDesktop());
        EXPECT_NE (window->getCloseButton(), nullptr);
        EXPECT_EQ (window->getMinimiseButton(), nullptr);
        EXPECT_EQ (window->getMaximiseButton(), nullptr);
        // Masks out the taskbar bit alone; the remaining style flags are not examined.
        EXPECT_EQ (window->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowAppearsOnTaskbar, 0);
        // A quarter of the main window's size is added to its corner: x is 100 + 200 = 300 and y
        // is 200 + 100 = 300.
        EXPECT_EQ (popup.getBoundsX(), 100 + 800 / 4);
        EXPECT_EQ (popup.getBoundsY(), 200 + 400 / 4);
        EXPECT_GT (popup.getBoundsWidth(), 0);
        EXPECT_GT (popup.getBoundsHeight(), 0);
    }

    /** Closes the popup as its close button does: it leaves the service's windows. */
    void closePopup (PopupWindow& popup)
    {
        // The popup may be deleted by this call, so afterwards only its address is looked up among
        // the live windows and the object is not touched. It must be the last popup open, since
        // the count has to reach 0.
        popup.closeRequested();
        EXPECT_EQ (numPopups(), 0);
        EXPECT_EQ (Window::getLiveWindows().count (&popup), 0u);
    }

    /** A block captioned text, not held. */
    static StackTestBlock* captioned (const juce::String& text)
    {
        // The caller has to put the block into a layout or pointer, or take a reference to it.
        auto* b = block (StackLayout::vertical, 40);
        b->caption.setValue (text);
        return b;
    }

    /** A new layout of the class holding blocks of these captions, held by the test. */
    template <class Layout>
    Layout* layoutOf (const char* className, std::initializer_list<const char*> captions)
    {
        // make keeps the new object held for the test. Where create is used instead, the object
        // must be given to a holder or referenced by the test itself.
        auto* layout = make<Layout> (className);

        for (auto* text : captions)
            layout->addWidget (captioned (text), true);

        return layout;
    }

    // Lists the captions in layout order, so one comparison checks the members, their number and
    // their order.
    static juce::StringArray captionsOf (const VectorLayout& layout)
    {
        juce::StringArray list;

        for (int i = 0; i < layout.getNumWidgets(); ++i)
            list.add (layout.getWidget (i)->caption.getValue());

        return list;
    }

    // Stays null until a test makes it, which the tests that run without a UI service depend on.
    std::unique_ptr<WinCmdService> service;
};

//==============================================================================
TEST_F (WindowCommandsTest, WindowCommandsAreRegisteredWidgetCommands)
{
    auto* base = zek::findClass ("Command(Widget)");
    ASSERT_NE (base, nullptr);

    for (auto* name : { "CloseTabWidgetCommand", "MakeSplitLayoutFromVectorLayoutWidgetCommand", "OpenDesignerWidgetCommand",
                        "PopCopyOfWidgetCommand", "PopOutWidgetCommand" })
    {
        auto* cls = zek::findClass (name);
        ASSERT_NE (cls, nullptr) << name;
        EXPECT_TRUE (cls->inheritsFrom (base)) << name;
        EXPECT_FALSE (cls->isAbstract()) << name;

        // The object is made from its class description and nobody holds it, so it is destroyed
        // directly. The split command further down is used for longer and gets a reference
        // instead.
        auto* made = cls->createObject();
        ASSERT_NE (dynamic_cast<Command<Widget>*> (made), nullptr) << name;
        made->destroy();
    }

    // The split command declares its orientation, which names it.
    auto* split = dynamic_cast<MakeSplitLayoutFromVectorLayoutWidgetCommand*> (
                      zek::findClass ("MakeSplitLayoutFromVectorLayoutWidgetCommand")->createObject());
    ASSERT_NE (split, nullptr);
    split->addReference();
    // The variable found by name must be the member itself, hence the comparison of addresses.
    EXPECT_EQ (split->findVariable ("orientation"), &split->orientation);
    // The orientation starts as vertical. The caption is worked out from its current value, so
    // setting the value below changes the caption of the same command.
    EXPECT_EQ (split->getCaption(), "New Vertical group");
    split->orientation.setValue (zek::Orientation::horizontal);
    EXPECT_EQ (split->getCaption(), "New Horizontal group");
    split->releaseReference();

    // readsOnly tells whether the command may work on a widget in a read-only place. Popping out
    // takes the widget away and needs a changeable place; copying it or opening the designer does
    // not.
    struct Case { ObjectCommand* command; const char* caption; bool readsOnly; };
    PopOutWidgetCommand popOut;
    PopCopyOfWidgetCommand popCopy;
    OpenDesignerWidgetCommand designer;

    for (const auto& c : { Case { &popOut, "Pop Out", false },
                           Case { &popCopy, "Pop copy of widget", true },
                           Case { &designer, "Open designer", true } })
    {
        EXPECT_EQ (c.command->getCaption(), c.caption);
        EXPECT_EQ (c.command->worksOnReadOnlyTarget(), c.readsOnly) << c.caption;
    }
}

//==============================================================================
TEST_F (WindowCommandsTest, PopOutMovesTheWidgetIntoATabbedWindowOfItsOwn)
{
    startServiceWithMainWindow();

    auto* stack = layoutOf<StackLayout> ("StackLayout", { "Meter", "Scope" });
    // A stack that is not editable would disable the command, as
    // PopOutIsDisabledWhereTheWidgetsPlaceIsLocked shows.
    stack->editable.setValue (true);
    stack->setBounds (0, 0, 100, 200);
    stack->initialize();
    // Taken before the run, because the stack no longer lists it afterwards. The same object, not
    // a copy, must turn up in the window.
    auto* scope = stack->getWidget (1);

    PopOutWidgetCommand command (scope);
    ASSERT_TRUE (command.executeIfPossible());
    EXPECT_EQ (captionsOf (*stack), juce::StringArray ("Meter"));

    auto* popup = onlyPopup();
    ASSERT_NE (popup, nullptr);
    expectCommandWindow (*popup, "Window");
    // The widget does not become the window's content directly: a new tabbed layout is put in
    // between, with the widget as its single tab.
    auto* tabs = dynamic_cast<TabbedLayout*> (popup->content.get());
    ASSERT_NE (tabs, nullptr);
    ASSERT_EQ (tabs->getNumWidgets(), 1);
    EXPECT_EQ (tabs->getWidget (0), scope);
    EXPECT_TRUE (scope->isInitialized());
    EXPECT_EQ (tabLabels (*tabs), juce::StringArray ("Scope"));

    // A second pop out, from an owned pointer, opens a window of its own, under a name of its own.
    auto* panel = make<TestPanel> ("TestPanel");
    auto* fader = captioned ("Fader");
    panel->first.set (fader, true);
    PopOutWidgetCommand fromPointer (fader);
    ASSERT_TRUE (fromPointer.executeIfPossible());
    // Popping out of a pointer leaves it null, whereas the stack above simply becomes one entry
    // shorter.
    EXPECT_EQ (panel->first.get(), nullptr);
    ASSERT_EQ (numPopups(), 2);
    auto* second = service->popupWindows.getTypedElement (1);
    // The first window is still open and keeps the title "Window", so the next one gets a number.
    EXPECT_EQ (second->caption.getValue(), "Window 2");
    auto* secondTabs = dynamic_cast<TabbedLayout*> (second->content.get());
    ASSERT_NE (secondTabs, nullptr);
    EXPECT_EQ (secondTabs->getWidget (0), fader);

    // Closing the windows lets the widgets go with them.
    juce::Component::SafePointer<juce::Component> scopeComponent (scope->getComponent());
    // The second window is closed first, because closePopup expects that no popup remains after
    // its own close.
    second->closeRequested();
    closePopup (*popup);
    // A SafePointer turns null when its component is deleted, so the test can see that the
    // component has gone without touching scope again.
    EXPECT_EQ (scopeComponent.getComponent(), nullptr);
}

TEST_F (WindowCommandsTest, PopOutIsDisabledWhereTheWidgetsPlaceIsLocked)
{
    // The value nothing stands for a widget without a parent. There is no place that could be
    // locked, so its command is enabled.
    enum Place { editableStack, lockedStack, editablePointer, readOnlyPointer, nothing };
    struct Case { Place place; bool enabled; };

    for (const auto& c : { Case { editableStack, true }, Case { lockedStack, false }, Case { editablePointer, true },
                           Case { readOnlyPointer, false }, Case { nothing, true } })
    {
        auto* widget = captioned ("W");
        // In the case without a place nobody else holds the widget; in the others this reference
        // keeps it valid up to the release at the end of the round.
        widget->addReference();

        if (c.place == editableStack || c.place == lockedStack)
        {
            auto* stack = make<StackLayout> ("StackLayout");
            stack->editable.setValue (c.place == editableStack);
            stack->addWidget (widget, true);
        }
        else if (c.place == editablePointer)
        {
            make<TestPanel> ("TestPanel")->first.set (widget, true);
        }
        else if (c.place == readOnlyPointer)
        {
            make<WinCmdLockedHolder> ("WinCmdLockedHolder")->locked.set (widget, true);
        }

        auto* holder = widget->getParent();
        PopOutWidgetCommand command (widget);
        EXPECT_EQ (command.enabled.getValue(), c.enabled) << c.place;

        if (! c.enabled)
        {
            // A disabled command must refuse to run and leave the widget with the same parent. The
            // enabled cases are not run, as there is no service here whose window could take the
            // widget.
            EXPECT_FALSE (command.executeIfPossible()) << c.place;
            EXPECT_EQ (widget->getParent(), holder) << c.place;
        }

        widget->releaseReference();
    }
}

TEST_F (WindowCommandsTest, PopOutWithoutAWindowToTakeTheWidgetLeavesItInPlace)
{
    auto* stack = layoutOf<StackLayout> ("StackLayout", { "Meter", "Scope" });
    stack->editable.setValue (true);
    auto* scope = stack->getWidget (1);

    // No UI service.
    PopOutWidgetCommand command (scope);
    // With no service there is nowhere to put the widget, so it must not be taken out of the stack
    // first: both captions have to remain, in order.
    command.executeInDefaultContext();
    EXPECT_EQ (captionsOf (*stack), juce::StringArray ("Meter", "Scope"));

    // A service without its main window yet.
    service = std::make_unique<WinCmdService>();
    ASSERT_TRUE (service->start());
    service->stopTimer();
    // Without a call to update the service has no main window. The same command object is used
    // again, although it was made before the service existed.
    command.executeInDefaultContext();
    EXPECT_EQ (captionsOf (*stack), juce::StringArray ("Meter", "Scope"));
    EXPECT_EQ (numPopups(), 0);
}

//==============================================================================
TEST_F (WindowCommandsTest, PopCopyShowsACopyInAWindowAndLeavesTheWidget)
{
    startServiceWithMainWindow();

    // The panel holds widgets in both a pointer and a list, so the copy has to follow both kinds
    // of holder.
    auto* panel = make<TestPanel> ("TestPanel");
    panel->caption.setValue ("Rack");
    auto* fader = captioned ("Fader");
    panel->first.set (fader, true);
    panel->items.append (captioned ("Meter"), true);
    panel->items.append (captioned ("Scope"), true);

    PopCopyOfWidgetCommand command (panel);
    ASSERT_TRUE (command.executeIfPossible());
    EXPECT_EQ (panel->first.get(), fader);
    EXPECT_EQ (panel->items.getNumElements(), 2);

    auto* popup = onlyPopup();
    ASSERT_NE (popup, nullptr);
    // The title is the name of the widget: the friendly name of its class, a colon and its
    // caption.
    expectCommandWindow (*popup, "Test panel: Rack");
    auto* copy = dynamic_cast<TestPanel*> (popup->content.get());
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, panel);
    EXPECT_EQ (copy->caption.getValue(), "Rack");
    ASSERT_NE (copy->first.get(), nullptr);
    // The copy goes down to the children: the inner widget has the same caption but is another
    // object, so changing one does not change the other.
    EXPECT_NE (copy->first.get(), fader);
    EXPECT_EQ (copy->first->caption.getValue(), "Fader");
    EXPECT_EQ (copy->items.getNumElements(), 2);
    EXPECT_TRUE (copy->isInitialized());
    closePopup (*popup);
    // Closing the window ends the copy alone; the original panel still has its child.
    EXPECT_EQ (panel->first.get(), fader);

    // It only reads the widget: one in a read-only place is copied too; without a target nothing opens.
    auto* locked = make<WinCmdLockedHolder> ("WinCmdLockedHolder");
    auto* held = captioned ("Held");
    locked->locked.set (held, true);
    PopCopyOfWidgetCommand fromLocked (held);
    // A pop out from this same kind of holder is refused, since it would have to empty the
    // read-only pointer.
    EXPECT_TRUE (fromLocked.executeIfPossible());
    ASSERT_NE (onlyPopup(), nullptr);
    closePopup (*onlyPopup());

    PopCopyOfWidgetCommand withoutTarget;
    withoutTarget.executeInDefaultContext();
    EXPECT_EQ (numPopups(), 0);
}

//==============================================================================
TEST_F (WindowCommandsTest, CloseTabTakesTheWidgetOutOfItsLayout)
{
    auto* tabs = layoutOf<TabbedLayout> ("TabbedLayout", { "A", "B", "C" });
    tabs->setBounds (0, 0, 400, 300);
    tabs->initialize();

    // A tabbed layout lets the widget go at once and rebuilds its tabs on its next update.
    CloseTabWidgetCommand closeB (tabs->getWidget (1));
    ASSERT_TRUE (closeB.executeIfPossible());
    EXPECT_EQ (captionsOf (*tabs), juce::StringArray ("A", "C"));
    // Three tabs for two widgets: the list has already changed, but the tab bar still shows the
    // state before the close.
    EXPECT_EQ (tabLabels (*tabs).size(), 3);
    ASSERT_TRUE (tabs->widgetsChangedTrigger.isPending());
    // Performs the pending rebuild by hand in place of the next update, after which tabs and
    // widgets agree again.
    tabs->widgetsChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (tabLabels (*tabs), juce::StringArray ("A", "C"));

    // Another vector layout lets it go at once.
    auto* stack = layoutOf<StackLayout> ("StackLayout", { "X", "Y" });
    // This stack has not been initialized, so closing has to work on the list of widgets without
    // relying on components.
    CloseTabWidgetCommand closeX (stack->getWidget (0));
    ASSERT_TRUE (closeX.executeIfPossible());
    EXPECT_EQ (captionsOf (*stack), juce::StringArray ("Y"));

    // A widget with no vector layout above it stays.
    auto* panel = make<TestPanel> ("TestPanel");
    auto* lone = captioned ("Lone");
    panel->first.set (lone, true);
    CloseTabWidgetCommand closeLone (lone);
    // The panel holds the widget in a pointer, which is not a vector layout, so the command runs
    // and finds nothing to take it out of.
    closeLone.executeInDefaultContext();
    EXPECT_EQ (panel->first.get(), lone);
}

TEST_F (WindowCommandsTest, TabsCloseThroughTheCloseTabCommand)
{
    auto* tabs = layoutOf<TabbedLayout> ("TabbedLayout", { "A", "B" });
    tabs->setBounds (0, 0, 400, 300);
    tabs->initialize();

    juce::StringArray lines;
    auto recorder = std::make_unique<InformationRecorder> (lines);
    // The context takes over the recorder on the next lines, so this raw pointer is what remains
    // to name the view when it is removed.
    auto* view = recorder.get();
    auto& context = zek::getCurrentExecutionContext();
    context.addView (std::move (recorder));

    ASSERT_NE (tab (*tabs, 0), nullptr);
    tab (*tabs, 0)->closeTab();
    // The recorder refers to the local array lines, so it has to leave the context before this
    // test ends, or later information would go to an array that no longer exists.
    context.removeView (view);

    // This line comes from running a command, so it shows that the tab went through
    // CloseTabWidgetCommand and did not remove the widget on its own.
    EXPECT_TRUE (lines.contains ("Command class: CloseTabWidgetCommand")) << lines.joinIntoString ("\n");
    tabs->widgetsChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (tabLabels (*tabs), juce::StringArray ("B"));
}

TEST_F (WindowCommandsTest, AFileEditionTabOffersASecretPopOut)
{
    auto* tabs = make<TabbedLayout> ("TabbedLayout");
    // Created by its registered name, because it is the class FileEditionLayout that sets this tab
    // apart from the plain block "B".
    auto* edition = create<Widget> ("FileEditionLayout");
    edition->caption.setValue ("notes.txt");
    tabs->addWidget (edition, true);
    tabs->addWidget (captioned ("B"), true);
    tabs->setBounds (0, 0, 400, 300);
    tabs->initialize();
    ASSERT_NE (tab (*tabs, 1), nullptr);

    // The extra entry needs both conditions. The edition's tab shows it at the top while ctrl and
    // alt are held and hides it without them, and the plain tab at index 1 does not show it even
    // with the keys held.
    struct Case { int modifiers; int tabIndex; juce::StringArray entries; };
    const int reveal = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier;

    for (const auto& c : { Case { 0, 0, juce::StringArray ("Close", "Close All But This") },
                           Case { reveal, 0, juce::StringArray ("Pop Out", "Close", "Close All But This") },
                           Case { reveal, 1, juce::StringArray ("Close", "Close All But This") } })
    {
        // Set before the menu entries are gathered, because the keys held at that moment decide
        // whether the secret entry is shown.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (c.modifiers);
        EXPECT_EQ (tabMenuEntries (*tab (*tabs, c.tabIndex)), c.entries) << c.modifiers << " " << c.tabIndex;
    }

    // The entry is a secret command over a pop out of the tab's widget.
    auto* made = TabBarButton::popOutCommandMaker.callOr (nullptr, *edition);
    ASSERT_NE (made, nullptr);
    made->addReference();
    // Two layers are checked: the outer command hides the entry, and the inner one is the pop out,
    // which must have the tab's widget as its target.
    auto* secret = dynamic_cast<SecretCommand*> (made);
    ASSERT_NE (secret, nullptr);
    auto* popOut = dynamic_cast<PopOutWidgetCommand*> (secret->command.get());
    ASSERT_NE (popOut, nullptr);
    EXPECT_EQ (popOut->getTarget(), edition);
    made->releaseReference();
}

//==============================================================================
TEST_F (WindowCommandsTest, SplitPutsASplitInPlaceOfATabbedLayoutHeldByAPointer)
{
    auto* slot = make<WidgetSlot> ("WidgetSlot");
    auto* tabs = create<TabbedLayout> ("TabbedLayout");
    // Differs from the top location that a new tabbed layout has in the next test, so finding left
    // on the second half shows that the setting was carried over.
    tabs->tabsLocation.setValue (TabsLocation::left);
    tabs->addWidget (captioned ("A"), true);
    tabs->addWidget (captioned ("B"), true);
    slot->content.set (tabs, true);
    slot->setBounds (0, 0, 400, 300);
    slot->initialize();
    auto* b = tabs->getWidget (1);

    MakeSplitLayoutFromVectorLayoutWidgetCommand command (b, zek::Orientation::horizontal);
    EXPECT_EQ (command.getCaption(), "New Horizontal group");
    ASSERT_TRUE (command.executeIfPossible());

    auto* split = dynamic_cast<SplitLayout*> (slot->content.get());
    ASSERT_NE (split, nullptr);
    EXPECT_EQ (split->orientation.getValue(), zek::Orientation::horizontal);
    // The old layout is moved into the first half as the same object and keeps its remaining
    // widget; only the second half is a new layout.
    EXPECT_EQ (split->first.get(), tabs);
    EXPECT_EQ (captionsOf (*tabs), juce::StringArray ("A"));
    auto* second = dynamic_cast<TabbedLayout*> (split->second.get());
    ASSERT_NE (second, nullptr);
    ASSERT_EQ (second->getNumWidgets(), 1);
    EXPECT_EQ (second->getWidget (0), b);
    EXPECT_EQ (second->tabsLocation.getValue(), TabsLocation::left);

    // The slot shows the split, with both layouts built again inside it.
    EXPECT_TRUE (split->isInitialized());
    EXPECT_TRUE (tabs->isInitialized());
    EXPECT_TRUE (b->isInitialized());
    // The components must follow the objects: the component of the split now sits directly in the
    // one of the slot, where the tabbed layout was.
    EXPECT_EQ (split->getComponent()->getParentComponent(), slot->getComponent());
}

TEST_F (WindowCommandsTest, SplitReplacesALayoutInAListAtItsIndex)
{
    auto* outer = make<StackLayout> ("StackLayout");
    auto* inner = create<StackLayout> ("StackLayout");
    inner->addWidget (captioned ("A"), true);
    inner->addWidget (captioned ("B"), true);
    outer->addWidget (captioned ("X"), true);
    outer->addWidget (inner, true);
    outer->addWidget (captioned ("Y"), true);
    outer->setBounds (0, 0, 300, 300);
    outer->initialize();
    // The first widget of the inner stack is split off this time, so "B" is what stays behind.
    auto* a = inner->getWidget (0);

    MakeSplitLayoutFromVectorLayoutWidgetCommand command (a, zek::Orientation::vertical);
    EXPECT_EQ (command.getCaption(), "New Vertical group");
    ASSERT_TRUE (command.executeIfPossible());

    // The count stays at 3 because the split takes over index 1 from the inner stack. Appending it
    // instead would move "Y" to index 1.
    ASSERT_EQ (outer->getNumWidgets(), 3);
    EXPECT_EQ (outer->getWidget (0)->caption.getValue(), "X");
    EXPECT_EQ (outer->getWidget (2)->caption.getValue(), "Y");
    auto* split = dynamic_cast<SplitLayout*> (outer->getWidget (1));
    ASSERT_NE (split, nullptr);
    EXPECT_EQ (split->orientation.getValue(), zek::Orientation::vertical);
    EXPECT_EQ (split->first.get(), inner);
    EXPECT_EQ (captionsOf (*inner), juce::StringArray ("B"));
    // The split-off widget gets a tabbed layout although it came from a stack. A stack has no tab
    // location to pass on, so the location is top.
    auto* tabs = dynamic_cast<TabbedLayout*> (split->second.get());
    ASSERT_NE (tabs, nullptr);
    ASSERT_EQ (tabs->getNumWidgets(), 1);
    EXPECT_EQ (tabs->getWidget (0), a);
    EXPECT_EQ (tabs->tabsLocation.getValue(), TabsLocation::top);
    EXPECT_TRUE (split->isInitialized());
    EXPECT_EQ (split->getComponent()->getParentComponent(), outer->getComponent());
}

TEST_F (WindowCommandsTest, SplitMovesNothingWithoutALayoutAndAPlaceForTheSplit)
{
    // No vector layout above the widget.
    auto* panel = make<TestPanel> ("TestPanel");
    auto* lone = captioned ("Lone");
    panel->first.set (lone, true);
    MakeSplitLayoutFromVectorLayoutWidgetCommand noLayout (lone, zek::Orientation::vertical);
    noLayout.executeInDefaultContext();
    EXPECT_EQ (panel->first.get(), lone);

    // A layout that nothing holds has no place for the split: the widget stays in it.
    auto* stack = create<StackLayout> ("StackLayout");
    // The stack comes from create and is given to no holder, so the test has to keep it alive
    // itself and release it at the end.
    stack->addReference();
    stack->addWidget (captioned ("A"), true);
    stack->addWidget (captioned ("B"), true);
    MakeSplitLayoutFromVectorLayoutWidgetCommand noPlace (stack->getWidget (1), zek::Orientation::vertical);
    noPlace.executeInDefaultContext();
    // The command must know where the split will go before it moves anything; taking the widget
    // out first would leave it without a holder when no place is found.
    EXPECT_EQ (captionsOf (*stack), juce::StringArray ("A", "B"));
    EXPECT_EQ (stack->getParent(), nullptr);
    stack->releaseReference();
}

//==============================================================================
TEST_F (WindowCommandsTest, DesignerDoesNothingWithoutAWidgetTableEditor)
{
    startServiceWithMainWindow();
    auto* panel = make<TestPanel> ("TestPanel");

    OpenDesignerWidgetCommand command (panel);
    EXPECT_EQ (command.getCaption(), "Open designer");
    // The result is true although no window opens: it says that the command was allowed to run,
    // not that it found an editor class to show.
    EXPECT_TRUE (command.executeIfPossible());
    EXPECT_EQ (numPopups(), 0);
}

TEST_F (WindowCommandsTest, DesignerOpensTheWidgetTableEditorBesideAVariablesEditor)
{
    // Makes the name WidgetTableEditor known before the command runs, since the command can only
    // find the editor's class by that name.
    TestClassLibrary::add ("WindowCommandsDesigner", designerTestRows);
    startServiceWithMainWindow();
    auto* panel = make<TestPanel> ("TestPanel");
    panel->caption.setValue ("Rack");

    OpenDesignerWidgetCommand command (panel);
    ASSERT_TRUE (command.executeIfPossible());

    auto* popup = onlyPopup();
    ASSERT_NE (popup, nullptr);
    expectCommandWindow (*popup, "Designer");
    auto* split = dynamic_cast<SplitLayout*> (popup->content.get());
    ASSERT_NE (split, nullptr);
    EXPECT_EQ (split->orientation.getValue(), zek::Orientation::horizontal);

    auto* editor = dynamic_cast<WinCmdTableEditor*> (split->first.get());
    ASSERT_NE (editor, nullptr);
    // The editor works on the panel itself, unlike the copy shown by PopCopyOfWidgetCommand, so
    // changes in the designer reach the original widget.
    EXPECT_EQ (editor->getTarget(), panel);
    EXPECT_EQ (editor->caption.getValue(), "Design Test panel: Rack");
    auto* variables = dynamic_cast<VariablesEditor*> (split->second.get());
    ASSERT_NE (variables, nullptr);
    // The two halves of the split are linked: the table editor must point to the very variables
    // editor shown beside it.
    EXPECT_EQ (editor->variablesEditor.get(), variables);
    EXPECT_TRUE (editor->isInitialized());

    closePopup (*popup);
    // The window and the service go before the designer classes are removed, so that no editor
    // outlives its class. The fixture's destructor would reset the service only after that
    // removal; its own reset then finds a null pointer, which does nothing.
    service.reset();
    TestClassLibrary::remove ("WindowCommandsDesigner");
}

} // namespace
} // namespace flox::test
