/*
 * Checks two kinds of panel that put a header with a button, a caption and an optional grip above
 * a body: one hides the body when collapsed, the other keeps it at a reduced height. The fixture
 * builds a panel by class name, shows it at 300 x 700 and hands back its body. The tests then
 * change variables or pass hand-made mouse events to handlers and compare exact rectangles,
 * because layout has to follow a changed variable at once. The default look-and-feel is global to
 * JUCE, so the fixture sets it up before any widget exists and withdraws it after they are
 * released.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/Tests/WidgetTestSupport.h"
#include "Flox/Layout/ExpandableLayout.h"
#include "Flox/Layout/ReducibleLayout.h"
#include "Flox/Static/GripWidget.h"
#include "Flox/Static/LabelWidget.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Flox/ValueWidget/BooleanDefaultWidget.h"

namespace flox::test
{
namespace
{

/** Holds one reference on an object for a scope, so that a test may look at it after its owner let it go. */
struct HeldBody
{
    // The object must be alive already, because the constructor only adds a reference to it.
    explicit HeldBody (zek::Object& o) : object (o)     { object.addReference(); }
    ~HeldBody()                                          { object.releaseReference(); }
    zek::Object& object;
};

/** Widgets with the library's look-and-feel installed, which gives the expand button. */
class LayoutCollapsibleTest : public WidgetTest
{
protected:
    LayoutCollapsibleTest()     { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }

    ~LayoutCollapsibleTest() override
    {
        // Widgets go first. The holders belong to the base class, so they would otherwise outlive
        // lookAndFeel, which is a member of this class and is destroyed earlier.
        holders.clear();
        // Passing null returns JUCE to its built-in default, so no pointer to the dying member is
        // left for the next test.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    /** A panel of the class with a test panel (default size 100 x 100) as body, shown at 300 x 700. */
    template <class T>
    T* makePanel (const char* className, TestPanel*& body)
    {
        // The body is attached before the bounds are set and the panel is initialised, so the
        // first layout already includes it. The class name has to give an object of type T, since
        // the result is used directly.
        auto* panel = make<T> (className);
        body = create<TestPanel> ("TestPanel");
        panel->setExpandableWidget (body);
        panel->setBounds (0, 0, 300, 700);
        panel->initialize();
        return panel;
    }

    static juce::Rectangle<int> componentBounds (Widget* widget)
    {
        // A missing widget or component gives an empty rectangle, so a comparison fails in the
        // test instead of crashing it.
        return widget != nullptr && widget->getComponent() != nullptr ? widget->getComponent()->getBounds()
                                                                      : juce::Rectangle<int>();
    }

    static juce::Point<int> defaultSizeOf (Widget* widget)
    {
        // The size comes back through reference parameters. Unlike componentBounds, this needs a
        // widget that is not null.
        int width = 0, height = 0;
        widget->computeDefaultSize (width, height);
        return { width, height };
    }

    static juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> at, bool dragged = false)
    {
        // A dragged event claims a press 30 pixels to the right of the release and sets the
        // dragged flag: for a release at (50, 10) the press is at (80, 10). Otherwise both share
        // one position and one time.
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, dragged ? at + juce::Point<float> (30, 0) : at, now, 1,
                                 dragged);
    }

    FloxLookAndFeel lookAndFeel;
};

