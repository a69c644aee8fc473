/*
 * Checks a layout that puts up to four arrow buttons at the edges of a content widget and reports
 * clicks on them. Two probe classes, registered for the length of each test, record the directions
 * they are told about. Geometry tests set variables and compare exact rectangles, while click and
 * hover tests place the layout in a desktop window and send mouse positions relative to that
 * window. The last test writes small arrow images into a skins folder and reads painted pixels to
 * see which arrows are mirrored. Widgets are released before the probe classes are removed again.
 */
#include "Flox/Core/Tests/DesktopWindowTestSupport.h"
#include "Flox/Layout/DirectionalButtonsLayout.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"

namespace flox::test
{
namespace
{

/** A content of a chosen default size that records the arrows clicked, and may switch arrows on
    and off from inside, as a scrolling content does. */
class DirectionalProbeContent : public LegacyWidget,
                                public DirectionalButtonsListener
{
public:
    static constexpr const char* baseClassName = "LegacyWidget";

    void computeDefaultSize (int& width, int& height) override
    {
        width = defaultWidth;
        height = defaultHeight;
    }

    void directionButtonClicked (int direction) override    { clicked.push_back (direction); }

    // These defaults can be read back from the layout's own default size, which is computed from
    // them.
    int defaultWidth = 100;
    int defaultHeight = 50;
    std::vector<int> clicked;
};

/** Another listener, an object that is no widget. */
class DirectionalProbeListener : public zek::Object,
                                 public DirectionalButtonsListener
{
public:
    static constexpr const char* baseClassName = "Object";

    void directionButtonClicked (int direction) override    { clicked.push_back (direction); }
    std::vector<int> clicked;
};

// The names given here are the ones the tests pass to findClass when they create probes.
const zek::LibraryRegistration directionalTestClasses[] =
{
    zek::registerClass<TestClassOf<DirectionalProbeContent>> ("DirectionalProbeContent"),
    zek::registerClass<TestClassOf<DirectionalProbeListener>> ("DirectionalProbeListener"),
};

juce::Rectangle<int> boundsOfWidget (Widget& widget)
{
    // The widget must have a component, because the result is used without a fallback.
    return widget.getComponent()->getBounds();
}

} // namespace

class DirectionalButtonsLayoutTest : public SkinFolderTest
{
protected:
    DirectionalButtonsLayoutTest()
    {
        TestClassLibrary::add ("DirectionalButtonsTests", directionalTestClasses);
    }

    ~DirectionalButtonsLayoutTest() override
    {
        // The probe widgets are destroyed while their classes are still registered; removing the
        // library first would leave objects of removed classes.
        holders.clear();
        TestClassLibrary::remove ("DirectionalButtonsTests");
    }

    /** A layout made through its class around a probe content, held until the end of the test. */
    DirectionalButtonsLayout* makeLayout()
    {
        // Creating the layout through its class gives it the declared defaults that the expected
        // rectangles rest on: margins of 2 and buttons of 10.
        auto* layout = dynamic_cast<DirectionalButtonsLayout*> (createWidgetByClassName ("DirectionalButtonsLayout", nullptr));
        EXPECT_NE (layout, nullptr);
        holders.push_back (std::make_unique<zek::OwnedPointer<Widget>> (layout));
        layout->content.set (dynamic_cast<Widget*> (zek::findClass ("DirectionalProbeContent")->createObject()), true);
        return layout;
    }

    static DirectionalProbeContent& contentOf (DirectionalButtonsLayout& layout)
    {
        // Valid only while the layout holds a probe content, since the cast result is dereferenced
        // at once.
        return *dynamic_cast<DirectionalProbeContent*> (layout.content.get());
    }

    static void show (DirectionalButtonsLayout& layout, int width, int height)
    {
        // The qualified call sets the size through JUCE alone, so the layout is not 0 x 0 when it
        // is initialised. The layout's own setBounds then runs on the finished parts.
        layout.juce::Component::setBounds (0, 0, width, height);
        layout.initialize();
        layout.setBounds (0, 0, width, height);
    }

