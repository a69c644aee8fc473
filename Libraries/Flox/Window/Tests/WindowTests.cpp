#include "Flox/Core/PositionableTooltipClient.h"
#include "Flox/Core/Tests/WidgetTestSupport.h"
#include "Flox/Utilities/Button.h"
#include "Flox/Window/FloxToolTipWindow.h"
#include "Flox/Window/MainWindow.h"
#include "Flox/Window/MainWindowState.h"
#include "Flox/Window/PopupWindow.h"
#include "Flox/Window/ResizableCornerComponentWithFullSizeHitTest.h"
#include "Flox/Window/SplashScreenWindow.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox::test
{
namespace
{

/** A popup window that records what its JUCE window reports. */
class RecordingPopupWindow : public PopupWindow
{
public:
    void titleBarDoubleClicked() override               { ++numTitleBarDoubleClicks; }
    void doubleClicked() override                       { ++numDoubleClicks; }
    void activated (bool isActive) override             { (isActive ? numActivations : numDeactivations)++; }
    bool keyPressed (const juce::KeyPress& key) override
    {
        keys.add (key);
        return consumeKeys;
    }

    int numTitleBarDoubleClicks = 0, numDoubleClicks = 0, numActivations = 0, numDeactivations = 0;
    juce::Array<juce::KeyPress> keys;
    bool consumeKeys = false;
};

class RecordingPopupWindowClass : public zek::CppClassOf<RecordingPopupWindow, RecordingPopupWindowClass>
{
public:
    RecordingPopupWindowClass() : CppClassOf ({ "PopupWindow", false }) {}
};

class WindowTestLibrary : public zek::Library
{
public:
    WindowTestLibrary()             { addRegistrations (rows); }
    ~WindowTestLibrary() override   { removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "WindowTests"; }

private:
    static inline const zek::LibraryRegistration rows[] =
    {
        zek::registerClass<RecordingPopupWindowClass> ("RecordingPopupWindow"),
    };
};

/** Windows made here are held by the test (WidgetTest's holders) and closed with them. */
class WindowTest : public WidgetTest
{
protected:
    WindowTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<WindowTestLibrary>());
    }

    ~WindowTest() override
    {
        holders.clear();
        Window::setKeyMappingsSource ({});

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
        {
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("WindowTests");
        }
    }

    /** A test panel of width x 100 pixels by default, not held. */
    static TestPanel* makeContent (int width)
    {
        auto* panel = create<TestPanel> ("TestPanel");
        panel->defaultWidth = width;
        return panel;
    }

    /** A window of that class with content, stored at x, y, and initialized. */
    template <class T>
    T* open (const juce::String& className, Widget* contentWidget, int x, int y)
    {
        auto* window = make<T> (className);

        if (window == nullptr)
            return nullptr;

        window->content.set (contentWidget, true);
        window->setBounds (x, y, 0, 0);
        window->initialize();
        EXPECT_NE (window->getDocumentWindow(), nullptr) << className;
        return window;
    }

    /** A mouse event on component at position (local), the button having gone down at downPosition. */
    static juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<int> position,
                                        juce::Point<int> downPosition, int numberOfClicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), {},
                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, downPosition.toFloat(), now, numberOfClicks, position != downPosition };
    }

    /** Presses the mouse at grab (window coordinates) and drags so that the window's top-left corner
        would go to proposed (screen); answers where the window went. */
    static juce::Point<int> drag (Window& window, juce::Point<int> grab, juce::Point<int> proposed)
    {
        auto& juceWindow = *window.getDocumentWindow();
        juceWindow.mouseDown (mouseEvent (juceWindow, grab, grab));
        const auto local = proposed + grab - juceWindow.getScreenPosition();
        juceWindow.mouseDrag (mouseEvent (juceWindow, local, grab));
        return juceWindow.getScreenPosition();
    }

    static juce::Rectangle<int> storedBounds (const Widget& widget)
    {
        return { widget.getBoundsX(), widget.getBoundsY(), widget.getBoundsWidth(), widget.getBoundsHeight() };
    }
};

//==============================================================================
TEST_F (WindowTest, WindowClassesAndTheMainWindowStateAreRegisteredWithTheirDefaults)
{
    EXPECT_EQ (createWidgetByClassName ("Window", nullptr), nullptr) << "abstract";

    auto* mainWindow = make<MainWindow> ("MainWindow");
    auto* popup = make<PopupWindow> ("PopupWindow");
    auto* splash = make<SplashScreenWindow> ("SplashScreenWindow");
    ASSERT_NE (mainWindow, nullptr);
    ASSERT_NE (popup, nullptr);
    ASSERT_NE (splash, nullptr);

    EXPECT_EQ (mainWindow->content.get(), nullptr);
    EXPECT_EQ (popup->content.get(), nullptr);
    EXPECT_TRUE (mainWindow->appearsOnTaskbar.getValue());
    EXPECT_FALSE (popup->appearsOnTaskbar.getValue());
    EXPECT_FALSE (popup->semiTransparent.getValue());
    EXPECT_FALSE (popup->isInitialized());
    EXPECT_TRUE (mainWindow->getClass()->inheritsFrom (zek::findClass ("NewWidget")));
    EXPECT_NE (popup->getClass()->getAttribute ("presets"), nullptr);

    std::unique_ptr<zek::Object> state (zek::findClass ("MainWindowState")->createInstance());
    auto* windowState = dynamic_cast<MainWindowState*> (state.get());
    ASSERT_NE (windowState, nullptr);
    EXPECT_EQ (windowState->windowState.getValue(), "fs 0 0 1920 1080");
    EXPECT_EQ (windowState->lastKnownMonitorsDisplayAreas.getNumElements(), 0);
    EXPECT_EQ (windowState->mainViewState.getState(), nullptr);
}

