/*
 * Tests how widget backgrounds paint, and how they tell their widget whether it is opaque. Drawing
 * is checked by painting into an off-screen image and reading single pixels on both sides of an
 * edge. Repainting is checked with a PaintedWidget on the desktop: a test notes its paint count,
 * changes the background, then runs the message loop until the count rises. A background set on a
 * widget belongs to that widget, so the raw pointers the tests keep are valid only while it is
 * held there.
 */
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Utilities/DebugRefreshRateWidgetBackground.h"
#include "Flox/Utilities/SkinnedWidgetBackground.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <cmath>

namespace flox::test
{
namespace
{

/** A widget that counts its paints, built and given its bounds. */
struct PaintedWidget : LegacyWidget
{
    // Initializes the widget at once, since several tests set a background and expect the opacity
    // of an already built widget to follow. The qualified setBounds is the widget's own, which a
    // later test sets apart from the bounds of the JUCE component.
    PaintedWidget()
    {
        initialize();
        Widget::setBounds (0, 0, 40, 30);
    }

    ~PaintedWidget() override
    {
        // Leaves the desktop while the object is still a whole PaintedWidget, before the base
        // destructors run.
        if (isOnDesktop())
            removeFromDesktop();
    }

    // Counts first and then lets the base paint as usual, so the widget looks the same as one
    // without the counter.
    void paint (juce::Graphics& g) override   { ++paints; LegacyWidget::paint (g); }

    /** Puts the widget on the desktop and waits for its first paint. */
    bool showOnDesktop()
    {
        // The widget must be on the desktop and visible before the repaint request, as JUCE paints
        // nothing for a component that is not showing. The result is true at once if the widget
        // was already painted earlier.
        addToDesktop (0);
        setVisible (true);
        repaint();
        return pumpUntilPaintedMoreThan (0);
    }

