/*
 * Renders widgets into offscreen images and compares pixels to check the uninitialised look, the
 * focus outline and the background. Painting goes through paintIntoImage, which takes the image
 * size from the widget, so bounds have to be set first. The outline tests also need real keyboard
 * focus, so they put the panel into a FocusWindow on the desktop and pump messages until the focus
 * arrives. Panels are held by the fixture and outlive the local window, so they are taken out of
 * it again.
 */
#include "Flox/Core/Tests/WidgetTestSupport.h"

#include "Flox/Utilities/UniformWidgetBackground.h"

namespace flox::test
{

namespace
{
    // The image starts transparent and the window is not drawn, so any visible pixel was painted
    // by the widget or its children.
    juce::Image paintIntoImage (LegacyWidget& widget)
    {
        juce::Image image (juce::Image::ARGB, widget.getWidth(), widget.getHeight(), true);
        juce::Graphics g (image);
        widget.paintEntireComponent (g, false);
        return image;
    }

    /** A desktop window holding a widget, so that the widget can take the keyboard focus. */
    struct FocusWindow : public juce::Component
    {
        FocusWindow()
        {
            setBounds (50, 50, 400, 400);
            setOpaque (true);
            addToDesktop (0);
            setVisible (true);
        }

        ~FocusWindow() override
        {
            // Children are detached, not deleted: the window does not own the panels shown in it.
            removeAllChildren();
            removeFromDesktop();
        }

        void paint (juce::Graphics& g) override     { g.fillAll (juce::Colours::black); }

        /** Gives the widget the focus; false when the display did not let the window have it. */
        bool focus (juce::Component& c)
        {
            c.setWantsKeyboardFocus (true);

            // Focus arrives through the message loop, so each round asks again and then dispatches
            // for 10 ms. After 50 rounds, about half a second, it gives up and the caller sees
            // false.
            for (int attempt = 0; attempt < 50 && ! c.hasKeyboardFocus (false); ++attempt)
            {
                toFront (true);
                c.grabKeyboardFocus();
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            }

            return c.hasKeyboardFocus (false);
        }
    };