TEST_F (WindowTest, WindowContentSitsInsideTheFrameAndTheWindowFitsItsDefaultSize)
{
    auto* content = makeContent (300);
    auto* window = open<PopupWindow> ("PopupWindow", content, 200, 150);
    ASSERT_NE (window, nullptr);
    auto& juceWindow = *window->getDocumentWindow();

    // A border of 4 pixels and a title bar of 20 around 300 x 100.
    EXPECT_EQ (juceWindow.getBorderThickness(), juce::BorderSize<int> (4));
    EXPECT_EQ (juceWindow.getTitleBarHeight(), 20);
    EXPECT_EQ (storedBounds (*window), juce::Rectangle<int> (200, 150, 308, 128));
    EXPECT_EQ (juceWindow.getScreenBounds(), storedBounds (*window));
    EXPECT_EQ (juceWindow.getContentComponent(), content->getComponent());
    EXPECT_EQ (content->getComponent()->getBounds(), juce::Rectangle<int> (4, 24, 300, 100));
    EXPECT_EQ (storedBounds (*content), juce::Rectangle<int> (4, 24, 300, 100));
    EXPECT_TRUE (content->isInitialized());
    EXPECT_EQ (window->caption.getValue(), "Test panel") << "the content's text";
    EXPECT_EQ (juceWindow.getName(), "Test panel");

    // A caption already set stays; a new content is sized and installed in the open window.
    window->caption.setValue ("Mine");
    auto* other = makeContent (500);
    window->content.set (other, true);
    EXPECT_EQ (window->caption.getValue(), "Mine");
    EXPECT_EQ (juceWindow.getContentComponent(), other->getComponent());
    EXPECT_EQ (storedBounds (*window), juce::Rectangle<int> (200, 150, 508, 128));
    EXPECT_EQ (other->getComponent()->getBounds(), juce::Rectangle<int> (4, 24, 500, 100));

    // Emptying the content leaves the window as it is.
    window->content.set (nullptr, true);
    EXPECT_EQ (storedBounds (*window), juce::Rectangle<int> (200, 150, 508, 128));
}

TEST_F (WindowTest, WindowStoredAtTheOriginOpensAtTheMouse)
{
    juce::Desktop::setMousePosition ({ 333, 222 });
    ASSERT_EQ (juce::Desktop::getMousePosition(), juce::Point<int> (333, 222)) << "the X server moves no pointer";

    auto* atOrigin = open<PopupWindow> ("PopupWindow", makeContent (100), 0, 0);
    auto* elsewhere = open<PopupWindow> ("PopupWindow", makeContent (100), 0, 40);
    ASSERT_NE (atOrigin, nullptr);
    ASSERT_NE (elsewhere, nullptr);

    EXPECT_EQ (atOrigin->getDocumentWindow()->getScreenPosition(), juce::Point<int> (333, 222));
    EXPECT_EQ (juce::Point<int> (atOrigin->getBoundsX(), atOrigin->getBoundsY()), juce::Point<int> (333, 222));
    EXPECT_EQ (elsewhere->getDocumentWindow()->getScreenPosition(), juce::Point<int> (0, 40));
}

TEST_F (WindowTest, WindowStoredBoundsFollowTheJuceWindowAndTheContentFollowsTheFrame)
{
    auto* content = makeContent (300);
    auto* window = open<PopupWindow> ("PopupWindow", content, 100, 100);
    ASSERT_NE (window, nullptr);
    auto& juceWindow = *window->getDocumentWindow();

    juceWindow.setTopLeftPosition (640, 480);
    EXPECT_EQ (storedBounds (*window), juce::Rectangle<int> (640, 480, 308, 128));

    // Each placement of the content is a section of the current execution context.
    struct Sections : public zek::ExecutionContextView
    {
        void enterSection (const juce::String& name) override   { names.add (name); }
        juce::StringArray names;
    };

    auto& context = zek::getCurrentExecutionContext();
    auto sectionsView = std::make_unique<Sections>();
    auto* sections = sectionsView.get();
    context.addView (std::move (sectionsView));

    juceWindow.setSize (600, 400);
    EXPECT_EQ (sections->names, juce::StringArray ("Set Test panel Window Bounds to 4, 24, 592, 372"));
    context.removeView (sections);

    EXPECT_EQ (storedBounds (*window), juce::Rectangle<int> (640, 480, 600, 400));
    EXPECT_EQ (storedBounds (*content), juce::Rectangle<int> (4, 24, 592, 372));
    EXPECT_EQ (content->getComponent()->getBounds(), juce::Rectangle<int> (4, 24, 592, 372));

    // And the other way: the widget's bounds place the JUCE window.
    window->setBounds (50, 60, 400, 300);
    EXPECT_EQ (juceWindow.getScreenBounds(), juce::Rectangle<int> (50, 60, 400, 300));
    EXPECT_EQ (storedBounds (*content), juce::Rectangle<int> (4, 24, 392, 272));
}