    // Waits in steps of 10 ms, at most 300 of them, so a repaint that does not come fails after
    // about three seconds instead of hanging. Callers must read the count before the change they
    // wait for, or a quick paint could be missed.
    bool pumpUntilPaintedMoreThan (int count)
    {
        for (int i = 0; i < 300 && paints <= count; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return paints > count;
    }

    int paints = 0;
};

// The image starts cleared, so a pixel with alpha 0 is one the background did not touch.
juce::Image paintBackground (WidgetBackground& background, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    background.paint (g);
    return image;
}

using WidgetBackgroundTest = SkinFolderTest;

//==============================================================================
TEST_F (WidgetBackgroundTest, AUniformBackgroundIsOpaqueOnlyAtFullAlphaAndRepaintsWhenItsColourChanges)
{
    PaintedWidget widget;
    auto* background = new UniformWidgetBackground (&widget, juce::Colours::blue.withAlpha (0.5f));
    widget.background.set (background, true);
    ASSERT_TRUE (widget.showOnDesktop());

    struct Case { double alpha; bool opaque; };

    // Each value differs from the one before, starting from 0.5, so each is a real change that
    // must cause a repaint. 0.99 sits just below the limit, and 1.0 comes twice so that the widget
    // has to turn opaque again after being translucent.
    for (auto c : { Case { 0.99, false }, Case { 1.0, true }, Case { 0.2, false }, Case { 0.0, false }, Case { 1.0, true } })
    {
        SCOPED_TRACE (c.alpha);
        const auto paintsBefore = widget.paints;

        // Only the alpha inside the colour is set. The background and the widget must learn of it
        // by themselves, as the test makes no other call.
        background->color.alpha.setValue (c.alpha);

        EXPECT_EQ (background->isOpaque(), c.opaque);
        EXPECT_EQ (widget.isOpaque(), c.opaque);
        EXPECT_TRUE (widget.pumpUntilPaintedMoreThan (paintsBefore));
    }
}

TEST_F (WidgetBackgroundTest, AWidgetIsOpaqueExactlyWhileTheBackgroundItHoldsCoversIt)
{
    PaintedWidget widget;

    widget.background.set (new UniformWidgetBackground (juce::Colours::green), true);
    EXPECT_TRUE (widget.isOpaque()) << "an opaque background set on a built widget";

    widget.background.set (new UniformWidgetBackground (juce::Colours::green.withAlpha (0.5f)), true);
    EXPECT_FALSE (widget.isOpaque()) << "replaced by a translucent one";

    // An opaque background goes in first, so the flag is true again and taking the background away
    // really has to clear it.
    widget.background.set (new UniformWidgetBackground (juce::Colours::green), true);
    widget.background.set (nullptr, true);
    EXPECT_FALSE (widget.isOpaque()) << "taken away";
}

TEST_F (WidgetBackgroundTest, ABackgroundWithoutOwnerFindsItsWidgetAmongItsOwners)
{
    PaintedWidget widget;
    // Nothing owns this object until the set() below, so the checks in between are EXPECTs, which
    // let the test run on to that call.
    auto* background = new UniformWidgetBackground();
    EXPECT_EQ (background->getWidget(), nullptr);

    // No widget above: opacity and colour changes reach nothing, and nothing breaks.
    background->color.setColour (juce::Colours::red);
    background->updateOpacity();
    EXPECT_FALSE (widget.isOpaque());

    widget.background.set (background, true);
    EXPECT_EQ (background->getWidget(), &widget);

    // The same kind of change that reached nothing before must now make the widget opaque, because
    // the background is held by it.
    background->color.setColour (juce::Colours::yellow);
    EXPECT_TRUE (widget.isOpaque());

    // A background made for its widget knows it before it is held by it.
    UniformWidgetBackground given (&widget);
    // The widget still holds the other background here, so the answer can only come from the
    // constructor argument.
    EXPECT_EQ (given.getWidget(), &widget);
}

TEST_F (WidgetBackgroundTest, AUniformBackgroundFillsTheComponentOrTheGivenArea)
{
    UniformWidgetBackground fallback;
    // Without a colour given, the background is a middle grey at one fifth opacity.
    for (auto* component : { &fallback.color.red, &fallback.color.green, &fallback.color.blue })
        EXPECT_EQ (component->getValue(), 0.5);
    EXPECT_EQ (fallback.color.alpha.getValue(), 0.2);

    PaintedWidget widget;
    // Changes only the JUCE component's bounds after the constructor gave the widget 40 x 30. A
    // fill that stops at 12 x 6 in a 20 x 10 image therefore follows the component, not the image
    // or the earlier size.
    widget.juce::Component::setBounds (0, 0, 12, 6);
    UniformWidgetBackground background (&widget, juce::Colours::blue);

    // Its widget's component, (0, 0, 12, 6), whatever the graphics could draw into.
    const auto image = paintBackground (background, 20, 10);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (juce::Colours::blue));
    // The last pixel inside 12 x 6 is (11, 5); one step right or down must be untouched.
    EXPECT_EQ (image.getPixelAt (11, 5), juce::Colour (juce::Colours::blue));
    EXPECT_EQ (image.getPixelAt (12, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (11, 6).getAlpha(), 0);

    // Without widget: the whole region; with an area: that area only.
    UniformWidgetBackground alone (juce::Colours::green);
    const auto whole = paintBackground (alone, 8, 8);
    EXPECT_EQ (whole.getPixelAt (7, 7), juce::Colour (juce::Colours::green));

    juce::Image part (juce::Image::ARGB, 20, 10, true);
    {
        juce::Graphics g (part);
        // The area starts at x = 5 and is 10 wide, so it covers 5 to 14: pixels 4 and 15 are the
        // first ones outside.
        alone.paint (g, { 5, 0, 10, 10 });
    }
    EXPECT_EQ (part.getPixelAt (4, 5).getAlpha(), 0);
    EXPECT_EQ (part.getPixelAt (5, 5), juce::Colour (juce::Colours::green));
    EXPECT_EQ (part.getPixelAt (15, 5).getAlpha(), 0);
}

TEST_F (WidgetBackgroundTest, AUniformBackgroundInStepsTakesTheShadedBackgroundOfItsWidgetsLookAndFeel)
{
    // Declared before the widget, so it is destroyed after it; the widget also lets go of it at
    // the end of the test.
    FloxLookAndFeel lookAndFeel;
    lookAndFeel.setColour (FloxLookAndFeel::backgroundColourId, juce::Colour (0xff303030));

    PaintedWidget widget;
    widget.setLookAndFeel (&lookAndFeel);

    for (int steps : { 0, 1, 3 })
    {
        SCOPED_TRACE (steps);
        // The shade is read from the widget's look and feel by the time the constructor returns,
        // so setLookAndFeel must come first.
        UniformWidgetBackground background (&widget, steps);
        EXPECT_EQ (background.color.getColour(), lookAndFeel.getShadedBackgroundColour (steps));
        EXPECT_EQ (background.getWidget(), &widget);
    }

    // Keeps the loop meaningful: if the steps made no difference, the comparisons above could pass
    // with one colour for all.
    EXPECT_NE (lookAndFeel.getShadedBackgroundColour (1), lookAndFeel.getShadedBackgroundColour (3));
    widget.setLookAndFeel (nullptr);
}

TEST_F (WidgetBackgroundTest, TheColourIsAVariableCopiedWithTheBackground)
{
    std::unique_ptr<zek::Object> created (zek::findClass ("UniformWidgetBackground")->createObject());
    ASSERT_NE (created, nullptr);

    // Looks the colour up by name, so the test fails if the member exists but is not declared as a
    // variable.
    auto* colour = dynamic_cast<zek::ColorWithAlpha*> (created->findVariable ("color"));
    ASSERT_NE (colour, nullptr);
    colour->setColour (juce::Colours::green);

    UniformWidgetBackground copy;
    ASSERT_TRUE (created->copyTo (copy));
    // A new background is grey, so green can only have come from the copy.
    EXPECT_EQ (copy.color.getColour(), juce::Colours::green);
}

//==============================================================================
TEST_F (WidgetBackgroundTest, TheSkinOfASkinnedBackgroundIsASlicedBitmapItOwnsAndSaves)
{
    SkinnedWidgetBackground plain;
    EXPECT_EQ (plain.skin.fittingType.getValue(), SkinFittingType::Sliced);
    EXPECT_EQ (plain.skin.slicedSkinBorderSize.getValue(), 50);
    EXPECT_TRUE (plain.skin.bitmapPath.getValue().isEmpty());

    SkinnedWidgetBackground given ("Backgrounds/panel.png", 7);
    // The constructor arguments change only the path and the border; the fitting stays sliced, as
    // in a default background.
    EXPECT_EQ (given.skin.fittingType.getValue(), SkinFittingType::Sliced);
    EXPECT_EQ (given.skin.slicedSkinBorderSize.getValue(), 7);
    EXPECT_EQ (given.skin.bitmapPath.getValue(), "Backgrounds/panel.png");

    auto* cls = zek::findClass ("SkinnedWidgetBackground");
    std::unique_ptr<zek::Object> background (cls->createObject());
    ASSERT_NE (background, nullptr);
    auto& skinned = static_cast<SkinnedWidgetBackground&> (*background);
    // Reflection must return the member itself, not a copy, and the member's parent must be the
    // background, so that a change in the skin can be followed upwards.
    EXPECT_EQ (background->findVariable ("skin"), &skinned.skin);
    EXPECT_EQ (skinned.skin.getParent(), background.get());

    // Both values differ from the defaults, an empty path and a border of 50, so a state that left
    // them out would be noticed after loading.
    skinned.skin.bitmapPath.setValue ("Backgrounds/panel-1.png");
    skinned.skin.slicedSkinBorderSize.setValue (12);

    const auto state = zek::Object::exportState (*background, true, true);
    ASSERT_NE (state, nullptr);

    // Collects what the context reports during loading, to be printed if no object comes back.
    juce::String reports;
    zek::ToStringExecutionContext context (reports);
    std::unique_ptr<zek::Object> loaded (cls->createObjectFromState (context, state, nullptr));
    ASSERT_NE (loaded, nullptr) << reports;
    EXPECT_TRUE (loaded->equals (*background)) << state->toText();
    // Checked apart from equals(), since a border that was not restored would read 50 here.
    EXPECT_EQ (static_cast<SkinnedWidgetBackground&> (*loaded).skin.slicedSkinBorderSize.getValue(), 12);
}

TEST_F (WidgetBackgroundTest, ASkinnedBackgroundJoinsAnObjectSpaceWithItsSkin)
{
    zek::ObjectSpace space ("test");
    auto* background = static_cast<SkinnedWidgetBackground*> (zek::findClass ("SkinnedWidgetBackground")->createObject());
    ASSERT_NE (background, nullptr);
    // Only the background is handed to the space. The skin must become attached with it and report
    // the same space, without being added itself.
    space.setRootObject (background, true);

    ASSERT_TRUE (background->isAttached());
    EXPECT_TRUE (background->skin.isAttached());
    EXPECT_EQ (background->skin.getSpace(), background->getSpace());
}

TEST_F (WidgetBackgroundTest, ASkinnedBackgroundDrawsItsImageOverTheComponentMovedByTheStoredBounds)
{
    // Stretched, so that every pixel of the rectangle shows where the image went.
    writeStrip ("Backgrounds/panel.png", 1, 4, 4, false);

    PaintedWidget widget;
    auto* background = new SkinnedWidgetBackground ("Backgrounds/panel.png", 50);
    background->skin.fittingType.setValue (SkinFittingType::Stretched);
    widget.background.set (background, true);

    struct Case { juce::Rectangle<int> stored, component; };

    const Case cases[] = {
        { { 10, 10, 20, 12 }, { 10, 10, 20, 12 } },    // they agree: the component's area
        { { 10, 10, 20, 12 }, { 13, 14, 20, 12 } },    // component 3 right and 4 down of the bounds
        { { 10, 10, 20, 12 }, {  8,  9, 20, 12 } },    // and left and up of them
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.component.toString());
        widget.Widget::setBounds (c.stored.getX(), c.stored.getY(), c.stored.getWidth(), c.stored.getHeight());
        // The component's bounds are set last, so they are in force when painting whatever the
        // call before did to them. The background must then draw at the difference of the two
        // positions.
        widget.juce::Component::setBounds (c.component);
        const auto offset = c.component.getPosition() - c.stored.getPosition();

        auto canvas = SkinFolderTest::makeCanvas (40, 30);
        {
            juce::Graphics g (canvas);
            background->paint (g);
        }

        // For a component at (13, 14) and stored bounds at (10, 10) the image belongs at (3, 4);
        // for one at (8, 9) it starts at (-2, -1), partly off the canvas.
        const juce::Rectangle<int> expected (offset.x, offset.y, c.component.getWidth(), c.component.getHeight());
        EXPECT_TRUE (untouchedOutside (canvas, expected));
        // Pixels can be read only on the canvas. In the last case (-2, -1, 20, 12) is cut to (0,
        // 0, 18, 11), so the corners read are (0, 0) and (17, 10).
        const auto inside = expected.getIntersection (canvas.getBounds());
        EXPECT_EQ (canvas.getPixelAt (inside.getX(), inside.getY()), frameColour (0));
        EXPECT_EQ (canvas.getPixelAt (inside.getRight() - 1, inside.getBottom() - 1), frameColour (0));
    }
}

TEST_F (WidgetBackgroundTest, ASkinnedBackgroundIsOpaqueOnlyForAnImageWithoutAlpha)
{
    // The two images differ only in the last argument, which decides whether they have an alpha
    // channel.
    writeStrip ("Backgrounds/solid.png", 1, 4, 4, false, false);
    writeStrip ("Backgrounds/clear.png", 1, 4, 4, false, true);

    PaintedWidget widget;
    auto* background = new SkinnedWidgetBackground();
    widget.background.set (background, true);
    ASSERT_TRUE (widget.showOnDesktop());

    struct Case { const char* path; bool opaque; };

    // The missing file comes right after the solid image, so the widget must give up its opacity
    // when there is nothing to draw, and not keep the earlier answer.
    for (auto c : { Case { "Backgrounds/solid.png", true }, Case { "Backgrounds/clear.png", false },
                    Case { "Backgrounds/solid.png", true }, Case { "Backgrounds/missing.png", false } })
    {
        SCOPED_TRACE (c.path);
        const auto paintsBefore = widget.paints;

        // A change inside the skin is a change of the skin: the widget follows.
        background->skin.bitmapPath.setValue (c.path);

        EXPECT_EQ (background->isOpaque(), c.opaque);
        EXPECT_EQ (widget.isOpaque(), c.opaque);
        // A repaint is expected in each case, also for the missing image, since the old one has to
        // disappear.
        EXPECT_TRUE (widget.pumpUntilPaintedMoreThan (paintsBefore));
    }
}

//==============================================================================
TEST_F (WidgetBackgroundTest, RefreshRateBackgroundsShareOneHueThatMovesAtEveryPaint)
{
    DebugRefreshRateWidgetBackground first, second;
    EXPECT_TRUE (first.isOpaque());

    // The hue is shared and may have been moved by earlier paints, so the test compares with the
    // value found here and not with a fixed start.
    float previous = DebugRefreshRateWidgetBackground::getSharedHue();

    // Taking turns shows that the hue is common: a paint of either background moves the value the
    // other one continues from.
    for (auto* background : { &first, &second, &first, &second })
    {
        const auto image = paintBackground (*background, 4, 4);
        const auto hue = DebugRefreshRateWidgetBackground::getSharedHue();

        EXPECT_NE (hue, previous);
        EXPECT_GT (hue, -1.0f);
        EXPECT_LE (hue, 0.0f);
        // The hue runs in (-1, 0], and subtracting its floor brings it into the range from 0 up to
        // 1: -0.25 becomes 0.75, and 0 stays 0.
        EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour::fromHSV (hue - std::floor (hue), 1.0f, 1.0f, 1.0f));
        EXPECT_EQ (image.getPixelAt (3, 3).getAlpha(), 255);
        previous = hue;
    }
}

} // namespace
} // namespace flox::test
