/*
 * Checks how a skin strip is played: how fps becomes a timer interval, how ticks wrap around the
 * frames and repaint the nearest widget up the parent chain, and what drawing leaves on the
 * canvas. The tests that need ticks pump the message loop, because timer callbacks arrive there.
 */
#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Utilities/AnimatedSkinBitmap.h"
#include "Flox/Utilities/Tests/SkinFolderTest.h"
#include "Zek/Atomic/StringObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox::test
{
namespace
{

using AnimatedSkinBitmapTest = SkinFolderTest;

TEST_F (AnimatedSkinBitmapTest, TheTimerRunsAtFpsAndRestartsWhenFpsChanges)
{
    AnimatedSkinBitmap bitmap ("spin-3.png", 50);
    EXPECT_TRUE (bitmap.isPlaying());
    // 1000 / 50 gives 20 ms.
    EXPECT_EQ (bitmap.getTickInterval(), 20);

    struct Case { int fps; bool playing; int interval; };

    const Case cases[] = {
        { 25,   true,  40 },    // 1000 / fps
        { 0,    false,  0 },    // stands still
        { 7,    true,  142 },   // whole milliseconds
        { 3000, true,   1 },    // never faster than a tick a millisecond
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fps);
        bitmap.fps.setValue (c.fps);
        // 1000 / 7 is 142.86, cut to 142; 1000 / 3000 would be 0, so the interval is raised to 1.
        EXPECT_EQ (bitmap.isPlaying(), c.playing);

        // A stopped bitmap has its interval left unchecked, so the 0 in the second row is a
        // filler.
        if (c.playing)
            EXPECT_EQ (bitmap.getTickInterval(), c.interval);
    }

    AnimatedSkinBitmap still ({}, 0);
    EXPECT_FALSE (still.isPlaying());
}

TEST_F (AnimatedSkinBitmapTest, TicksWrapAroundTheFramesAndRepaintTheNearestWidget)
{
    struct CountingWidget : LegacyWidget
    {
        void paint (juce::Graphics& g) override   { ++paints; LegacyWidget::paint (g); }
        int paints = 0;
    };

    writeStrip ("spin-3.png", 3, 4, 4, false);

    // The bitmap sits deep below its widget, under a chain of holders.
    CountingWidget widget;
    // Nine plain objects between bitmap and widget: the search for a widget has to climb past
    // parents that are not widgets.
    std::vector<std::unique_ptr<zek::StringObject>> holders;
    zek::Object* parent = &widget;

    for (int i = 0; i < 9; ++i)
    {
        holders.push_back (std::make_unique<zek::StringObject>());
        holders.back()->setParent (parent);
        parent = holders.back().get();
    }

    widget.setBounds (0, 0, 30, 30);
    // The component needs a window and must be visible, or no paint calls would arrive to count.
    widget.addToDesktop (0);
    widget.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return widget.paints > 0; }));
    const auto paintsBefore = widget.paints;

    AnimatedSkinBitmap bitmap ("spin-3.png", 100);
    bitmap.ensureLoaded();
    bitmap.setParent (parent);

    bool sawLast = false, wrapped = false, outOfRange = false;
    pumpUntil ([&]
    {
        const auto frame = bitmap.getCurrentFrame();
        outOfRange = outOfRange || frame < 0 || frame > 2;
        // sawLast is updated after this line, so it speaks of earlier polls: frames 2 then 0 set
        // wrapped on the second poll. Testing frame < 2 rather than 0 allows for a poll that
        // misses frame 0.
        wrapped = wrapped || (sawLast && frame < 2);
        sawLast = sawLast || frame == 2;
        return wrapped && widget.paints > paintsBefore + 2;
    });

    EXPECT_TRUE (sawLast);
    EXPECT_TRUE (wrapped);
    EXPECT_FALSE (outOfRange);
    EXPECT_GT (widget.paints, paintsBefore + 2);

    // Without a widget above it, ticking still advances and repaints nothing.
    bitmap.setParent (nullptr);
    const auto frame = bitmap.getCurrentFrame();
    EXPECT_TRUE (pumpUntil ([&] { return bitmap.getCurrentFrame() != frame; }));

    // The links are cut from the innermost holder outwards before the widget and the holders are
    // destroyed.
    for (auto it = holders.rbegin(); it != holders.rend(); ++it)
        (*it)->setParent (nullptr);

    widget.removeFromDesktop();
}

TEST_F (AnimatedSkinBitmapTest, DrawShowsTheCurrentFrameAlone)
{
    writeStrip ("spin-3.png", 3, 4, 4, false);
    AnimatedSkinBitmap bitmap ("spin-3.png", 100);

    for (int expected = 0; expected < 2; ++expected)
    {
        SCOPED_TRACE (expected);

        // Frame 0 is drawn before the message loop has run. For frame 1 the test waits, then sets
        // fps to 0 so that no tick moves the bitmap on before it is drawn.
        if (expected > 0)
        {
            ASSERT_TRUE (pumpUntil ([&] { return bitmap.getCurrentFrame() == expected; }));
            bitmap.fps.setValue (0);
        }

        auto canvas = makeCanvas (32, 16);
        {
            juce::Graphics g (canvas);
            bitmap.draw (g, 2, 3);
        }

        EXPECT_EQ (canvas.getPixelAt (2, 3), frameColour (expected));
        // A 4 x 4 frame drawn at (2, 3) ends at (5, 6), so the two checks take opposite corners.
        EXPECT_EQ (canvas.getPixelAt (5, 6), frameColour (expected));
        EXPECT_TRUE (untouchedOutside (canvas, { 2, 3, 4, 4 }));
    }

    // A missing image draws nothing at all, not even a placeholder.
    AnimatedSkinBitmap missing ("missing-3.png", 0);
    auto canvas = makeCanvas (32, 16);
    {
        juce::Graphics g (canvas);
        missing.draw (g, 0, 0);
    }
    // The empty rectangle exempts nothing: the whole canvas must be untouched.
    EXPECT_TRUE (untouchedOutside (canvas, {}));
}

} // namespace
} // namespace flox::test
