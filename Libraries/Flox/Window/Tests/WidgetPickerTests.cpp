/*
 * Exercises a picker button that, once pressed, lets the user choose a widget with the mouse while
 * an overlay marks the candidate. The fixture opens a real popup window and sends mouse and key
 * events straight to its peer, so hit testing and listeners run as for a user. The picker reports
 * to a recording callback, and the tests compare its log, the highlighted component and that
 * component's children. Picking has to be started before moves have an effect, and it ends by a
 * pick, a cancel or clearing currentlyPicking.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Tests/WidgetTestSupport.h"
#include "Flox/Utilities/Tests/WidgetPickerTestSupport.h"
#include "Flox/Utilities/WidgetPickerButton.h"
#include "Flox/Utilities/WidgetPickerOverlay.h"
#include "Flox/Window/PopupWindow.h"

namespace flox::test
{
namespace
{

/**
    A popup window at 200, 150 whose content (300 x 100, caption "outer") holds a panel "inner" at
    10, 10 (100 x 50) and a picker button at 250, 10 whose callback logs into log.
*/
class WidgetPickerTest : public WidgetTest
{
public:
    WidgetPickerTest()
    {
        outer = create<TestPanel> ("TestPanel");
        outer->defaultWidth = 300;
        outer->caption.setValue ("outer");
        inner = create<TestPanel> ("TestPanel");
        inner->caption.setValue ("inner");
        // The button takes ownership of the callback; the raw pointer is kept so that tests can
        // change its answers later.
        auto owned = std::make_unique<RecordingPickerCallback> (log);
        callback = owned.get();
        button = new WidgetPickerButton (std::move (owned));
        button->caption.setValue ("button");
        callback->enablement = &button->currentlyPicking;
        outer->items.append (inner, true);
        outer->items.append (button, true);

        window = make<PopupWindow> ("PopupWindow");
        window->content.set (outer, true);
        // Zero width and height let initialize fit the window to its content: 300 x 100 plus a
        // border of 4 and a title bar of 20 makes 308 x 128.
        window->setBounds (200, 150, 0, 0);
        window->initialize();
        // The two children do not overlap: inner covers x 10 to 110, the button x 250 to 274.
        // Points such as 200, 80 therefore hit only the content itself.
        inner->setBounds (10, 10, 100, 50);
        button->setBounds (250, 10, 24, 24);
    }

    ~WidgetPickerTest() override
    {
        // Ending a running picking logs "ended", so it has to happen here, while the log member
        // and the window still exist.
        button->currentlyPicking.setValue (false);
    }

    // Valid only once the window has been initialized, since the JUCE window is dereferenced
    // unchecked.
    juce::DocumentWindow& juceWindow()      { return *window->getDocumentWindow(); }

    /** The screen point at position in the component of widget. */
    static juce::Point<int> onScreen (Widget& widget, juce::Point<int> position)
    {
        return widget.getComponent()->localPointToGlobal (position);
    }