    /** Initialises the panel, drawing a lime outline while it has the focus, and puts it into the
        window. */
    void showWithFocusOutline (TestPanel& panel, FocusWindow& window)
    {
        panel.paintRectangleWhenFocused.setValue (true);
        panel.setColour (LegacyWidget::focusOutlineColourId, juce::Colours::lime);
        panel.initialize();
        window.addAndMakeVisible (panel);
    }
}

TEST_F (WidgetTest, CoreWidgetAnUninitializedWidgetPaintsNotInitializedOverAReddishFill)
{
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    panel->juce::Component::setBounds (0, 0, 160, 40);

    auto image = paintIntoImage (*panel);
    const auto corner = image.getPixelAt (1, 1);
    EXPECT_GT (corner.getRed(), 0);
    EXPECT_EQ (corner.getGreen(), 0);
    EXPECT_EQ (corner.getBlue(), 0);
    // 0.2 x 255 = 51; the tolerance of 2 allows for rounding.
    EXPECT_NEAR (corner.getAlpha(), 51, 2);   // red at alpha 0.2

    // Some dark text lies in the middle band, whatever the font's widths.
    int darkPixels = 0;
    // The bare fill has an alpha near 51, so the limit of 120 leaves it out, and the low red value
    // picks out the black text.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() > 120 && p.getRed() < 60)
                ++darkPixels;
    EXPECT_GT (darkPixels, 0);

    // The words are "Not initialized", in the plain font, centred over the whole widget.
    juce::Image expected (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    {
        juce::Graphics g (expected);
        g.fillAll (juce::Colours::red.withAlpha (0.2f));
        g.setColour (juce::Colours::black);
        g.drawText ("Not initialized", expected.getBounds(), juce::Justification::centred, true);
    }

    // The reference is drawn with the same fill, colour and text call, so not one pixel may
    // differ.
    int differing = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != expected.getPixelAt (x, y))
                ++differing;
    EXPECT_EQ (differing, 0);

    panel->initialize();
    panel->juce::Component::setBounds (0, 0, 160, 40);
    EXPECT_EQ (paintIntoImage (*panel).getPixelAt (1, 1).getAlpha(), 0);
}

TEST_F (WidgetTest, CoreWidgetFocusOutlineThicknessFollowsTheSize)
{
    struct Case { int width, height, thickness; };
    // The smaller side decides: 51 x 51 already gives 2, while a side of 50 gives 1 even when the
    // other is 200.
    const Case cases[] = {
        { 40, 200, 1 },
        { 60, 60, 2 },
        { 51, 51, 2 },
        { 50, 200, 1 },
        { 200, 50, 1 },
    };

    FocusWindow window;

    for (const auto& c : cases)
    {
        auto* panel = make<TestPanel> ("TestPanel");
        ASSERT_NE (panel, nullptr);
        showWithFocusOutline (*panel, window);
        panel->juce::Component::setBounds (10, 10, c.width, c.height);

        // Without the focus there is no outline.
        EXPECT_EQ (paintIntoImage (*panel).getPixelAt (0, c.height / 2).getAlpha(), 0);

        ASSERT_TRUE (window.focus (*panel)) << "the virtual display gave the window no keyboard focus";

        const auto image = paintIntoImage (*panel);
        const int y = c.height / 2;

        // With a thickness of 2, columns 0 and 1 must be lime and columns 2 and 3 must not, so an
        // outline that is too thick fails as well.
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (image.getPixelAt (x, y) == juce::Colours::lime, x < c.thickness)
                << c.width << " x " << c.height << ", column " << x;

        // First column of the right-hand band: for a width of 60 and a thickness of 2 that is
        // column 58.
        EXPECT_EQ (image.getPixelAt (c.width - c.thickness, y), juce::Colours::lime);
        EXPECT_EQ (LegacyWidget::getFocusOutlineThickness (c.width, c.height), c.thickness);

        window.removeChildComponent (panel);
    }
}

TEST_F (WidgetTest, CoreWidgetFocusOfAChildAlsoDrawsTheOutline)
{
    FocusWindow window;
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    showWithFocusOutline (*panel, window);
    panel->juce::Component::setBounds (0, 0, 100, 100);

    juce::Component inner;
    panel->addAndMakeVisible (inner);
    inner.setBounds (30, 30, 20, 20);
    ASSERT_TRUE (window.focus (inner));

    // No widget is reported as focused, yet the outline appears, so it cannot depend on
    // getFocusedWidget() returning the panel.
    EXPECT_EQ (Widget::getFocusedWidget(), nullptr);   // a plain component
    EXPECT_EQ (paintIntoImage (*panel).getPixelAt (0, 50), juce::Colours::lime);

    ASSERT_TRUE (window.focus (*panel));
    EXPECT_EQ (Widget::getFocusedWidget(), panel);

    // inner lives on the stack and the panel outlives it, so it is taken out before the test
    // returns.
    panel->removeChildComponent (&inner);
    window.removeChildComponent (panel);
}

TEST_F (WidgetTest, CoreWidgetTheBackgroundPaintsTheComponent)
{
    auto* panel = make<TestPanel> ("TestPanel");
    ASSERT_NE (panel, nullptr);
    panel->initialize();
    panel->juce::Component::setBounds (0, 0, 20, 20);
    EXPECT_EQ (paintIntoImage (*panel).getPixelAt (10, 10).getAlpha(), 0);

    // Set after initialize(), and it shows at the next paint without initialising again.
    panel->background.set (new UniformWidgetBackground (juce::Colours::blue), true);

    EXPECT_EQ (paintIntoImage (*panel).getPixelAt (10, 10), juce::Colours::blue);
}

} // namespace flox::test