TEST_F (WindowTest, WindowListOfLiveWindowsHoldsTheWindowsWhoseJuceWindowExists)
{
    auto* first = open<PopupWindow> ("PopupWindow", makeContent (100), 10, 10);
    auto* second = make<PopupWindow> ("PopupWindow");
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    EXPECT_EQ (Window::getLiveWindows(), (std::set<Window*> { first }));
    second->initialize();
    EXPECT_EQ (Window::getLiveWindows(), (std::set<Window*> { first, second }));
    EXPECT_EQ (second->getDocumentWindow()->getBounds().getWidth(), 1280) << "no content, never sized";
    EXPECT_EQ (second->getDocumentWindow()->getBounds().getHeight(), 800);
    EXPECT_EQ (second->getBoundsWidth(), 1280);

    // Deinitializing takes the window out and deletes its content with the JUCE window.
    juce::Component::SafePointer<juce::Component> contentComponent (first->content->getComponent());
    first->deinitialize();
    EXPECT_EQ (Window::getLiveWindows(), (std::set<Window*> { second }));
    EXPECT_EQ (first->content.get(), nullptr);
    EXPECT_EQ (contentComponent.getComponent(), nullptr);

    // A window deleted while open leaves the list too.
    holders.clear();
    EXPECT_TRUE (Window::getLiveWindows().empty());
}

TEST_F (WindowTest, WindowFlagsOfPopupSplashScreenAndMainWindows)
{
    auto* popup = open<PopupWindow> ("PopupWindow", makeContent (100), 10, 10);
    auto* splash = open<SplashScreenWindow> ("SplashScreenWindow", makeContent (100), 400, 10);
    auto* mainWindow = open<MainWindow> ("MainWindow", makeContent (100), 800, 10);
    ASSERT_TRUE (popup != nullptr && splash != nullptr && mainWindow != nullptr);

    constexpr int taskbar = juce::ComponentPeer::windowAppearsOnTaskbar;
    constexpr int shadow = juce::ComponentPeer::windowHasDropShadow;

    struct Case { const char* what; Window* window; int buttons; bool resizable, onTaskbar; };
    const Case cases[] = {
        { "popup",       popup,      juce::DocumentWindow::closeButton, true,  false },
        { "splash",      splash,     0,                                 false, false },
        { "main window", mainWindow, juce::DocumentWindow::allButtons,  true,  true },
    };

    for (auto& c : cases)
    {
        auto& juceWindow = *c.window->getDocumentWindow();
        const auto flags = juceWindow.getDesktopWindowStyleFlags();

        EXPECT_EQ (c.window->getRequiredButtons(), c.buttons) << c.what;
        EXPECT_EQ (juceWindow.isResizable(), c.resizable) << c.what;
        EXPECT_EQ (juceWindow.getCornerResizer() != nullptr, c.resizable) << c.what;
        EXPECT_EQ ((flags & taskbar) != 0, c.onTaskbar) << c.what;
        EXPECT_EQ (flags & shadow, 0) << c.what;
        EXPECT_FALSE (juceWindow.isDropShadowEnabled()) << c.what;
    }

    // The popup: opaque, on the desktop at once, with the limits of a resizable window.
    auto& popupWindow = *popup->getDocumentWindow();
    EXPECT_TRUE (popupWindow.isOpaque());
    EXPECT_TRUE (popupWindow.isOnDesktop());
    ASSERT_NE (popupWindow.getPeer(), nullptr);
    EXPECT_EQ (popupWindow.getPeer()->getStyleFlags() & taskbar, 0);
    ASSERT_NE (popupWindow.getConstrainer(), nullptr);
    EXPECT_EQ (popupWindow.getConstrainer()->getMinimumWidth(), 100);
    EXPECT_EQ (popupWindow.getConstrainer()->getMinimumHeight(), 50);
    EXPECT_EQ (popupWindow.getConstrainer()->getMaximumWidth(), 1920);
    EXPECT_EQ (popupWindow.getConstrainer()->getMaximumHeight(), 1080);

    // The corner resizer answers over its whole square, not only JUCE's triangle.
    auto* corner = popupWindow.getCornerResizer();
    EXPECT_EQ (corner->getBounds(), popupWindow.getLocalBounds().removeFromBottom (18).removeFromRight (18));
    EXPECT_TRUE (corner->hitTest (1, 1));
    juce::ResizableCornerComponent juceCorner (&popupWindow, nullptr);
    juceCorner.setSize (18, 18);
    EXPECT_FALSE (static_cast<juce::Component&> (juceCorner).hitTest (1, 1)) << "JUCE's own does not";

    // The main window is on the taskbar and takes no keyboard focus.
    EXPECT_TRUE (mainWindow->getDocumentWindow()->isOnDesktop());
    EXPECT_FALSE (mainWindow->getDocumentWindow()->getWantsKeyboardFocus());
    EXPECT_NE (mainWindow->getDocumentWindow()->getPeer()->getStyleFlags() & taskbar, 0);
}

