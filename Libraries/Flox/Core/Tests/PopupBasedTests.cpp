/*
 * Opens popups from a panel, on the desktop or inside a window, and checks where they appear, who
 * holds their content and which mouse events close them. PopupBased keeps at most one popup open,
 * reachable through static functions, so that shared state is inspected throughout and has to be
 * cleared between tests. Mouse input is simulated as a position and a button state: a move with
 * the button up, the same point with it down as a press, then up again as the release. Most of the
 * expected coordinates follow from the window's origin and the content's size of 100 x 100.
 */
#include "Flox/Core/PopupBased.h"
#include "Flox/Core/Tests/DesktopWindowTestSupport.h"
#include "Flox/Core/Tests/WidgetTestSupport.h"

namespace flox::test
{
namespace
{

/** A panel that opens popups; whether it holds their contents is up to the test. */
class PopupOwnerPanel : public TestPanel,
                        public PopupBased
{
public:
    static constexpr const char* baseClassName = "TestPanel";

    PopupOwnerPanel() : PopupBased (false, false) {}

    // Decides whether the content counts as the owner's own when the mouse enters it. With
    // closeOnMouseExit set, false makes entering the content close the popup.
    bool holdsPopupContent() const override     { return holds; }
    // Counts the notifications, so that a test can check that one closing is reported exactly
    // once.
    void popupClosed() override                 { ++numClosed; }

    bool holds = false;
    int numClosed = 0;
};

// The name here is the one the tests pass to make and create, so the two must agree.
const zek::LibraryRegistration popupTestClasses[] =
{
    zek::registerClass<TestClassOf<PopupOwnerPanel>> ("PopupOwnerPanel"),
};

} // namespace

class PopupBasedTest : public WidgetTest
{
protected:
    PopupBasedTest()
    {
        TestClassLibrary::add ("PopupTests", popupTestClasses);
    }

    ~PopupBasedTest() override
    {
        // The order matters: an open popup holds a reference to its content and is reachable
        // statically, so it is closed first. Then the test's own widgets are released, and last
        // the classes they were created from are removed.
        PopupBased::closeOpenPopup();
        holders.clear();
        TestClassLibrary::remove ("PopupTests");
    }

    /** A content of width x 100, held by the test (and, once shown, by the popup). */
    TestPanel* makeContent (int width = 100)
    {
        // Made with make, so the fixture keeps a reference and the content survives the closing of
        // the popup; the tests can examine it afterwards or show it again.
        auto* content = make<TestPanel> ("TestPanel");
        content->defaultWidth = width;
        return content;
    }
};

// Placement is corrected only where the popup would cross the bottom or right edge; a point beyond
// the left or top edge is taken as given.
TEST_F (PopupBasedTest, PopupDesktopPopupIsKeptInsideTheDisplayOnlyAtTheBottomAndRight)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint ({ 10, 10 });
    ASSERT_NE (display, nullptr);
    // The expected positions below are worked out for this work area, so any other display makes
    // them meaningless and the test stops here.
    ASSERT_EQ (display->userArea, juce::Rectangle<int> (0, 0, 1920, 1080)) << "the test display is 1920 x 1080";

    struct Case { juce::Point<int> asked, expected; const char* what; };
    // The content is 100 x 100, so its largest position is 1920 - 100 = 1820 across and 1080 - 100
    // = 980 down. Asked for (1900, 1060) it lands at (1820, 980); asked for (-50, 400) it stays
    // there, partly off the screen.
    const Case cases[] =
    {
        { { 300, 400 },     { 300, 400 },     "inside: where asked" },
        { { 1900, 1060 },   { 1820, 980 },    "bottom-right corner: up and left" },
        { { 1900, 400 },    { 1820, 400 },    "right edge: left only" },
        { { 300, 1050 },    { 300, 980 },     "bottom edge: up only" },
        { { -50, 400 },     { -50, 400 },     "left of the screen: not moved right" },
        { { 300, -30 },     { 300, -30 },     "above the screen: not moved down" },
    };

