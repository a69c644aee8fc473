#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Tests/WidgetTestSupport.h"
#include "Flox/Core/WidgetState.h"
#include "Flox/Layout/Tests/LayoutStackTestSupport.h"
#include "Flox/Layout/ViewportLayout.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

namespace flox::test
{
namespace
{

class LayoutViewportTest : public StackTest
{
protected:
    LayoutViewportTest()            { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~LayoutViewportTest() override  { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    FloxLookAndFeel lookAndFeel;

    /** A viewport layout of width x height around a block of the given default size, initialised
        after prepare has set its variables. */
    template <class Prepare>
    ViewportLayout* makeViewport (int width, int height, int contentWidth, int contentHeight, Prepare&& prepare)
    {
        auto* layout = make<ViewportLayout> ("ViewportLayout");

        if (layout == nullptr)
            return nullptr;

        auto* block = create<StackTestBlock> ("StackTestBlock");
        block->width = contentWidth;
        block->height = contentHeight;
        layout->content.set (block, true);
        prepare (*layout);
        layout->setBounds (0, 0, width, height);
        layout->initialize();
        return layout;
    }

    ViewportLayout* makeViewport (int width, int height, int contentWidth, int contentHeight)
    {
        return makeViewport (width, height, contentWidth, contentHeight, [] (ViewportLayout&) {});
    }

    static juce::Rectangle<int> storedBoundsOf (Widget& widget)
    {
        return { widget.getBoundsX(), widget.getBoundsY(), widget.getBoundsWidth(), widget.getBoundsHeight() };
    }

    /** Where the user sees the layout's content: its top-left on screen, relative to the viewport's. */
    static juce::Point<int> seenPositionOfContent (ViewportLayout& layout)
    {
        auto* component = layout.content.get()->getComponent();
        return component->getScreenPosition() - layout.getViewport()->getScreenPosition();
    }

    /** A mouse event on component at position, pressed at downPosition, with the given buttons. */
    static juce::MouseEvent viewportMouseEvent (juce::Component& component, juce::Point<float> position,
                                                juce::Point<float> downPosition, juce::ModifierKeys modifiers)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, downPosition, now, 1, position != downPosition);
    }