TEST_F (LayoutCollapsibleTest, TheClassesGiveTheDeclaredDefaultsAndTheBaseIsAbstract)
{
    EXPECT_EQ (createWidgetByClassName ("CollapsibleLayout", nullptr), nullptr);

    auto* expandable = make<ExpandableLayout> ("ExpandableLayout");
    auto* reducible = make<ReducibleLayout> ("ReducibleLayout");
    ASSERT_NE (expandable, nullptr);
    ASSERT_NE (reducible, nullptr);

    // The casts bring two different pointer types to their common base, so that one list can hold
    // both.
    for (CollapsibleLayout* panel : { (CollapsibleLayout*) expandable, (CollapsibleLayout*) reducible })
    {
        EXPECT_FALSE (panel->expandedState.getValue());
        EXPECT_TRUE (panel->expandable.getValue());
        EXPECT_FALSE (panel->draggable.getValue());
        EXPECT_EQ (panel->marginSize.getValue(), 2);
        EXPECT_EQ (panel->minimumLabelWidth.getValue(), 60);
        EXPECT_EQ (panel->fontSize.getValue(), 14);
        EXPECT_EQ (panel->textColor.getColour(), juce::Colour (0xff808080));
        EXPECT_EQ (panel->border.skin.bitmapPath.getValue(), "groupborder8.png");
        EXPECT_TRUE (panel->usesCaption());

        // The parts, made by the later libraries once the panel is measured or shown: a grip, a label
        // and the Boolean's own editor.
        EXPECT_FALSE (panel->gripWidget.isSet());
        // Measuring is enough to create the parts, without initialize; the size itself is not used
        // here.
        defaultSizeOf (panel);
        EXPECT_NE (dynamic_cast<GripWidget*> (panel->gripWidget.get()), nullptr);
        EXPECT_NE (dynamic_cast<LabelWidget*> (panel->labelWidget.get()), nullptr);
        EXPECT_NE (dynamic_cast<BooleanDefaultWidget*> (panel->expandButton.get()), nullptr);
    }

    EXPECT_EQ (reducible->expandedSize.getValue(), 600);
    EXPECT_EQ (reducible->reducedSize.getValue(), 40);
}

TEST_F (LayoutCollapsibleTest, AnExpandablePanelShowsItsBodyUnderA28PixelHeaderOnlyWhenExpanded)
{
    TestPanel* body = nullptr;
    auto* panel = makePanel<ExpandableLayout> ("ExpandableLayout", body);
    // The caption is set after makePanel has already initialised the panel. The parts are fetched
    // only after another round of deinitialize and initialize, so the checks concern what exists
    // then.
    panel->caption.setValue ("Options");
    panel->deinitialize();
    panel->initialize();

    auto* button = dynamic_cast<BooleanDefaultWidget*> (panel->expandButton.get());
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getTarget(), &panel->expandedState);
    const auto buttonSize = defaultSizeOf (button);
    // The numbers below need a button lower than 24 pixels, so that the minimum decides the header
    // height: 24 plus a margin of 2 above and below is 28.
    ASSERT_LT (buttonSize.y, 24);

    EXPECT_EQ (panel->getHeaderHeight(), 28);
    EXPECT_EQ (componentBounds (button), juce::Rectangle<int> (2, 2, buttonSize.x, buttonSize.y));
    // The label starts after a margin, the button and another margin, and runs to the right edge
    // of the panel. A button 20 wide gives x 24 and width 276, ending at 300.
    EXPECT_EQ (componentBounds (panel->labelWidget.get()), juce::Rectangle<int> (4 + buttonSize.x, 2, 296 - buttonSize.x, 24));
    EXPECT_FALSE (panel->gripWidget->isShown());

    // The label shows the caption in the panel's font and colour.
    auto* label = dynamic_cast<LabelWidget*> (panel->labelWidget.get());
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Options");
    EXPECT_EQ (label->fontSize.getValue(), 14);
    EXPECT_EQ (label->textColor.getColour(), juce::Colour (0xff808080));
    EXPECT_EQ (label->justification.getValue(), zek::Justification::middleLeft);
    panel->fontSize.setValue (18);
    panel->textColor.setColour (juce::Colours::yellow);
    EXPECT_EQ (label->fontSize.getValue(), 18);
    EXPECT_EQ (label->textColor.getColour(), juce::Colours::yellow);

    // Collapsed: the body hides and is not counted; the header is as tall as it is laid out (28),
    // however small the button.
    EXPECT_FALSE (panel->isExpanded());
    EXPECT_FALSE (body->isShown());
    // Neither the caption nor the hidden body adds to the width: a button 20 wide gives 24 x 28.
    EXPECT_EQ (defaultSizeOf (panel), juce::Point<int> (buttonSize.x + 4, juce::jmax (buttonSize.y, 24) + 4));

    panel->expand();
    EXPECT_TRUE (panel->isExpanded());
    EXPECT_TRUE (body->isShown());
    // The body keeps its own default size and is not stretched to the 300 pixels of the panel.
    EXPECT_EQ (componentBounds (body), juce::Rectangle<int> (2, 28, 100, 100));

    panel->collapse();
    EXPECT_FALSE (body->isShown());
}