    auto* owner = make<PopupOwnerPanel> ("PopupOwnerPanel");
    auto* content = makeContent();

    // The same owner and content serve all cases, so each round also shows that a closed popup can
    // be opened again.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        owner->showPopupOnDesktop (content, c.asked.x, c.asked.y);

        ASSERT_TRUE (content->isOnDesktop());
        EXPECT_EQ (content->getScreenBounds(), juce::Rectangle<int> (c.expected.x, c.expected.y, 100, 100));
        EXPECT_TRUE (content->isAlwaysOnTop());
        // The window style has to be that of a temporary window, with neither a title bar nor a
        // taskbar entry.
        const auto flags = content->getPeer()->getStyleFlags();
        EXPECT_NE (flags & juce::ComponentPeer::windowIsTemporary, 0);
        EXPECT_EQ (flags & (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowAppearsOnTaskbar), 0);
        EXPECT_EQ (PopupBased::getOpenPopup(), owner);

        owner->closePopup();
        EXPECT_FALSE (content->isOnDesktop());
        EXPECT_EQ (PopupBased::getOpenPopup(), nullptr);
    }
}

// The point given is in screen coordinates and is converted to those of the top-level component,
// whatever component is passed as parent.
TEST_F (PopupBasedTest, PopupInsideIsAChildOfTheTopLevelComponentAtTheScreenPoint)
{
    DesktopWindow window ({ 100, 150, 400, 300 });
    juce::Component inner;
    window.addAndMakeVisible (inner);
    // Offset from the window's corner so that a wrong parent would show. The screen point (180,
    // 200) is (80, 50) in the window at (100, 150), but would be (60, 30) relative to this
    // component.
    inner.setBounds (20, 20, 200, 100);

    auto* owner = make<PopupOwnerPanel> ("PopupOwnerPanel");
    auto* content = makeContent (120);
    // Hidden beforehand to check that opening the popup makes its content visible.
    content->setVisible (false);

    owner->showPopupInside (content, &inner, 180, 200);

    EXPECT_EQ (content->getParentComponent(), &window) << "the top-level component, not the parent given";
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (80, 50, 120, 100));
    EXPECT_EQ (content->getScreenPosition(), juce::Point<int> (180, 200));
    EXPECT_TRUE (content->isVisible()) << "shown, whatever its visibility was";
    // JUCE draws children in index order, so the last index is the one in front.
    EXPECT_EQ (window.getIndexOfChildComponent (content), window.getNumChildComponents() - 1) << "in front";
    EXPECT_TRUE (owner->isPopupOpen());

    owner->closePopup();
    // Closing takes the content out of the window but does not delete it, as the fixture still
    // holds a reference.
    EXPECT_EQ (content->getParentComponent(), nullptr);
    EXPECT_EQ (owner->numClosed, 1);

    owner->showPopupInside (content, nullptr, 0, 0);
    EXPECT_FALSE (owner->isPopupOpen()) << "no parent: nothing shown";
    owner->showPopupInside (nullptr, &inner, 0, 0);
    EXPECT_FALSE (owner->isPopupOpen()) << "no content: nothing shown";
}