    std::vector<std::unique_ptr<zek::OwnedPointer<Widget>>> holders;
};

TEST_F (DirectionalButtonsLayoutTest, DirectionalArrowsTakeTheirSidesAndTheContentTheRest)
{
    using R = juce::Rectangle<int>;
    const R none;

    struct Case
    {
        const char* what;
        int width, height;
        std::vector<int> enabled;
        bool overlay;
        R content, topArrow, rightArrow, bottomArrow, leftArrow;   // none: not shown
    };

    // An arrow lies 2 pixels from the edge and is 10 thick, and the content starts 16 pixels in.
    // With top and bottom arrows at height 100 the content keeps 100 - 16 - 16 = 68. Laid over the
    // content, the arrows stay where they are, and the content takes the full 200 x 100 without
    // margins.
    const Case cases[] =
    {
        { "top and bottom", 200, 100, { Direction::top, Direction::bottom }, false,
          { 2, 16, 196, 68 }, { 2, 2, 196, 10 }, none, { 2, 88, 196, 10 }, none },
        { "right and left", 200, 100, { Direction::right, Direction::left }, false,
          { 16, 2, 168, 96 }, none, { 188, 2, 10, 96 }, none, { 2, 2, 10, 96 } },
        { "all four", 200, 100, { Direction::top, Direction::right, Direction::bottom, Direction::left }, false,
          { 16, 16, 168, 68 }, { 2, 2, 196, 10 }, { 188, 2, 10, 96 }, { 2, 88, 196, 10 }, { 2, 2, 10, 96 } },
        { "none", 200, 100, {}, false, { 2, 2, 196, 96 }, none, none, none, none },
        { "over the content", 200, 100, { Direction::top, Direction::bottom }, true,
          { 0, 0, 200, 100 }, { 2, 2, 196, 10 }, none, { 2, 88, 196, 10 }, none },
        { "20 high: no top or bottom", 200, 20, { Direction::top, Direction::bottom }, false,
          { 2, 2, 196, 16 }, none, none, none, none },
        // The axis is measured inside the outer margins, for the arrows as for the content: 28 is
        // not below 26, so no arrow lies over the content.
        { "30 high: no top", 200, 30, { Direction::top }, false, { 2, 2, 196, 26 }, none, none, none, none },
        { "34 high: top", 200, 34, { Direction::top }, false, { 2, 16, 196, 16 }, { 2, 2, 196, 10 }, none, none, none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* layout = makeLayout();
        layout->overlayButtonsOnContent.setValue (c.overlay);

        // The arrows are enabled before the layout is shown, so this covers the first layout;
        // later changes are tested separately.
        for (auto direction : c.enabled)
            layout->getArrowOption (direction).enabled.setValue (true);

        show (*layout, c.width, c.height);
        EXPECT_EQ (boundsOfWidget (*layout->content.get()), c.content);

        // The order has to match the numeric values of Direction, because the loop below uses the
        // direction as index.
        const R* arrows[] = { &c.topArrow, &c.rightArrow, &c.bottomArrow, &c.leftArrow };

        for (int direction = 0; direction < 4; ++direction)
        {
            SCOPED_TRACE (Direction (direction).toString());
            // A button exists for each direction as a child of the layout, even when its arrow is
            // off; only its visibility differs.
            auto* button = layout->getArrowButton (direction);
            ASSERT_NE (button, nullptr);
            EXPECT_EQ (button->getParentComponent(), layout);
            EXPECT_EQ (layout->isArrowShown (direction), ! arrows[direction]->isEmpty());
            EXPECT_EQ (button->isVisible(), ! arrows[direction]->isEmpty());

            if (! arrows[direction]->isEmpty())
                EXPECT_EQ (button->getBounds(), *arrows[direction]);
        }
    }
}

TEST_F (DirectionalButtonsLayoutTest, DirectionalLayoutFollowsItsContentAndItsSettings)
{
    auto* layout = makeLayout();
    EXPECT_EQ (layout->outerMargin.getValue(), 2);
    EXPECT_EQ (layout->innerMargin.getValue(), 2);
    EXPECT_EQ (layout->buttonSize.getValue(), 10);

    int width = 0, height = 0;
    layout->computeDefaultSize (width, height);
    // The width is the content's 100 plus 28, although no arrow is enabled yet.
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (128, 50)) << "the height is not increased";

    // The content switches an arrow on from inside: it lies in the layout's content pointer.
    show (*layout, 200, 100);
    auto& content = contentOf (*layout);
    // The call receives only the content, not the layout, so the layout has to be found from the
    // object itself.
    DirectionalButtonsLayout::enableDirection (content, Direction::top);
    EXPECT_TRUE (layout->top.isEnabled());
    EXPECT_TRUE (layout->getArrowButton (Direction::top)->isVisible());
    // With only the top arrow on, the content loses 16 pixels above and the margin of 2 below: 100
    // - 18 = 82.
    EXPECT_EQ (boundsOfWidget (content), juce::Rectangle<int> (2, 16, 196, 82)) << "the content makes room at once";

    DirectionalButtonsLayout::disableDirection (content, Direction::top);
    EXPECT_FALSE (layout->getArrowButton (Direction::top)->isVisible());
    EXPECT_EQ (boundsOfWidget (content), juce::Rectangle<int> (2, 2, 196, 96));

    // An object outside any such layout changes nothing.
    DirectionalProbeListener stranger;
    DirectionalButtonsLayout::enableDirection (stranger, Direction::top);
    EXPECT_FALSE (layout->top.isEnabled());

    // New margins and thickness lay out again.
    layout->bottom.enabled.setValue (true);
    layout->buttonSize.setValue (20);
    layout->outerMargin.setValue (4);
    // The arrow starts at 100 - 4 - 20 = 76 and is 200 - 8 = 192 wide. The content starts at 4 and
    // ends at 70, 6 pixels above the arrow: the outer margin of 4 plus the inner margin of 2.
    EXPECT_EQ (layout->getArrowButton (Direction::bottom)->getBounds(), juce::Rectangle<int> (4, 76, 192, 20));
    EXPECT_EQ (boundsOfWidget (content), juce::Rectangle<int> (4, 4, 192, 66));

    // A new content takes the place at once and is given the same room.
    auto* replacement = dynamic_cast<DirectionalProbeContent*> (zek::findClass ("DirectionalProbeContent")->createObject());
    // The reference named content refers to the widget being replaced here and must not be used
    // after this line.
    layout->content.set (replacement, true);
    // The test never initialises the new content itself, so the layout must do it when the pointer
    // changes.
    ASSERT_TRUE (replacement->isInitialized());
    EXPECT_EQ (replacement->getParentComponent(), layout);
    EXPECT_EQ (boundsOfWidget (*replacement), juce::Rectangle<int> (4, 4, 192, 66));
    EXPECT_EQ (layout->getArrowButton (Direction::bottom)->getParentComponent(), layout) << "the arrows stay";
}

TEST_F (DirectionalButtonsLayoutTest, DirectionalClicksReachTheContentAndTheOtherListeners)
{
    auto* layout = makeLayout();
    for (auto* option : { &layout->top, &layout->right, &layout->bottom, &layout->left })
        option->enabled.setValue (true);

    DesktopWindow window ({ 100, 100, 300, 200 });
    layout->initialize();
    window.addAndMakeVisible (layout);
    layout->setBounds (0, 0, 200, 100);

    auto* other = dynamic_cast<DirectionalProbeListener*> (zek::findClass ("DirectionalProbeListener")->createObject());
    // Holds the listener until the end of the test, so it outlives its place in the layout's list.
    zek::OwnedPointer<zek::Object> otherHolder (other);
    layout->addListener (other);
    // Adding the same listener twice is deliberate: the checks below expect one call per click, so
    // the second call must have no effect.
    layout->addListener (other);

    // A click in the middle of each arrow: top, right, bottom, left.
    for (auto at : { juce::Point<int> (100, 6), { 192, 50 }, { 100, 92 }, { 6, 50 } })
        window.click (at);

    const std::vector<int> expected { Direction::top, Direction::right, Direction::bottom, Direction::left };
    // The content was never passed to addListener; it hears the clicks because it is the layout's
    // content and implements the listener interface.
    EXPECT_EQ (contentOf (*layout).clicked, expected);
    EXPECT_EQ (other->clicked, expected) << "told once, after the content";

    // A click on the content is no arrow's.
    window.click ({ 100, 50 });
    EXPECT_EQ (contentOf (*layout).clicked.size(), expected.size());

    // One removal is enough although the listener was added twice: the next click raises only the
    // content's count, from 4 to 5.
    layout->removeListener (other);
    window.click ({ 100, 6 });
    EXPECT_EQ (other->clicked.size(), expected.size());
    EXPECT_EQ (contentOf (*layout).clicked.size(), expected.size() + 1);
}

TEST_F (DirectionalButtonsLayoutTest, DirectionalArrowsOnHoverShowWhileTheMouseIsOverTheLayout)
{
    auto* layout = makeLayout();
    layout->top.enabled.setValue (true);
    layout->onlyVisibleOnHover.setValue (true);

    DesktopWindow window ({ 100, 100, 300, 200 });
    layout->initialize();
    window.addAndMakeVisible (layout);
    // The offset of 20 keeps layout and window coordinates apart: the layout covers x 20 to 220
    // and y 20 to 120 of the window, so (5, 5) and (280, 180) lie outside it.
    layout->setBounds (20, 20, 200, 100);

    auto* arrow = layout->getArrowButton (Direction::top);
    window.mouse ({ 5, 5 }, false);
    EXPECT_FALSE (arrow->isVisible()) << "the mouse is outside";
    EXPECT_EQ (boundsOfWidget (contentOf (*layout)).getY(), 16) << "the content leaves the room all the same";

    window.mouse ({ 120, 70 }, false);
    EXPECT_TRUE (arrow->isVisible()) << "the mouse entered the content";

    // The arrow is a child lying over the layout, so moving onto it must not count as leaving;
    // otherwise it would vanish under the mouse.
    window.mouse ({ 120, 20 + 6 }, false);
    EXPECT_TRUE (arrow->isVisible()) << "over the arrow itself";

    window.mouse ({ 280, 180 }, false);
    EXPECT_FALSE (arrow->isVisible()) << "the mouse left the layout";

    // The mouse is still outside, so the arrow can return only because the setting itself is
    // applied at once.
    layout->onlyVisibleOnHover.setValue (false);
    EXPECT_TRUE (arrow->isVisible());
}

TEST_F (DirectionalButtonsLayoutTest, DirectionalDefaultArrowsMirrorTheRightAndBottomImages)
{
    // Each arrow image is left half one colour and right half another (top half and bottom half
    // for the vertical one); the second frame (hover) is plain.
    juce::Image horizontal (juce::Image::ARGB, 20, 6, true);
    horizontal.clear ({ 0, 0, 5, 6 }, frameColour (0));
    horizontal.clear ({ 5, 0, 5, 6 }, frameColour (1));
    horizontal.clear ({ 10, 0, 10, 6 }, frameColour (5));
    writeImage ("white_arrow-2.png", horizontal);

    juce::Image vertical (juce::Image::ARGB, 12, 10, true);
    vertical.clear ({ 0, 0, 6, 5 }, frameColour (2));
    vertical.clear ({ 0, 5, 6, 5 }, frameColour (3));
    vertical.clear ({ 6, 0, 6, 10 }, frameColour (5));
    writeImage ("white_arrow-vertical-2.png", vertical);

    auto* layout = makeLayout();

    // A right arrow enabled before the layout is built keeps the look it was given.
    auto* ownStyle = dynamic_cast<ImageButtonStyle*> (zek::findClass ("ImageButtonStyle")->createObject());
    ASSERT_NE (ownStyle, nullptr);
    // This test writes no image of that name; the name only serves to recognise the style later.
    ownStyle->overlay.setValue ("own-arrow.png");
    layout->right.getTypedValue()->style.set (ownStyle, true);
    layout->right.enabled.setValue (true);

    show (*layout, 200, 100);

    // These three arrows are still switched off, which shows that the default styles are given to
    // the buttons regardless of whether they are enabled.
    for (auto direction : { (int) Direction::top, (int) Direction::bottom, (int) Direction::left })
    {
        SCOPED_TRACE (Direction (direction).toString());
        auto* button = layout->getArrowButton (direction);
        auto* style = dynamic_cast<ImageButtonStyle*> (button->style.get());
        ASSERT_NE (style, nullptr);
        EXPECT_EQ (style->overlay.getValue(), direction == Direction::left ? "white_arrow-2.png" : "white_arrow-vertical-2.png");
        EXPECT_TRUE (style->background.getValue().isEmpty());
        EXPECT_FALSE (button->paintRectangleWhenFocused.getValue());
    }

    // The same object must be in place, not a copy, and its bitmap must not have been given a
    // transform.
    EXPECT_EQ (layout->getArrowButton (Direction::right)->style.get(), ownStyle);
    EXPECT_EQ (ownStyle->overlay.getValue(), "own-arrow.png");
    EXPECT_TRUE (ownStyle->getOverlayBitmap().getTransform().isIdentity());

    // Switched on now, the arrows draw their frames centred in their buttons: left and top mirrored.
    for (auto* option : { &layout->top, &layout->bottom, &layout->left })
        option->enabled.setValue (true);

    auto canvas = makeCanvas (200, 100);
    {
        juce::Graphics g (canvas);
        // Painting the whole tree is needed here, because the arrows are child buttons and not
        // part of the layout's own paint.
        layout->paintEntireComponent (g, true);
    }

    // Left: the button (2, 2, 10, 96), the 10 x 6 frame at (2, 47): its colours swap sides.
    EXPECT_EQ (canvas.getPixelAt (4, 50), frameColour (1));
    EXPECT_EQ (canvas.getPixelAt (9, 50), frameColour (0));
    // Bottom: the button (2, 88, 196, 10), the 6 x 10 frame at (97, 88), as drawn.
    EXPECT_EQ (canvas.getPixelAt (99, 90), frameColour (2));
    EXPECT_EQ (canvas.getPixelAt (99, 95), frameColour (3));
    // Top: the button (2, 2, 196, 10): upside down.
    EXPECT_EQ (canvas.getPixelAt (99, 4), frameColour (3));
    EXPECT_EQ (canvas.getPixelAt (99, 9), frameColour (2));

    // The mirroring is the bitmap's drawing transform, not one of the style's saved variables.
    auto* leftStyle = dynamic_cast<ImageButtonStyle*> (layout->getArrowButton (Direction::left)->style.get());
    EXPECT_FALSE (leftStyle->getOverlayBitmap().getTransform().isIdentity());
    EXPECT_TRUE (dynamic_cast<ImageButtonStyle*> (layout->getArrowButton (Direction::bottom)->style.get())
                   ->getOverlayBitmap().getTransform().isIdentity());
}

} // namespace flox::test