TEST_F (WindowTest, WindowSplashScreenStaysOnTopShowsTheDesktopThroughAndTakesNoFocus)
{
    // A button of another window has the keyboard focus, the program being in front.
    auto* popupContent = makeContent (300);
    auto* popup = open<PopupWindow> ("PopupWindow", popupContent, 100, 100);
    ASSERT_NE (popup, nullptr);
    juce::TextButton focused ("focused");
    focused.setWantsKeyboardFocus (true);
    popupContent->getComponent()->addAndMakeVisible (focused);
    focused.setBounds (10, 10, 80, 24);

    popup->getDocumentWindow()->toFront (true);
    for (int i = 0; i < 50 && ! juce::Process::isForegroundProcess(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // The pointer rests over the window the user works in: without a window manager the X server
    // gives the keyboard to the window under the pointer. The window system's focus events of the
    // windows before are let through first, so that only the splash screen can move the focus.
    juce::Desktop::setMousePosition (focused.getScreenBounds().getCentre());

    for (int i = 0; i < 20; ++i)
    {
        if (! focused.hasKeyboardFocus (false))
            focused.grabKeyboardFocus();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    ASSERT_TRUE (focused.hasKeyboardFocus (false)) << "the button did not get the focus";

    auto* splash = open<SplashScreenWindow> ("SplashScreenWindow", makeContent (300), 0, 0);
    ASSERT_NE (splash, nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    auto& juceWindow = *splash->getDocumentWindow();

    EXPECT_TRUE (splash->semiTransparent.getValue());
    EXPECT_TRUE (juceWindow.isOnDesktop());
    EXPECT_TRUE (juceWindow.isVisible());
    EXPECT_TRUE (juceWindow.isAlwaysOnTop());
    EXPECT_EQ (juceWindow.getTitleBarHeight(), 0);

    // The desktop shows through: a semi-transparent native window, not opaque, no background.
    ASSERT_NE (juceWindow.getPeer(), nullptr);
    EXPECT_NE (juceWindow.getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsSemiTransparent, 0);
    EXPECT_EQ (juceWindow.getPeer()->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar, 0);
    EXPECT_FALSE (juceWindow.isOpaque());
    // Black, transparent where the desktop can show semi-transparent windows (JUCE keeps it opaque
    // where it cannot, as under a display without compositor).
    EXPECT_EQ (juceWindow.getBackgroundColour().withAlpha ((juce::uint8) 0), juce::Colour (0x00000000));
    EXPECT_EQ (juceWindow.getBackgroundColour().isTransparent(), juce::Desktop::canUseSemiTransparentWindows());

    // Centred on the main display at its content's size, the content filling it.
    const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_EQ (juceWindow.getScreenBounds(), display.withSizeKeepingCentre (300, 100));
    EXPECT_EQ (splash->content.get()->getComponent()->getBounds(), juce::Rectangle<int> (0, 0, 300, 100));

    // The keyboard stayed with the window the user works in.
    EXPECT_FALSE (juceWindow.hasKeyboardFocus (true));
    EXPECT_FALSE (juceWindow.getPeer()->isFocused());
    EXPECT_TRUE (popup->getDocumentWindow()->getPeer()->isFocused());
    EXPECT_TRUE (popup->getDocumentWindow()->hasKeyboardFocus (true));

    popupContent->getComponent()->removeChildComponent (&focused);
}

TEST_F (WindowTest, WindowSemiTransparentHasNoNativeDecorationsAndATransparentOneNoContentBorder)
{
    auto* window = make<PopupWindow> ("PopupWindow");
    ASSERT_NE (window, nullptr);
    window->semiTransparent.setValue (true);
    window->appearsOnTaskbar.setValue (true);
    window->content.set (makeContent (100), true);
    window->setBounds (10, 10, 0, 0);
    window->initialize();

    auto& juceWindow = *window->getDocumentWindow();
    EXPECT_EQ (juceWindow.getDesktopWindowStyleFlags() & ~juce::ComponentPeer::windowIsSemiTransparent, 0);

    // Opaque (as popups are): JUCE's border and title bar; transparent: none.
    EXPECT_EQ (juceWindow.getContentComponentBorder(), juce::BorderSize<int> (24, 4, 4, 4));
    juceWindow.setOpaque (false);
    EXPECT_EQ (juceWindow.getContentComponentBorder(), juce::BorderSize<int>());
}

TEST_F (WindowTest, WindowDraggedSnapsWithinFivePixelsToDisplaysBeforeWindows)
{
    auto* dragged = open<PopupWindow> ("PopupWindow", makeContent (300), 600, 300);
    auto* other = open<PopupWindow> ("PopupWindow", makeContent (300), 1000, 700);
    ASSERT_TRUE (dragged != nullptr && other != nullptr);
    const auto otherBounds = other->getDocumentWindow()->getScreenBounds();   // 1000, 700, 308 x 128
    const juce::Point<int> grab (50, 10);

    struct Case { const char* what; juce::Point<int> proposed, expected; };
    const Case cases[] = {
        { "5 px from the display's left edge",         { 5, 300 },                          { 0, 300 } },
        { "6 px from the display's left edge",         { 6, 300 },                          { 6, 300 } },
        { "5 px from the display's top edge",          { 400, -5 },                         { 400, 0 } },
        { "right edge 4 px past the display's",        { 1920 - 308 + 4, 300 },             { 1920 - 308, 300 } },
        { "5 px from the other window's right edge",   { otherBounds.getRight() + 5, 400 }, { otherBounds.getRight(), 400 } },
        { "6 px from the other window's right edge",   { otherBounds.getRight() + 6, 400 }, { otherBounds.getRight() + 6, 400 } },
        { "top 4 px below the other window's bottom",  { 200, otherBounds.getBottom() + 4 }, { 200, otherBounds.getBottom() } },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (drag (*dragged, grab, c.proposed), c.expected) << c.what;
        EXPECT_EQ (dragged->getDocumentWindow()->getWidth(), 308) << c.what;
        EXPECT_EQ (juce::Point<int> (dragged->getBoundsX(), dragged->getBoundsY()), c.expected) << c.what;
    }

    // The other window's bottom edge at y 6 and the display's top edge at 0 are as near to a top
    // edge proposed at y 3: the display is tested first.
    other->setBounds (1000, 6 - otherBounds.getHeight(), otherBounds.getWidth(), otherBounds.getHeight());
    EXPECT_EQ (drag (*dragged, grab, { 400, 3 }).y, 0) << "3 px from both: the display wins";
    EXPECT_EQ (drag (*dragged, grab, { 400, 4 }).y, 6) << "nearer the window's edge";
}

TEST_F (WindowTest, WindowFullScreenLeavesFullScreenOnlyAfterMoreThanThirtyPixels)
{
    auto* window = open<PopupWindow> ("PopupWindow", makeContent (300), 100, 100);
    ASSERT_NE (window, nullptr);
    auto& juceWindow = *window->getDocumentWindow();

    juceWindow.setFullScreen (true);
    ASSERT_TRUE (juceWindow.isFullScreen());
    const auto fullBounds = juceWindow.getBounds();

    juceWindow.mouseDown (mouseEvent (juceWindow, { 100, 10 }, { 100, 10 }));
    juceWindow.mouseDrag (mouseEvent (juceWindow, { 130, 10 }, { 100, 10 }));
    EXPECT_TRUE (juceWindow.isFullScreen()) << "30 pixels";
    EXPECT_EQ (juceWindow.getBounds(), fullBounds) << "a full-screen window does not move";

    juceWindow.mouseDrag (mouseEvent (juceWindow, { 131, 10 }, { 100, 10 }));
    EXPECT_FALSE (juceWindow.isFullScreen()) << "31 pixels";
}

TEST_F (WindowTest, WindowUserActionsReachTheWidget)
{
    auto* window = open<RecordingPopupWindow> ("RecordingPopupWindow", makeContent (300), 100, 100);
    ASSERT_NE (window, nullptr);
    auto& juceWindow = *window->getDocumentWindow();

    // Double-clicks: in the title bar (above y 20) and below it.
    juceWindow.mouseDown (mouseEvent (juceWindow, { 60, 19 }, { 60, 19 }));
    juceWindow.mouseDoubleClick (mouseEvent (juceWindow, { 60, 19 }, { 60, 19 }, 2));
    EXPECT_EQ (window->numTitleBarDoubleClicks, 1);
    EXPECT_EQ (window->numDoubleClicks, 1);

    juceWindow.mouseDown (mouseEvent (juceWindow, { 60, 20 }, { 60, 20 }));
    juceWindow.mouseDoubleClick (mouseEvent (juceWindow, { 60, 20 }, { 60, 20 }, 2));
    EXPECT_EQ (window->numTitleBarDoubleClicks, 1);
    EXPECT_EQ (window->numDoubleClicks, 2);

    // Moving and coming to front activate the window.
    window->numActivations = 0;
    juceWindow.setTopLeftPosition (150, 150);
    EXPECT_EQ (window->numActivations, 1);
    juceWindow.toFront (false);
    EXPECT_EQ (window->numActivations, 2);

    // Keys: the widget first; what it leaves goes on to JUCE's handling.
    const juce::KeyPress key ('a');
    EXPECT_FALSE (juceWindow.keyPressed (key));
    window->consumeKeys = true;
    EXPECT_TRUE (juceWindow.keyPressed (key));
    EXPECT_EQ (window->keys, (juce::Array<juce::KeyPress> { key, key }));
}

TEST_F (WindowTest, WindowHearsTheReturnKeyAfterTheFocusedButtonPressedAndClicked)
{
    struct Counter : ButtonListener
    {
        void buttonPressed (Button&) override   { heard.add ("pressed"); }
        void buttonClicked (Button&) override   { heard.add ("clicked"); }
        juce::StringArray heard;
    } counter;

    auto* content = makeContent (300);
    auto* window = open<RecordingPopupWindow> ("RecordingPopupWindow", content, 100, 100);
    ASSERT_NE (window, nullptr);

    Button button;
    button.addButtonListener (&counter);
    content->addChildWidget (button);
    button.setBounds (10, 10, 80, 24);

    // The key goes to the focused component, which needs the program in front.
    window->getDocumentWindow()->toFront (true);
    for (int i = 0; i < 50 && ! juce::Process::isForegroundProcess(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    button.grabKeyboardFocus();
    for (int i = 0; i < 50 && ! button.hasKeyboardFocus (false); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    ASSERT_TRUE (button.hasKeyboardFocus (false)) << "the button did not get the focus";

    const juce::KeyPress returnKey (juce::KeyPress::returnKey);
    window->getDocumentWindow()->getPeer()->handleKeyPress (returnKey);

    EXPECT_EQ (counter.heard, juce::StringArray ({ "pressed", "clicked" }));
    EXPECT_EQ (window->keys, juce::Array<juce::KeyPress> { returnKey }) << "the button passed the key on";

    content->removeChildWidget (button);
}

TEST_F (WindowTest, WindowTakesTheKeyMappingsOfTheRunningServiceAsKeyListener)
{
    struct Mappings : public juce::KeyListener
    {
        bool keyPressed (const juce::KeyPress&, juce::Component*) override   { ++count; return true; }
        int count = 0;
    } mappings;

    auto* without = open<PopupWindow> ("PopupWindow", makeContent (100), 10, 10);
    Window::setKeyMappingsSource ([&mappings] { return &mappings; });
    auto* with = open<PopupWindow> ("PopupWindow", makeContent (100), 400, 10);
    ASSERT_TRUE (without != nullptr && with != nullptr);

    without->getDocumentWindow()->getPeer()->handleKeyPress (juce::KeyPress ('x'));
    EXPECT_EQ (mappings.count, 0);
    with->getDocumentWindow()->getPeer()->handleKeyPress (juce::KeyPress ('x'));
    EXPECT_EQ (mappings.count, 1);

    with->deinitialize();
    Window::setKeyMappingsSource ({});
}

TEST_F (WindowTest, WindowClosedByTheUserIsTakenOutOfItsHolderOrDestroyed)
{
    // Held by an owned pointer: the pointer is emptied.
    auto* held = open<PopupWindow> ("PopupWindow", makeContent (100), 10, 10);
    ASSERT_NE (held, nullptr);
    auto& holder = *holders.back();
    held->getDocumentWindow()->closeButtonPressed();
    EXPECT_EQ (holder.get(), nullptr);

    // Held by an owned vector: the element is removed.
    zek::OwnedVector<PopupWindow> popups;
    auto* element = create<PopupWindow> ("PopupWindow");
    popups.append (element, true);
    element->initialize();
    element->getDocumentWindow()->userTriedToCloseWindow();
    EXPECT_EQ (popups.getNumElements(), 0);

    // Held by nothing: destroyed (the sanitizers see it freed).
    auto* loose = create<PopupWindow> ("PopupWindow");
    loose->initialize();
    loose->getDocumentWindow()->closeButtonPressed();
    EXPECT_TRUE (Window::getLiveWindows().empty());
}

/** Counts how often a component is brought to front (focus changes of the X server do not count). */
struct FrontCounter : public juce::ComponentListener
{
    explicit FrontCounter (juce::Component& c) : component (&c) { c.addComponentListener (this); }
    ~FrontCounter() override                                    { if (component != nullptr) component->removeComponentListener (this); }
    void componentBroughtToFront (juce::Component&) override    { ++count; }

    juce::Component::SafePointer<juce::Component> component;
    int count = 0;
};

/** A component in a modal state while it lives, without a modal loop. */
struct ModalComponent : public juce::Component
{
    ModalComponent()
    {
        setSize (10, 10);
        addToDesktop (0);
        enterModalState (false);
    }
};

TEST_F (WindowTest, WindowMainWindowActivatedDuringAModalStateBringsTheOthersToFrontWhenItEnds)
{
    auto* popup = open<PopupWindow> ("PopupWindow", makeContent (100), 10, 10);
    auto* mainWindow = open<MainWindow> ("MainWindow", makeContent (100), 500, 10);
    ASSERT_TRUE (popup != nullptr && mainWindow != nullptr);
    FrontCounter popupFront (*popup->getDocumentWindow()), mainFront (*mainWindow->getDocumentWindow());

    // No modal state: at once, the main window itself left where it is.
    mainWindow->activated (true);
    EXPECT_EQ (popupFront.count, 1);
    EXPECT_EQ (mainFront.count, 0);
    mainWindow->activated (false);
    EXPECT_EQ (popupFront.count, 1);

    // A modal component: only when it is done.
    {
        ModalComponent modal;
        ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

        mainWindow->activated (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (popupFront.count, 1);

        modal.exitModalState (0);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (popupFront.count, 2);
    }

    // Shown again: activated.
    mainWindow->setVisible (false);
    EXPECT_EQ (popupFront.count, 2);
    mainWindow->setVisible (true);
    EXPECT_GT (popupFront.count, 2);
}

TEST_F (WindowTest, WindowMainWindowClosedDuringAModalStateLeavesNothingToBringToFront)
{
    auto* popup = open<PopupWindow> ("PopupWindow", makeContent (100), 10, 10);
    auto* mainWindow = open<MainWindow> ("MainWindow", makeContent (100), 500, 10);
    ASSERT_TRUE (popup != nullptr && mainWindow != nullptr);
    auto& mainHolder = *holders.back();

    // The window system's own activation of the new windows comes first, and is not counted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    FrontCounter popupFront (*popup->getDocumentWindow());

    ModalComponent modal;
    mainWindow->activated (true);
    mainHolder.set (nullptr, true);

    // The window system may move the focus to the popup once the main window is gone: only what
    // the end of the modal state brings is counted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    const auto broughtBefore = popupFront.count;

    modal.exitModalState (0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (popupFront.count, broughtBefore);
}

//==============================================================================
TEST_F (WindowTest, WindowToolTipsAppearBesideTheMouseOrWhereTheirClientPutsThem)
{
    juce::Component plain;

    struct Centred : public juce::Component, public PositionableTooltipClient
    {
        juce::String getTooltip() override                          { return "tip"; }
        void adjustTooltipPosition (juce::Point<int>& p) override   { p = { p.x - 14, 300 }; }
    } centred;

    EXPECT_EQ (FloxToolTipWindow::getTipPosition ({ 100, 200 }, &plain), juce::Point<int> (114, 206));
    EXPECT_EQ (FloxToolTipWindow::getTipPosition ({ 100, 200 }, nullptr), juce::Point<int> (114, 206));
    EXPECT_EQ (FloxToolTipWindow::getTipPosition ({ 100, 200 }, &centred), juce::Point<int> (100, 300));

    // A window makes the single tool-tip window.
    auto* window = open<PopupWindow> ("PopupWindow", makeContent (100), 10, 10);
    ASSERT_NE (window, nullptr);
    auto* tips = FloxToolTipWindow::getInstanceWithoutCreating();
    ASSERT_NE (tips, nullptr);
    EXPECT_EQ (FloxToolTipWindow::getInstance(), tips);
    EXPECT_EQ (tips->getParentComponent(), nullptr);

    hideToolTips();
    EXPECT_FALSE (tips->areTipsRunning());
    restartToolTips();
    EXPECT_TRUE (tips->areTipsRunning());

    // Restarted, it looks at the mouse every 123 ms (JUCE's tooltip window keeps its timer private).
    EXPECT_EQ (((juce::Timer&) *tips).getTimerInterval(), 123);
}

TEST_F (WindowTest, WindowBackgroundIsTheDarkenedDefaultAndAnOpaqueWindowIsOutlined)
{
    auto* window = open<PopupWindow> ("PopupWindow", makeContent (100), 10, 10);
    ASSERT_NE (window, nullptr);
    auto& juceWindow = *window->getDocumentWindow();

    EXPECT_EQ (juceWindow.getBackgroundColour(),
               juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId).darker (0.9f));

    ASSERT_TRUE (juceWindow.isOpaque());
    juce::Image image (juce::Image::ARGB, juceWindow.getWidth(), juceWindow.getHeight(), true);
    {
        juce::Graphics g (image);
        static_cast<juce::Component&> (juceWindow).paintOverChildren (g);
    }

    const auto outline = juceWindow.findColour (juce::AlertWindow::outlineColourId);
    const auto w = image.getWidth(), h = image.getHeight();
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
            && std::abs (a.getBlue() - b.getBlue()) <= 2 && std::abs (a.getAlpha() - b.getAlpha()) <= 2;
    };

    ASSERT_GT (outline.getAlpha(), 0);

    for (auto [x, y] : { std::pair<int, int> { 0, 0 }, { w - 1, h / 2 }, { w / 2, h - 1 }, { 0, h - 1 } })
        EXPECT_TRUE (near (image.getPixelAt (x, y), outline)) << x << ", " << y << ": " << image.getPixelAt (x, y).toString()
                                                              << " for " << outline.toString();

    // One pixel wide: the inside is untouched.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (w / 2, h / 2).getAlpha(), 0);
}

TEST_F (WindowTest, WindowToolTipOfTheComponentUnderTheMouseAppearsWhereItsPositionSays)
{
    struct Tipped : public juce::Component, public juce::SettableTooltipClient {};

    struct Placed : public juce::Component, public PositionableTooltipClient
    {
        juce::String getTooltip() override                          { return "placed"; }
        void adjustTooltipPosition (juce::Point<int>& p) override   { p = { 700, 600 }; }
    };

    auto* content = makeContent (450);
    auto* window = open<PopupWindow> ("PopupWindow", content, 100, 100);
    ASSERT_NE (window, nullptr);
    auto* tips = FloxToolTipWindow::getInstanceWithoutCreating();
    ASSERT_NE (tips, nullptr);

    Tipped tipped;
    tipped.setTooltip ("plain");
    Placed placed;
    Button button;
    button.style->customTooltip.setValue ("Opens the show file chosen in the list");
    content->addAndMakeVisible (tipped);
    content->addAndMakeVisible (placed);
    content->addAndMakeVisible (button);
    tipped.setBounds (0, 0, 150, 100);
    placed.setBounds (150, 0, 150, 100);
    button.juce::Component::setBounds (320, 30, 90, 24);

    const auto userArea = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

    // JUCE shows tips only while the program is in front.
    window->getDocumentWindow()->toFront (true);
    for (int i = 0; i < 50 && ! juce::Process::isForegroundProcess(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    ASSERT_TRUE (juce::Process::isForegroundProcess()) << "the window did not get the focus";

    // A tip waits 5 ms once the mouse settled: looked at twice, some tens of milliseconds apart,
    // the tip is up. The test looks itself (the window's own timer stopped), long after any tip
    // was last hidden.
    {
        hideToolTips();
        juce::Thread::sleep (600);
        const juce::Point<int> mouse { 150, 170 };
        juce::Desktop::setMousePosition (mouse);
        auto& juceWindow = *window->getDocumentWindow();
        juceWindow.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                                (mouse - juceWindow.getScreenPosition()).toFloat(), {},
                                                juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());

        for (int i = 0; i < 100 && juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() != &tipped; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        ASSERT_EQ (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), &tipped);
        auto& look = (juce::Timer&) *tips;
        juce::ignoreUnused (juce::Time::getMillisecondCounter());
        look.timerCallback();
        EXPECT_FALSE (tips->isVisible()) << "the mouse has only just arrived";

        juce::Thread::sleep (60);
        juce::ignoreUnused (juce::Time::getMillisecondCounter());     // brings the approximate counter up to date
        look.timerCallback();
        EXPECT_TRUE (tips->isVisible()) << "the tip did not come 60 ms after the mouse settled";

        hideToolTips();
        juce::Thread::sleep (600);
        restartToolTips();
    }

    // A button's tip is centred under it, 4 pixels below, as wide as its text in the tips' font
    // (bold, 13 pixels) plus 14.
    const juce::String buttonTip = button.getTooltip();
    ASSERT_EQ (buttonTip, "Opens the show file chosen in the list");
    const auto buttonArea = button.getScreenBounds();
    const auto tipWidth = juce::jmin ((int) (juce::Font (13.0f, juce::Font::bold).getStringWidthFloat (buttonTip) + 14.0f), 400);
    ASSERT_GT (tipWidth, buttonArea.getWidth());
    const juce::Point<int> underButton { buttonArea.getX() + (int) ((buttonArea.getWidth() - tipWidth) * 0.5),
                                         buttonArea.getBottom() + 4 };

    struct Case { juce::String tip; juce::Point<int> mouse, position; };
    const Case cases[] = {
        { "plain",  { 150, 170 }, { 164, 176 } },   // the mouse moved 14 right, 6 down
        { "placed", { 330, 170 }, { 700, 600 } },   // where the client put it
        { buttonTip, buttonArea.getPosition() + juce::Point<int> (80, 5), underButton },
    };

    // The tip's top-left corner is at the position, the look-and-feel giving only its size.
    const auto expectedBounds = [&] (const Case& c)
    {
        return tips->getLookAndFeel().getTooltipBounds (c.tip, c.position, userArea).withPosition (c.position);
    };

    for (auto& c : cases)
    {
        // The pointer moves there, and the window hears of it as from the X server.
        juce::Desktop::setMousePosition (c.mouse);
        auto& juceWindow = *window->getDocumentWindow();
        juceWindow.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                                (c.mouse - juceWindow.getScreenPosition()).toFloat(), {},
                                                juce::MouseInputSource::defaultPressure,
                                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());

        for (int i = 0; i < 100 && ! (tips->isVisible() && tips->getScreenBounds() == expectedBounds (c)); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        EXPECT_TRUE (tips->isVisible()) << c.tip;
        EXPECT_EQ (tips->getScreenBounds(), expectedBounds (c)) << c.tip;
    }

    // The tip shown under the button is exactly as wide as the button placed it for: centred.
    EXPECT_EQ (tips->getScreenBounds().getWidth(), tipWidth);

    hideToolTips();
    EXPECT_FALSE (tips->isVisible());
    restartToolTips();
}

TEST (FloxToolTipWindow, ATipStaysOnTheScreenWithItsCornerAsNearAsPossibleToItsPosition)
{
    const juce::Rectangle<int> screen { 0, 0, 1920, 1080 };
    const juce::Rectangle<int> tip { 0, 0, 120, 24 };

    struct Case { juce::Point<int> position, corner; };
    const Case cases[] = {
        { { 100, 200 },   { 100, 200 } },      // inside: the corner is the position
        { { 1850, 200 },  { 1800, 200 } },     // past the right edge: moved left
        { { 100, 1070 },  { 100, 1056 } },     // past the bottom: moved up
        { { -30, -5 },    { 0, 0 } },          // a button at the top-left corner
    };

    for (auto& c : cases)
        EXPECT_EQ (FloxToolTipWindow::placeTip (c.position, tip, screen), tip.withPosition (c.corner)) << c.position.toString();
}

} // namespace
} // namespace flox::test