TEST_F (LayoutCollapsibleTest, AReduciblePanelKeepsItsBodyAtTheReducedOrExpandedHeight)
{
    // The default height holds the 28-pixel header, the body and the bottom margin of 2, so that the
    // whole body shows at the default size.
    struct Case { bool expanded; int expandedSize, reducedSize; int bodyHeight; int defaultHeight; };
    // Only the size that belongs to the state counts. In the third row the panel is collapsed with
    // reducedSize 55, so the body is 55 high and the default height is 28 + 55 + 2 = 85; the
    // expandedSize of 600 plays no part.
    const Case cases[] = {
        { false, 600, 40, 40,  28 + 40 + 2 },
        { true,  600, 40, 600, 28 + 600 + 2 },
        { false, 600, 55, 55,  28 + 55 + 2 },
        { true,  300, 40, 300, 28 + 300 + 2 },
        // Expanded with expandedSize 0: the body's own height, and the header's as default height.
        { true,  0,   40, 100, 28 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.expanded ? "expanded " : "collapsed ") + juce::String (c.expandedSize) + " "
                      + juce::String (c.reducedSize));
        TestPanel* body = nullptr;
        auto* panel = makePanel<ReducibleLayout> ("ReducibleLayout", body);
        // The panel is already shown here, so these assignments have to lay the body out again by
        // themselves.
        panel->expandedSize.setValue (c.expandedSize);
        panel->reducedSize.setValue (c.reducedSize);
        panel->expandedState.setValue (c.expanded);

        EXPECT_TRUE (body->isShown());
        EXPECT_EQ (componentBounds (body), juce::Rectangle<int> (2, 28, 100, c.bodyHeight));

        const auto buttonSize = defaultSizeOf (panel->expandButton.get());
        EXPECT_EQ (defaultSizeOf (panel), juce::Point<int> (buttonSize.x + 4, c.defaultHeight));
    }
}

TEST_F (LayoutCollapsibleTest, WithoutExpandableThePanelNeverCountsAsExpandedAndHasNoButton)
{
    TestPanel* body = nullptr;
    auto* expandable = makePanel<ExpandableLayout> ("ExpandableLayout", body);
    // Expanding first gives the next step a visible body to hide.
    expandable->expandedState.setValue (true);
    EXPECT_TRUE (body->isShown());

    // The test leaves expandedState at true, so isExpanded must take expandable into account and
    // not just report the stored state.
    expandable->expandable.setValue (false);
    EXPECT_FALSE (expandable->isExpanded());
    EXPECT_FALSE (body->isShown());
    EXPECT_FALSE (expandable->expandButton->isShown());
    // Without a button only the two margins remain on the left: x is 2 + 2 = 4 and the width 300 -
    // 4 = 296.
    EXPECT_EQ (componentBounds (expandable->labelWidget.get()), juce::Rectangle<int> (4, 2, 296, 24));
    EXPECT_EQ (defaultSizeOf (expandable), juce::Point<int> (4, 28));

    TestPanel* reducedBody = nullptr;
    auto* reducible = makePanel<ReducibleLayout> ("ReducibleLayout", reducedBody);
    // The order is reversed here: expanding is forbidden first and asked for afterwards, and the
    // body must stay at the reduced 40, not grow to 600.
    reducible->expandable.setValue (false);
    reducible->expandedState.setValue (true);
    EXPECT_FALSE (reducible->isExpanded());
    EXPECT_EQ (componentBounds (reducedBody), juce::Rectangle<int> (2, 28, 100, 40));
    EXPECT_EQ (defaultSizeOf (reducible).y, 28 + 40 + 2) << "header, reduced body and bottom margin";
}