    /** The pointer goes to screen position; modifiers say which buttons are down. */
    void mouseTo (juce::Point<int> screen, juce::ModifierKeys modifiers = {})
    {
        // Moves the real pointer as well, so that code asking the desktop for the mouse position
        // agrees with the event sent below.
        juce::Desktop::setMousePosition (screen);
        // The peer wants window coordinates. The point 30, 20 in inner is 244, 204 on the screen
        // (200 + 4 + 10 + 30, 150 + 24 + 10 + 20) and 44, 54 here.
        juceWindow().getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                                  (screen - juceWindow().getScreenPosition()).toFloat(), modifiers,
                                                  juce::MouseInputSource::defaultPressure,
                                                  juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    /** The overlay on the highlighted component, or null. */
    WidgetPickerOverlay* overlay()
    {
        auto* highlighted = button->currentlyPicking.getHighlightedComponent();

        if (highlighted == nullptr || highlighted->getNumChildComponents() == 0)
            return nullptr;

        // The last child is the frontmost one, where the overlay lies. If an ordinary widget is
        // last, the cast yields null, just as for a component without children.
        return dynamic_cast<WidgetPickerOverlay*> (highlighted->getChildComponent (highlighted->getNumChildComponents() - 1));
    }

    // The pointer is placed first because picking highlights what lies under it at the start,
    // without waiting for a move. Calling pressed directly leaves no mouse button down, so no
    // release is pending. The ASSERT needs a void function and returns only from this helper.
    void startPickingWithTheMouseAt (juce::Point<int> screen)
    {
        juce::Desktop::setMousePosition (screen);
        button->pressed();
        ASSERT_TRUE (button->currentlyPicking.isPicking());
    }

    juce::StringArray log;
    // Owned by the button, so it must not be used after the button is gone.
    RecordingPickerCallback* callback = nullptr;
    TestPanel* outer = nullptr;
    TestPanel* inner = nullptr;
    WidgetPickerButton* button = nullptr;
    PopupWindow* window = nullptr;
};

TEST_F (WidgetPickerTest, ThePickerHighlightsTheWidgetUnderThePointerBeforeAnyMoveAndFollowsIt)
{
    startPickingWithTheMouseAt (onScreen (*inner, { 30, 20 }));

    EXPECT_EQ (button->currentlyPicking.getHighlightedComponent(), inner->getComponent());
    ASSERT_NE (overlay(), nullptr);
    // Relative to the highlighted component, hence the origin at 0, 0 and the full size of inner.
    EXPECT_EQ (overlay()->getBounds(), juce::Rectangle<int> (0, 0, 100, 50));
    EXPECT_EQ (log, juce::StringArray ({ "started", "hovered inner" }));

    // Out of inner, onto the content: the overlay moves.
    mouseTo (onScreen (*outer, { 200, 80 }));
    EXPECT_EQ (button->currentlyPicking.getHighlightedComponent(), outer->getComponent());
    ASSERT_NE (overlay(), nullptr);
    EXPECT_EQ (overlay()->getBounds(), juce::Rectangle<int> (0, 0, 300, 100));
    EXPECT_EQ (inner->getComponent()->getNumChildComponents(), 0) << "the old overlay is gone";

    // The content's overlay covers inner too: the deepest child under it is found through it.
    mouseTo (onScreen (*inner, { 50, 20 }));
    EXPECT_EQ (button->currentlyPicking.getHighlightedComponent(), inner->getComponent());
    EXPECT_EQ (outer->getComponent()->getNumChildComponents(), 2) << "inner and the button, no overlay";

    // Moving within the highlighted widget changes nothing.
    mouseTo (onScreen (*inner, { 60, 25 }));
    // Three moves were sent but only two hovers were added: the last one stayed inside inner.
    EXPECT_EQ (log, juce::StringArray ({ "started", "hovered inner", "hovered outer", "hovered inner" }));

    // The callback designates an ancestor: the ancestor is highlighted.
    callback->designate = [this] (Widget* w) -> Widget* { return w == inner ? outer : w; };
    // The pointer is still over inner, so the change of highlight shows that the callback is asked
    // on moves within one widget too.
    mouseTo (onScreen (*inner, { 40, 25 }));
    EXPECT_EQ (button->currentlyPicking.getHighlightedComponent(), outer->getComponent());
    EXPECT_EQ (log[log.size() - 1], "hovered outer");

    // It designates nothing: no overlay.
    callback->designate = [] (Widget*) -> Widget* { return nullptr; };
    mouseTo (onScreen (*outer, { 150, 70 }));
    EXPECT_EQ (button->currentlyPicking.getHighlightedComponent(), nullptr);
    EXPECT_EQ (outer->getComponent()->getNumChildComponents(), 2);
}

TEST_F (WidgetPickerTest, AReleaseOverTheHighlightedWidgetPicksItAndStoppingCleansUp)
{
    startPickingWithTheMouseAt (onScreen (*inner, { 30, 20 }));

    const auto at = onScreen (*inner, { 30, 20 });
    // Press, drag by 5 pixels, release: the pick belongs to the release, and "ended" follows it.
    mouseTo (at, juce::ModifierKeys::leftButtonModifier);
    mouseTo (at + juce::Point<int> (5, 0), juce::ModifierKeys::leftButtonModifier);
    mouseTo (at + juce::Point<int> (5, 0));

    EXPECT_EQ (log, juce::StringArray ({ "started", "hovered inner", "dragged inner", "picked inner", "ended" }));
    EXPECT_FALSE (button->currentlyPicking.getValue());
    EXPECT_FALSE (button->currentlyPicking.isPicking());
    EXPECT_EQ (inner->getComponent()->getNumChildComponents(), 0) << "the overlay went with the picking";

    // The listeners left the window: the mouse reaches nothing of the picker any more.
    mouseTo (onScreen (*outer, { 200, 80 }));
    EXPECT_EQ (log.size(), 5);
}

TEST_F (WidgetPickerTest, TheReleaseOfThePressThatStartedPickingPicksNothing)
{
    // The user presses the picker button: picking starts under the pointer, over the button itself.
    const auto onButton = onScreen (*button, { 12, 12 });
    mouseTo (onButton);
    // A real press this time, unlike in the helper: picking starts on the press itself, so its
    // release arrives while picking is already on.
    mouseTo (onButton, juce::ModifierKeys::leftButtonModifier);
    ASSERT_TRUE (button->currentlyPicking.isPicking());
    mouseTo (onButton);
    EXPECT_TRUE (button->currentlyPicking.isPicking());
    EXPECT_FALSE (log.contains ("picked button")) << log.joinIntoString (", ");

    // A click of its own picks.
    const auto onInner = onScreen (*inner, { 30, 20 });
    mouseTo (onInner);
    mouseTo (onInner, juce::ModifierKeys::leftButtonModifier);
    mouseTo (onInner);
    // The last entry is "ended", which follows a pick, so the pick is the one before it.
    EXPECT_EQ (log[log.size() - 2], "picked inner") << log.joinIntoString (", ");
}

TEST_F (WidgetPickerTest, EscapeOrAMiddlePressCancelsOnce)
{
    // The lambdas capture nothing and get the fixture as an argument, which works because its
    // members are public.
    struct Case { const char* name; std::function<void (WidgetPickerTest&)> cancel; };
    const Case cases[] = {
        { "Escape", [] (WidgetPickerTest& t)
          {
              EXPECT_FALSE (t.juceWindow().getPeer()->handleKeyPress (juce::KeyPress ('a'))) << "other keys go on";
              EXPECT_TRUE (t.juceWindow().getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)));
              // The result is left open here; the log comparison below proves that a second Escape
              // adds no second "cancelled".
              t.juceWindow().getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
          } },
        { "middle press", [] (WidgetPickerTest& t)
          {
              const auto at = onScreen (*t.inner, { 30, 20 });
              // The first press cancels; the second full click must leave no trace in the log.
              t.mouseTo (at, juce::ModifierKeys::middleButtonModifier);
              t.mouseTo (at);
              t.mouseTo (at, juce::ModifierKeys::middleButtonModifier);
              t.mouseTo (at);
          } },
    };

    for (auto& c : cases)
    {
        // Both cases share one fixture, so the log starts afresh. The second round also shows that
        // picking can start again after a cancel.
        log.clear();
        startPickingWithTheMouseAt (onScreen (*inner, { 30, 20 }));
        c.cancel (*this);

        EXPECT_EQ (log.joinIntoString (", "), "started, hovered inner, cancelled, ended") << c.name;
        EXPECT_FALSE (button->currentlyPicking.isPicking()) << c.name;
        EXPECT_EQ (inner->getComponent()->getNumChildComponents(), 0) << c.name;
    }
}