// Opening a popup closes the one that is open, even when it belongs to another owner, and gives
// back the reference to its content.
TEST_F (PopupBasedTest, PopupASecondPopupClosesTheFirstAndReleasesItsContent)
{
    auto* first = make<PopupOwnerPanel> ("PopupOwnerPanel");
    auto* second = make<PopupOwnerPanel> ("PopupOwnerPanel");
    auto* firstContent = makeContent();
    auto* secondContent = makeContent();
    // Taken before anything is shown, so the later checks compare against it and do not depend on
    // how many references the fixture itself holds.
    const auto heldByTheTest = firstContent->getReferenceCount();

    first->showPopupOnDesktop (firstContent, 200, 200);
    EXPECT_EQ (firstContent->getReferenceCount(), heldByTheTest + 1) << "the popup holds its content";

    second->showPopupOnDesktop (secondContent, 400, 200);

    EXPECT_EQ (PopupBased::getOpenPopup(), second);
    EXPECT_FALSE (first->isPopupOpen());
    EXPECT_EQ (first->getPopupContent(), nullptr);
    EXPECT_FALSE (firstContent->isOnDesktop());
    EXPECT_EQ (firstContent->getReferenceCount(), heldByTheTest);
    EXPECT_TRUE (secondContent->isOnDesktop());

    // Closing a popup that is not shown leaves the open one alone.
    first->closePopup();
    EXPECT_EQ (PopupBased::getOpenPopup(), second);
    EXPECT_TRUE (secondContent->isOnDesktop());

    // Closes whichever popup is open without knowing its owner, here the second one.
    PopupBased::closeOpenPopup();
    EXPECT_EQ (PopupBased::getOpenPopup(), nullptr);
    EXPECT_FALSE (secondContent->isOnDesktop());
}

// The owner dies while its popup is still open; the static pointer must not be left referring to
// it, and the content must be let go.
TEST_F (PopupBasedTest, PopupDestroyingTheOwnerClosesItsPopup)
{
    auto* content = makeContent();
    const auto heldByTheTest = content->getReferenceCount();

    {
        // Uses create rather than make, so the fixture holds no reference and leaving this block
        // destroys the owner. The content comes from makeContent and survives.
        zek::OwnedPointer<Widget> holder (create<PopupOwnerPanel> ("PopupOwnerPanel"));
        dynamic_cast<PopupOwnerPanel*> (holder.get())->showPopupOnDesktop (content, 100, 100);
        ASSERT_TRUE (content->isOnDesktop());
    }

    EXPECT_EQ (PopupBased::getOpenPopup(), nullptr);
    EXPECT_FALSE (content->isOnDesktop());
    EXPECT_EQ (content->getReferenceCount(), heldByTheTest);
}

// A press outside closes at once, whereas a click inside closes only when asked to and then not
// before the release. The state is therefore checked after the press and again after the release.
TEST_F (PopupBasedTest, PopupPressesAndReleasesCloseItAsConfigured)
{
    // The popup sits at (50, 50, 100, 100) of the window; (300, 200) is outside it.
    const juce::Point<int> inside (80, 80), outside (300, 200);

    struct Case { bool closeOnInsideClick; juce::Point<int> at; bool openAfterPress, openAfterRelease; const char* what; };
    const Case cases[] =
    {
        { false, outside, false, false, "outside: closed on the press" },
        { true,  outside, false, false, "outside, close on inside click: closed on the press" },
        { false, inside,  true,  true,  "inside: kept open" },
        { true,  inside,  true,  false, "inside, close on inside click: closed on the release" },
    };

    DesktopWindow window ({ 100, 100, 400, 300 });
    auto* owner = make<PopupOwnerPanel> ("PopupOwnerPanel");
    auto* content = makeContent();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        owner->closeOnInsideClick.setValue (c.closeOnInsideClick);
        // Screen point (150, 150) minus the window's origin (100, 100) gives the (50, 50) asserted
        // next.
        owner->showPopupInside (content, &window, 150, 150);
        ASSERT_EQ (content->getBounds(), juce::Rectangle<int> (50, 50, 100, 100));

        // A move with the button up comes first, so that the following event is a fresh press at
        // that point rather than a drag from elsewhere.
        window.mouse (c.at, false);
        window.mouse (c.at, true);
        EXPECT_EQ (owner->isPopupOpen(), c.openAfterPress);
        window.mouse (c.at, false);
        EXPECT_EQ (owner->isPopupOpen(), c.openAfterRelease);
        EXPECT_EQ (content->getParentComponent() != nullptr, c.openAfterRelease);

        owner->closePopup();
        // Parks the pointer in a corner away from the popup with the button up, giving the next
        // case the same start.
        window.mouse ({ 390, 290 }, false);
    }
}