    /** Presses over the content at (100, 100) and drags by (dx, dy) with the given buttons. */
    static void dragContent (ViewportLayout& layout, int dx, int dy,
                             juce::ModifierKeys buttons = juce::ModifierKeys::middleButtonModifier)
    {
        auto& listener = layout.getViewport()->getViewedListener();
        auto& viewed = *layout.getViewport()->getViewedComponent();
        const juce::Point<float> down (100.0f, 100.0f);
        listener.mouseDown (viewportMouseEvent (viewed, down, down, buttons));
        listener.mouseDrag (viewportMouseEvent (viewed, down.translated ((float) dx, (float) dy), down, buttons));
    }
};

TEST_F (LayoutViewportTest, ViewportPlacesASmallerContentByItsJustification)
{
    // A content of 300 x 200 in a view of 400 x 300: no scroll bar, the justification places it.
    struct Case { juce::int64 justification; juce::Point<int> position; };
    const Case cases[] = {
        { zek::Justification::middleCenter, { 50, 50 } },
        { zek::Justification::topLeft,      { 0, 0 } },
        { zek::Justification::topCenter,    { 50, 0 } },
        { zek::Justification::middleRight,  { 100, 50 } },
        { zek::Justification::bottomLeft,   { 0, 100 } },
        { zek::Justification::bottomRight,  { 100, 100 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.justification);
        auto* layout = makeViewport (400, 300, 300, 200, [&c] (ViewportLayout& l)
                                     { l.justification.setValue (c.justification); });
        ASSERT_NE (layout, nullptr);
        auto* viewport = layout->getViewport();
        ASSERT_NE (viewport, nullptr);
        EXPECT_EQ (viewport->getParentComponent(), layout);
        EXPECT_EQ (Widget::findFromComponent (viewport), layout);
        EXPECT_EQ (viewport->getViewedComponent(), layout->getContentHolder());
        EXPECT_EQ (layout->content.get()->getComponent()->getParentComponent(), layout->getContentHolder());
        EXPECT_EQ (storedBoundsOf (*layout->content.get()), juce::Rectangle<int> (c.position.x, c.position.y, 300, 200));
        EXPECT_EQ (seenPositionOfContent (*layout), c.position);
        // Wholly inside the holder: nothing of it is cut off.
        EXPECT_TRUE (layout->getContentHolder()->getLocalBounds()
                         .contains (layout->content.get()->getComponent()->getBounds()));
        // A content that fits scrolls neither way.
        EXPECT_FALSE (viewport->getVerticalScrollBar().isVisible());
        EXPECT_FALSE (viewport->getHorizontalScrollBar().isVisible());
    }

    // Changed while shown, the justification places the content again.
    auto* layout = makeViewport (400, 300, 300, 200);
    ASSERT_NE (layout, nullptr);
    EXPECT_EQ (storedBoundsOf (*layout->content.get()).getPosition(), juce::Point<int> (0, 0));
    layout->justification.setValue (zek::Justification::middleCenter);
    EXPECT_EQ (storedBoundsOf (*layout->content.get()).getPosition(), juce::Point<int> (50, 50));
    EXPECT_EQ (seenPositionOfContent (*layout), juce::Point<int> (50, 50));

    // A content that grows is placed again, and the layout tells its parent that its own default
    // size follows it (delivered now or when the trigger is performed).
    auto* parent = make<TestPanel> ("TestPanel");
    auto* held = create<ViewportLayout> ("ViewportLayout");
    auto* block = create<StackTestBlock> ("StackTestBlock");
    block->height = 200;
    held->content.set (block, true);
    held->justification.setValue (zek::Justification::middleCenter);
    parent->first.set (held, true);
    held->setBounds (0, 0, 400, 300);
    parent->initialize();
    held->defaultSizeChangedTrigger.perform (zek::Notify::no);
    parent->childrenWithNewDefaultSize.clear();

    block->width = 360;
    held->childDefaultSizeChangedCallback (*block);
    held->defaultSizeChangedTrigger.perform (zek::Notify::yes);
    EXPECT_EQ (parent->childrenWithNewDefaultSize, std::vector<Widget*> { held });
    EXPECT_EQ (storedBoundsOf (*block), juce::Rectangle<int> (20, 50, 360, 200));
    int width = 0, height = 0;
    held->computeDefaultSize (width, height);
    EXPECT_EQ (width, 360);
    EXPECT_EQ (height, 200);

    // Without a viewport (not initialised) nothing is laid out and the view is empty.
    layout->deinitialize();
    EXPECT_EQ (layout->getViewport(), nullptr);
    EXPECT_EQ (layout->getViewWidth(), 0);
    EXPECT_EQ (layout->getScrollBarThickness(), 0);
    EXPECT_EQ (layout->getNumChildComponents(), 0);
}

TEST_F (LayoutViewportTest, ViewportScrollsATallerContentToItsViewPosition)
{
    auto* layout = makeViewport (400, 300, 300, 800, [] (ViewportLayout& l)
                                 { l.viewPosition.y.setValue (120); });
    ASSERT_NE (layout, nullptr);
    // The holder scrolls: the content keeps its cell at the holder's origin and is seen 120 up.
    EXPECT_EQ (storedBoundsOf (*layout->content.get()), juce::Rectangle<int> (0, 0, 300, 800));
    EXPECT_EQ (seenPositionOfContent (*layout), juce::Point<int> (0, -120));
    EXPECT_EQ (layout->getViewport()->getViewPositionY(), 120);
    EXPECT_EQ (layout->viewPosition.y.getValue(), 120);
    // Only the vertical bar shows.
    EXPECT_TRUE (layout->getViewport()->getVerticalScrollBar().isVisible());
    EXPECT_FALSE (layout->getViewport()->getHorizontalScrollBar().isVisible());
    EXPECT_EQ (layout->getViewHeight(), 300);

    // Scrolling the viewport writes the position and the view's size.
    layout->getViewport()->setViewPosition (0, 250);
    EXPECT_EQ (layout->viewPosition.y.getValue(), 250);
    EXPECT_EQ (layout->viewSize.height.getValue(), 300);
    EXPECT_EQ (layout->viewSize.width.getValue(), layout->getViewWidth());

    // Setting the position scrolls the viewport.
    layout->setViewPosition (0, 40);
    EXPECT_EQ (layout->getViewport()->getViewPositionY(), 40);
    EXPECT_EQ (seenPositionOfContent (*layout), juce::Point<int> (0, -40));

    // Narrower than the view and centred, the content is centred across while it scrolls down.
    layout->justification.setValue (zek::Justification::middleCenter);
    const int viewWidth = layout->getViewWidth();
    EXPECT_LT (viewWidth, 400);
    EXPECT_EQ (seenPositionOfContent (*layout), juce::Point<int> ((viewWidth - 300) / 2, -40));
    EXPECT_EQ (layout->viewPosition.y.getValue(), 40);

    // A wheel turned towards the user over the layout scrolls down.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -1.0f;
    const juce::Point<float> at (50.0f, 50.0f);
    layout->mouseWheelMove (viewportMouseEvent (*layout, at, at, {}), wheel);
    EXPECT_GT (layout->viewPosition.y.getValue(), 40);
    EXPECT_EQ (layout->getViewport()->getViewPositionY(), layout->viewPosition.y.getValue());
}

TEST_F (LayoutViewportTest, ViewportReservesRoomForItsBarsWhenAsked)
{
    for (const bool reserve : { false, true })
    {
        SCOPED_TRACE ((int) reserve);
        auto* layout = makeViewport (400, 300, 100, 100, [reserve] (ViewportLayout& l)
                                     {
                                         l.reserveSizeForScrollBars.setValue (reserve);
                                         l.content.get()->layoutOptions.stretchInParentHorizontal.setValue (true);
                                         l.content.get()->layoutOptions.stretchInParentVertical.setValue (true);
                                     });
        ASSERT_NE (layout, nullptr);
        const int bar = reserve ? layout->getScrollBarThickness() : 0;
        EXPECT_GT (layout->getScrollBarThickness(), 0);
        EXPECT_EQ (storedBoundsOf (*layout->content.get()), juce::Rectangle<int> (0, 0, 400 - bar, 300 - bar));
    }
}

TEST_F (LayoutViewportTest, ViewportMiddleDragPansWithinTheContent)
{
    // A content of 600 x 800 in 400 x 300: it pans 0..200 across and 0..500 down.
    auto* layout = makeViewport (400, 300, 600, 800);
    ASSERT_NE (layout, nullptr);
    ASSERT_NE (layout->getViewport()->getViewedComponent(), nullptr);

    dragContent (*layout, -30, -70);
    EXPECT_EQ (layout->viewPosition.x.getValue(), 30);
    EXPECT_EQ (layout->viewPosition.y.getValue(), 70);
    EXPECT_EQ (layout->getViewport()->getViewPositionY(), 70);

    // From the new position; never past the edges.
    dragContent (*layout, -1000, -1000);
    EXPECT_EQ (layout->viewPosition.x.getValue(), 200);
    EXPECT_EQ (layout->viewPosition.y.getValue(), 500);
    dragContent (*layout, 5000, 5000);
    EXPECT_EQ (layout->viewPosition.x.getValue(), 0);
    EXPECT_EQ (layout->viewPosition.y.getValue(), 0);

    // The left button, or a layout that does not pan, leaves the position.
    dragContent (*layout, -50, -50, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (layout->viewPosition.y.getValue(), 0);
    layout->dragWithMiddleClick.setValue (false);
    dragContent (*layout, -50, -50);
    EXPECT_EQ (layout->viewPosition.y.getValue(), 0);
}

TEST_F (LayoutViewportTest, ViewportSavesItsViewPositionUnderItsOwnName)
{
    auto* layout = makeViewport (400, 300, 300, 800);
    ASSERT_NE (layout, nullptr);
    layout->getViewport()->setViewPosition (0, 160);
    ASSERT_EQ (layout->viewPosition.y.getValue(), 160);

    const auto state = exportWidgetState (*layout);
    ASSERT_NE (state, nullptr);
    const auto text = state->toText();
    ASSERT_NE (state->findVariableValue ("viewPosition"), nullptr) << text;

    // Read back into another layout that is shown, the content scrolls there.
    zek::ExecutionContext context;
    auto* copy = makeViewport (400, 300, 300, 800);
    ASSERT_NE (copy, nullptr);
    EXPECT_TRUE (loadWidgetStateFromState (*copy, context, state)) << text;
    EXPECT_EQ (copy->viewPosition.y.getValue(), 160);
    EXPECT_EQ (copy->getViewport()->getViewPositionY(), 160);
    EXPECT_EQ (seenPositionOfContent (*copy), juce::Point<int> (0, -160));

    // Laid out again (a new size), the layout keeps the user's position.
    copy->setBounds (0, 0, 380, 280);
    EXPECT_EQ (copy->viewPosition.y.getValue(), 160);
    EXPECT_EQ (seenPositionOfContent (*copy), juce::Point<int> (0, -160));
}

TEST_F (LayoutViewportTest, ViewportBringsAWidgetIntoView)
{
    auto* layout = make<ViewportLayout> ("ViewportLayout");
    ASSERT_NE (layout, nullptr);
    auto* panel = create<TestPanel> ("TestPanel");
    panel->layoutOptions.setFixedHeight (1000);
    auto* child = create<StackTestBlock> ("StackTestBlock");
    panel->first.set (child, true);
    layout->content.set (panel, true);
    layout->setBounds (0, 0, 400, 300);
    layout->initialize();
    ASSERT_EQ (layout->getViewHeight(), 300);

    // Below the view: its bottom plus the margin comes to the view's bottom.
    child->getComponent()->setBounds (0, 600, 50, 50);
    layout->ensureWidgetVisible (*child);
    EXPECT_EQ (layout->viewPosition.y.getValue(), 650 - 300 + ViewportLayout::ensureVisibleMargin);
    EXPECT_EQ (layout->getViewport()->getViewPositionY(), 360);

    // Above it: its top less the margin becomes the view's top; inside it nothing moves.
    child->getComponent()->setBounds (0, 200, 50, 50);
    layout->ensureWidgetVisible (*child);
    EXPECT_EQ (layout->viewPosition.y.getValue(), 190);
    child->getComponent()->setBounds (0, 300, 50, 50);
    layout->ensureWidgetVisible (*child);
    EXPECT_EQ (layout->viewPosition.y.getValue(), 190);
}

TEST_F (LayoutViewportTest, ViewportWithoutContentShowsItsCaption)
{
    auto* layout = make<ViewportLayout> ("ViewportLayout");
    ASSERT_NE (layout, nullptr);
    layout->caption.setValue ("Nothing here");
    layout->setBounds (0, 0, 200, 100);
    layout->initialize();

    const auto paintedPixels = [layout]
    {
        juce::Image image (juce::Image::ARGB, 200, 100, true);
        {
            juce::Graphics g (image);
            layout->paint (g);
        }

        int painted = 0;

        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                painted += image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;

        return painted;
    };

    EXPECT_GT (paintedPixels(), 0);

    // With content the caption is not drawn; the content arrives in the viewport while shown.
    auto* block = create<StackTestBlock> ("StackTestBlock");
    layout->content.set (block, true);
    EXPECT_EQ (paintedPixels(), 0);
    EXPECT_EQ (block->getComponent()->getParentComponent(), layout->getContentHolder());
    EXPECT_EQ (storedBoundsOf (*block), juce::Rectangle<int> (0, 0, 100, 100));

    // Another content takes the first one's place in the holder.
    auto* other = create<StackTestBlock> ("StackTestBlock");
    layout->content.set (other, true);
    ASSERT_NE (layout->getContentHolder(), nullptr);
    EXPECT_EQ (layout->getContentHolder()->getNumChildComponents(), 1);
    EXPECT_EQ (other->getComponent()->getParentComponent(), layout->getContentHolder());
}

} // namespace
} // namespace flox::test