TEST_F (LayoutCollapsibleTest, AClickOnTheButtonOrTheCaptionTurnsTheStateOver)
{
    TestPanel* body = nullptr;
    auto* panel = makePanel<ExpandableLayout> ("ExpandableLayout", body);
    auto* button = panel->expandButton->getComponent();
    auto* label = panel->labelWidget->getComponent();
    ASSERT_NE (button, nullptr);
    ASSERT_NE (label, nullptr);
    // Events passed by hand skip JUCE's hit testing, so the clicks below would work even on a
    // label that lets the mouse through. That is why interception is checked separately.
    bool labelTakesClicks = false, labelChildrenTakeClicks = false;
    label->getInterceptsMouseClicks (labelTakesClicks, labelChildrenTakeClicks);
    EXPECT_TRUE (labelTakesClicks);

    const auto centre = button->getLocalBounds().getCentre().toFloat();
    button->mouseDown (mouseEventOn (*button, centre));
    button->mouseUp (mouseEventOn (*button, centre));
    EXPECT_TRUE (panel->expandedState.getValue());
    EXPECT_TRUE (body->isShown());

    // The caption hands its clicks to the button, far to the right of the button's own area.
    auto& captionClicks = panel->getCaptionClickListener();
    const juce::Point<float> onCaption ((float) label->getWidth() - 5.0f, 10.0f);
    captionClicks.mouseDown (mouseEventOn (*label, onCaption));
    captionClicks.mouseUp (mouseEventOn (*label, onCaption));
    EXPECT_FALSE (panel->expandedState.getValue());
    EXPECT_FALSE (body->isShown());

    // A release off the caption, or after a drag, is no click.
    captionClicks.mouseDown (mouseEventOn (*label, onCaption));
    captionClicks.mouseUp (mouseEventOn (*label, { -20.0f, 10.0f }));
    captionClicks.mouseDown (mouseEventOn (*label, onCaption));
    captionClicks.mouseUp (mouseEventOn (*label, onCaption, true));
    EXPECT_FALSE (panel->expandedState.getValue());

    captionClicks.mouseDown (mouseEventOn (*label, { 1.0f, 1.0f }));
    captionClicks.mouseUp (mouseEventOn (*label, { 1.0f, 1.0f }));
    EXPECT_TRUE (panel->expandedState.getValue());
}