// Repeats the inside click for a popup that is a desktop window of its own and gets its events
// directly through its peer.
TEST_F (PopupBasedTest, PopupOnTheDesktopClosesOnAClickInsideItWhenAsked)
{
    auto* owner = make<PopupOwnerPanel> ("PopupOwnerPanel");
    owner->closeOnInsideClick.setValue (true);
    auto* content = makeContent();
    owner->showPopupOnDesktop (content, 300, 300);
    ASSERT_NE (content->getPeer(), nullptr);

    // The release arrives through the popup's own window, which closing takes off the desktop.
    const auto drive = [content] (bool down)
    {
        // The position is relative to the popup's window, so (20, 20) lies inside the 100 x 100
        // content. The peer is fetched on every call instead of being stored, because closing the
        // popup removes it.
        content->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 20.0f, 20.0f },
                                              down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                              juce::Time::currentTimeMillis());
    };

    drive (false);
    drive (true);
    EXPECT_TRUE (owner->isPopupOpen());
    // The popup closes while its own window is still delivering this event, so the test also
    // covers the peer going away during the call.
    drive (false);
    EXPECT_FALSE (owner->isPopupOpen());
    EXPECT_FALSE (content->isOnDesktop());
    // Lets messages still queued at the closing be delivered before the test ends.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