TEST_F (WidgetPickerTest, TheOverlayIsFilledOnlyWhenTheCallbackHighlightsAndTakesItsCursorAndTip)
{
    startPickingWithTheMouseAt (onScreen (*inner, { 30, 20 }));
    auto* cover = overlay();
    ASSERT_NE (cover, nullptr);

    EXPECT_EQ (cover->getTooltip(), "Pick inner");
    EXPECT_EQ (cover->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CrosshairCursor));
    // Both start as the opposite of what is expected, so the checks pass only if the call really
    // writes them.
    bool clicks = false, childClicks = true;
    cover->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_TRUE (clicks);
    EXPECT_FALSE (childClicks);

    const auto black = juce::Colours::black;
    // A selection colour of the overlay's own, which it must use.
    const auto selection = juce::Colour (0xff2080e0);
    cover->setColour (FloxLookAndFeel::selectionColourId, selection);

    for (bool highlights : { true, false })
    {
        // The same overlay is painted in both rounds without a new hover, so it has to ask the
        // callback while painting.
        callback->highlights = highlights;
        juce::Image image (juce::Image::ARGB, 100, 50, true);
        {
            // The block ends the Graphics object before the pixels are read.
            juce::Graphics g (image);
            g.fillAll (black);
            cover->paintEntireComponent (g, false);
        }

        const auto middle = image.getPixelAt (50, 25);
        // A 30 percent blend over black: red 32, green 128 and blue 224 become about 10, 38 and
        // 67. The tolerance of 2 absorbs rounding.
        const auto expectedMiddle = highlights ? black.interpolatedWith (selection, 0.3f) : black;
        EXPECT_NEAR (middle.getRed(), expectedMiddle.getRed(), 2) << highlights;
        EXPECT_NEAR (middle.getGreen(), expectedMiddle.getGreen(), 2) << highlights;
        EXPECT_NEAR (middle.getBlue(), expectedMiddle.getBlue(), 2) << highlights;

        // The frame, 3 pixels wide, in half-transparent white over the fill.
        const auto underFrame = highlights ? expectedMiddle : black;
        // Half way to white, red is about 132 over the fill and about 128 over plain black.
        const auto expectedFrame = underFrame.interpolatedWith (juce::Colours::white, 0.5f);
        // Points on the left side, on the top side in the frame's innermost row (y 2), and in the
        // bottom right corner. The pixel at x 3, checked afterwards, is the first one inside.
        for (auto p : { juce::Point<int> (1, 25), juce::Point<int> (50, 2), juce::Point<int> (98, 48) })
            EXPECT_NEAR (image.getPixelAt (p.x, p.y).getRed(), expectedFrame.getRed(), 2) << highlights << " " << p.toString();
        EXPECT_NEAR (image.getPixelAt (3, 25).getRed(), expectedMiddle.getRed(), 2) << "inside the frame";
    }
}

TEST_F (WidgetPickerTest, AHighlightedWidgetDeletedWhilePickingTakesItsOverlayWith)
{
    startPickingWithTheMouseAt (onScreen (*inner, { 30, 20 }));
    ASSERT_EQ (button->currentlyPicking.getHighlightedComponent(), inner->getComponent());

    outer->items.remove (inner, true);
    // Clears the fixture's pointer, which must not be used after the removal.
    inner = nullptr;
    EXPECT_EQ (button->currentlyPicking.getHighlightedComponent(), nullptr);

    // Losing the highlighted widget does not end picking by itself; this does, and the log shows
    // neither a pick nor a cancel.
    button->currentlyPicking.setValue (false);
    EXPECT_EQ (log.joinIntoString (", "), "started, hovered inner, ended");
}

} // namespace
} // namespace flox::test