TEST_F (LayoutCollapsibleTest, TheGripAndTheCollapsedWidgetTakeTheirPlacesInTheHeader)
{
    TestPanel* body = nullptr;
    auto* panel = makePanel<ExpandableLayout> ("ExpandableLayout", body);
    const auto buttonSize = defaultSizeOf (panel->expandButton.get());
    const auto gripSize = defaultSizeOf (panel->gripWidget.get());

    panel->draggable.setValue (true);
    EXPECT_TRUE (panel->gripWidget->isShown());
    EXPECT_EQ (componentBounds (panel->gripWidget.get()), juce::Rectangle<int> (2, 2, gripSize.x, gripSize.y));
    // The button follows the grip without a gap, while a margin of 2 separates the button from the
    // label.
    EXPECT_EQ (componentBounds (panel->expandButton.get()).getPosition(), juce::Point<int> (2 + gripSize.x, 2));
    EXPECT_TRUE (dynamic_cast<LabelWidget*> (panel->labelWidget.get())->draggable.getValue());

    // The minimum of 28 gives way to a taller part: a grip 30 high would make the header 34.
    const int headerHeight = std::max (28, std::max (gripSize.y, buttonSize.y) + 4);
    EXPECT_EQ (panel->getHeaderHeight(), headerHeight);
    EXPECT_EQ (defaultSizeOf (panel), juce::Point<int> (buttonSize.x + gripSize.x + 4,
                                                        std::max (gripSize.y, buttonSize.y) + 4));

    // A fixed 30 x 20 widget at the right end; the label takes what is left between.
    auto* corner = create<TestPanel> ("TestPanel");
    // Without fixed sizes the test panel would ask for its default of 100 x 100.
    corner->layoutOptions.setFixedWidth (30);
    corner->layoutOptions.setFixedHeight (20);
    panel->setCollapsedWidget (corner);
    EXPECT_EQ (corner->getComponent()->getParentComponent(), panel);
    EXPECT_EQ (componentBounds (corner), juce::Rectangle<int> (268, 2, 30, 20));
    // With a button 20 wide and a grip 10 wide the label starts at 34 and is 300 - 66 = 234 wide.
    // It ends at 268, exactly where the corner widget begins.
    const int labelX = 4 + buttonSize.x + gripSize.x;
    EXPECT_EQ (componentBounds (panel->labelWidget.get()),
               juce::Rectangle<int> (labelX, 2, 300 - (4 + gripSize.x + buttonSize.x + 2 + 30), headerHeight - 4));

    // A new body replaces the old one in the component.
    auto* other = create<TestPanel> ("TestPanel");
    // Replacing the body makes the panel let go of it. The extra reference keeps the old body
    // alive for the last check.
    const HeldBody kept (*body);
    panel->setExpandableWidget (other);
    EXPECT_EQ (other->getComponent()->getParentComponent(), panel);
    EXPECT_EQ (body->juce::Component::getParentComponent(), nullptr);
}

TEST_F (LayoutCollapsibleTest, TheBorderFramesTheWholePanel)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("LayoutCollapsibleTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    folder.createDirectory();
    setStandardSkinsFolder (folder);

    // Eight 4 x 4 cells, all opaque blue.
    {
        // The file gets the name that is the border's default bitmap path, so the panel needs no
        // setting to find it. The inner block closes the stream before the panel is made, so the
        // PNG is complete when it is read.
        juce::Image strip (juce::Image::ARGB, 32, 4, true);
        strip.clear (strip.getBounds(), juce::Colours::blue);
        juce::FileOutputStream out (folder.getChildFile ("groupborder8.png"));
        juce::PNGImageFormat().writeImageToStream (strip, out);
    }

    TestPanel* body = nullptr;
    auto* panel = makePanel<ReducibleLayout> ("ReducibleLayout", body);
    juce::Image image (juce::Image::ARGB, 300, 700, true);
    {
        juce::Graphics g (image);
        // Calling paint directly draws the panel without its children, so the body and the header
        // parts cannot colour the pixels checked below.
        panel->paint (g);
    }

    // The reduced body ends at y 68, so blue at y 698 shows that the frame follows the panel's
    // bounds and not its content.
    for (auto point : { juce::Point<int> (0, 0), juce::Point<int> (299, 0), juce::Point<int> (0, 699),
                        juce::Point<int> (299, 699), juce::Point<int> (150, 698) })
        EXPECT_EQ (image.getPixelAt (point.x, point.y), juce::Colours::blue) << point.toString();

    EXPECT_EQ (image.getPixelAt (150, 350).getAlpha(), 0);

    // The panel is taken down while its skins folder is still set. Emptying the cache afterwards
    // keeps the blue strip from being served to a later test.
    panel->deinitialize();
    setStandardSkinsFolder ({});
    SkinImageCache::clear();
    folder.deleteRecursively();
}

} // namespace
} // namespace flox::test