// Opens a real JUCE menu over the popup and clicks its first item. The menu is a separate desktop
// window, so the click falls outside the popup's bounds but must not close it.
TEST_F (PopupBasedTest, PopupStaysOpenWhileAJuceMenuOpenedFromItIsClicked)
{
    DesktopWindow window ({ 100, 100, 400, 300 });
    auto* owner = make<PopupOwnerPanel> ("PopupOwnerPanel");
    auto* content = makeContent();
    owner->showPopupInside (content, &window, 150, 150);

    juce::PopupMenu menu;
    menu.addItem (1, "One");
    menu.addItem (2, "Two");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (content));

    const auto findMenuWindow = []() -> juce::Component*
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
                return c;

        return nullptr;
    };

    // The menu is shown asynchronously, so the message loop has to run before its window exists.
    // The wait ends as soon as the window is found, or after at most 100 rounds of 20 ms, about
    // two seconds.
    for (int i = 0; i < 100 && findMenuWindow() == nullptr; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    auto* menuWindow = findMenuWindow();
    ASSERT_NE (menuWindow, nullptr);

    // The first item, in the menu window's coordinates.
    juce::Point<float> item;
    // Children that are hidden or have no height cannot be clicked, so the first one with a
    // visible area supplies the point, at its centre.
    for (auto* child : menuWindow->getChildren())
        if (child->isVisible() && child->getHeight() > 0)
        {
            item = child->getBounds().getCentre().toFloat();
            break;
        }

    auto* peer = menuWindow->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto mouse = [peer, item] (bool down)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, item,
                                down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };

    mouse (false);
    mouse (true);
    EXPECT_TRUE (owner->isPopupOpen()) << "a press in JUCE's menu is no press outside the popup";

    mouse (false);
    EXPECT_TRUE (owner->isPopupOpen());

    // The menu goes (later tests find no menu and no button held), the popup stays.
    for (int i = 0; i < 100 && juce::PopupMenu::dismissAllActiveMenus(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE (owner->isPopupOpen());
}

// Uses an ordinary window named "menu", the name by which the previous test finds JUCE's menu
// windows, so that the clicks can be driven without a real menu.
TEST_F (PopupBasedTest, PopupClicksInAMenuOpenedFromItCountAsInside)
{
    DesktopWindow window ({ 100, 100, 400, 300 });
    DesktopWindow menu ({ 600, 100, 150, 200 }, "menu");
    juce::Component item;
    menu.addAndMakeVisible (item);
    item.setBounds (10, 10, 100, 20);

    auto* owner = make<PopupOwnerPanel> ("PopupOwnerPanel");
    owner->showPopupInside (makeContent(), &window, 150, 150);

    // The first point hits the bare menu window, the second the item, which spans x 10 to 110 and
    // y 10 to 30. Clicks on a child must be treated like those on the window itself.
    for (auto at : { juce::Point<int> (120, 120), juce::Point<int> (20, 15) })
    {
        SCOPED_TRACE (at.toString());
        menu.mouse (at, false);
        menu.mouse (at, true);
        EXPECT_TRUE (owner->isPopupOpen()) << "a press in the menu is no press outside";
        menu.mouse (at, false);
        EXPECT_TRUE (owner->isPopupOpen());
    }

    // The menu counts as inside: with closing on inside clicks, choosing in it closes the popup.
    owner->closeOnInsideClick.setValue (true);
    menu.mouse ({ 20, 15 }, true);
    EXPECT_TRUE (owner->isPopupOpen());
    // As with a click in the content, the popup goes on the release and not on the press.
    menu.mouse ({ 20, 15 }, false);
    EXPECT_FALSE (owner->isPopupOpen());
}

// What matters is which component the mouse enters: the owner's own content and components that
// are no widgets are ignored, while another widget closes the popup if closeOnMouseExit is set.
TEST_F (PopupBasedTest, PopupMouseEnteringAnotherWidgetClosesItWhenAsked)
{
    DesktopWindow window ({ 100, 100, 400, 300 });

    // The content is the owner's child object: the owner holds what it shows.
    auto* owner = make<PopupOwnerPanel> ("PopupOwnerPanel");
    // Created without a reference held by the fixture, since the next line hands it to the owner
    // as a child object.
    auto* content = create<TestPanel> ("TestPanel");
    owner->first.set (content, true);
    owner->holds = true;

    auto* otherWidget = make<TestPanel> ("TestPanel");
    otherWidget->initialize();
    window.addAndMakeVisible (otherWidget);
    otherWidget->setBounds (250, 150, 100, 100);

    juce::Component plainComponent;
    window.addAndMakeVisible (plainComponent);
    // Placed above the other widget without overlapping it or the popup, so that each point used
    // below hits exactly one of the three: (80, 80) the content, (300, 50) this component and
    // (300, 200) the other widget.
    plainComponent.setBounds (250, 0, 100, 100);

    // The order false, true matters beyond the loop: closeOnMouseExit is still set afterwards, and
    // the last check depends on it.
    for (bool closeOnMouseExit : { false, true })
    {
        SCOPED_TRACE (closeOnMouseExit ? "close on mouse exit" : "stays");
        owner->closeOnMouseExit.setValue (closeOnMouseExit);
        // Moves the pointer to a free spot before the popup opens, so that reaching (80, 80) is a
        // real entry into the content.
        window.mouse ({ 5, 5 }, false);
        owner->showPopupInside (content, &window, 150, 150);

        window.mouse ({ 80, 80 }, false);
        EXPECT_TRUE (owner->isPopupOpen()) << "over its own content";
        window.mouse ({ 300, 50 }, false);
        EXPECT_TRUE (owner->isPopupOpen()) << "over a component that is no widget";
        window.mouse ({ 300, 200 }, false);
        EXPECT_EQ (owner->isPopupOpen(), ! closeOnMouseExit) << "over another widget";

        owner->closePopup();
    }

    // A content that its owner does not hold: entering it is entering another widget.
    owner->holds = false;
    window.mouse ({ 5, 5 }, false);
    owner->showPopupInside (content, &window, 150, 150);
    window.mouse ({ 80, 80 }, false);
    EXPECT_FALSE (owner->isPopupOpen());
}

} // namespace flox::test
