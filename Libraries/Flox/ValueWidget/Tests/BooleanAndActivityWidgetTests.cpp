/*
 * Checks a check box button that edits a boolean and an indicator that lights for a while when its
 * target changes. Tests build a widget with the fixture's make on a field of the shared record,
 * act on it by click, key or setValue, then read back the field, the undo steps, the tick period
 * or snapshot pixels. With false as its third argument, make leaves the widget unshown, so a test
 * can alter it before calling showWidget. The lit period runs on real timers, so those tests pump
 * the message loop and compare measured times.
 */
#include "Flox/ValueWidget/Tests/ChoiceWidgetTestSupport.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/SkinBitmap.h"
#include "Flox/Utilities/TextButtonStyle.h"
#include "Flox/ValueWidget/ActivityWidget.h"
#include "Flox/ValueWidget/BooleanDefaultWidget.h"

namespace flox::test
{
namespace
{

using BooleanDefaultWidgetTest = ChoiceWidgetTest;

// The flag starts out false, so the three toggles run true, false, true. The step names follow the
// new value, which is why the first is "Enable Flag" and the second "Disable Flag".
TEST_F (BooleanDefaultWidgetTest, ClicksAndReturnToggleTheValueOneNamedUndoStepEach)
{
    auto* widget = make<BooleanDefaultWidget> ("BooleanDefaultWidget", &record->flag, true, 22, 22);
    ASSERT_NE (widget, nullptr);
    EXPECT_TRUE (widget->isEditable.getValue());

    leftClick (*widget);
    EXPECT_TRUE (record->flag.getValue());
    leftClick (*widget);
    EXPECT_FALSE (record->flag.getValue());
    EXPECT_EQ (steps().joinIntoString ("|"), "Enable Flag|Disable Flag");

    // The key toggles the flag although keyPressed returns false, so the result can't be used to
    // tell whether the widget acted; the flag and the step count are checked instead.
    EXPECT_FALSE (widget->keyPressed (juce::KeyPress (juce::KeyPress::returnKey))) << "Return goes on to the parent";
    EXPECT_TRUE (record->flag.getValue());
    EXPECT_EQ (steps().size(), 3);

    // One undo takes back just the toggle made by Return: true goes back to false, the value the
    // second click had left.
    service->history.undo();
    EXPECT_FALSE (record->flag.getValue());
}

TEST_F (BooleanDefaultWidgetTest, ReadOnlyOrMissingTargetsChangeNothingAndShowDimmedOrOff)
{
    // A clear background, and a check box dark when off and light when on (dimmed frames lose
    // their colour, not their brightness).
    writeImage ("Backgrounds/boolean-3.png", juce::Image (juce::Image::ARGB, 48, 16, true));
    juce::Image box (juce::Image::ARGB, 32, 16, true);
    box.clear ({ 0, 0, 16, 16 }, juce::Colour (0xff404040));
    box.clear ({ 16, 0, 16, 16 }, juce::Colour (0xffe0e0e0));
    writeImage ("checkbox2.png", box);
    // Set before the widget is made and to true, so that a toggle slipping through would show as
    // false, and so that the locked box has a different frame to draw than the empty one.
    record->lockedFlag.setValue (true);

    auto* locked = make<BooleanDefaultWidget> ("BooleanDefaultWidget", &record->lockedFlag, true, 16, 16);
    auto* empty = make<BooleanDefaultWidget> ("BooleanDefaultWidget", nullptr, true, 16, 16);
    ASSERT_TRUE (locked != nullptr && empty != nullptr);
    // The second argument is the answer for a class without the attribute, so this passes only if
    // the class declares it as true.
    EXPECT_TRUE (zek::findClass ("BooleanDefaultWidget")->getBooleanAttribute ("handlesNullTarget", false));

    for (auto* widget : { locked, empty })
    {
        EXPECT_FALSE (widget->isEditable.getValue());
        leftClick (*widget);
        widget->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    EXPECT_TRUE (record->lockedFlag.getValue());
    EXPECT_TRUE (steps().isEmpty());

    // The locked box shows its value (on, the light frame) dimmed; the empty one shows off.
    const auto on = snapshot (*locked).getPixelAt (8, 8);
    const auto off = snapshot (*empty).getPixelAt (8, 8);
    EXPECT_FLOAT_EQ (locked->getAlpha(), 0.4f);
    EXPECT_FLOAT_EQ (empty->getAlpha(), 0.4f);
    // The light frame gives 0.4 * 224 = 89.6 and the dark one 0.4 * 64 = 25.6. With a tolerance of
    // 3 the two can't be taken for each other, so the checks tell the frame as well as the
    // dimming.
    EXPECT_NEAR (on.getRed(), 0.4 * 0xe0, 3.0) << "the light frame at 0.4 (the component's own alpha aside)";
    EXPECT_NEAR (off.getRed(), 0.4 * 0x40, 3.0);
}

TEST_F (BooleanDefaultWidgetTest, TheCheckBoxShowsTheFrameOfTheValue)
{
    writeStrip ("Backgrounds/boolean-3.png", 3, 16, 16, false);
    writeStrip ("checkbox2.png", 2, 16, 16, false);

    auto* widget = make<BooleanDefaultWidget> ("BooleanDefaultWidget", &record->flag, true, 16, 16);
    ASSERT_NE (widget, nullptr);

    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (16, 16)) << "the check box frame's size";

    // Going back to false at the end checks both directions of the change, not just the first
    // switch to the second frame.
    for (bool value : { false, true, false })
    {
        record->flag.setValue (value);
        const auto image = snapshot (*widget);
        EXPECT_EQ (image.getPixelAt (8, 8), frameColour (value ? 1 : 0)) << value;
        EXPECT_FLOAT_EQ (widget->getAlpha(), 1.0f);
    }
}

TEST_F (BooleanDefaultWidgetTest, AnEmptyIconBecomesTheCheckBoxAndAnyOtherStays)
{
    // For the text style both overlays are null. They are read only where the cast to
    // ImageButtonStyle succeeds, so the null pointers reach neither setValue nor the comparison.
    struct Case { const char* styleClass; const char* overlayBefore; const char* overlayShown; };
    const Case cases[] =
    {
        { "ImageButtonStyle", "",          "checkbox2.png" },
        { "ImageButtonStyle", "radio.png", "radio.png" },
        { "TextButtonStyle",  nullptr,     nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.styleClass);
        // Left unshown, because the style has to be swapped and its overlay set before the
        // widget's content is built.
        auto* widget = make<BooleanDefaultWidget> ("BooleanDefaultWidget", &record->flag, false);
        ASSERT_NE (widget, nullptr);

        auto* made = dynamic_cast<ImageButtonStyle*> (widget->style.get());
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->background.getValue(), "Backgrounds/boolean-3.png");

        // The loop goes on using this pointer after handing the object to widget->style, so the
        // style must stay in place there until the end of the pass.
        auto* style = dynamic_cast<ButtonStyle*> (zek::findClass (c.styleClass)->createObject());
        widget->style.set (style, true);

        if (auto* image = dynamic_cast<ImageButtonStyle*> (style))
            image->overlay.setValue (c.overlayBefore);

        // Showing is the step under test: by now the overlay is either empty, and gets filled in,
        // or names an image, and must be left alone.
        showWidget (*widget, 22, 22);

        if (auto* image = dynamic_cast<ImageButtonStyle*> (style))
            EXPECT_EQ (image->overlay.getValue(), juce::String (c.overlayShown));
        else
            EXPECT_TRUE (widget->caption.getValue().isEmpty()) << "a text style is given no content";
    }
}

TEST_F (BooleanDefaultWidgetTest, TheLookAndFeelChoosesItForBooleans)
{
    auto* widget = createDefaultValueWidget (&record->flag, nullptr);
    ASSERT_NE (widget, nullptr);
    // This widget comes from createDefaultValueWidget and not from make, so the test takes a
    // reference itself and adds the widget to the fixture's list.
    widget->addReference();
    widgets.push_back (widget);
    EXPECT_EQ (widget->getClass(), BooleanDefaultWidgetClass::getInstance());
    EXPECT_EQ (widget->getTarget(), &record->flag);
}

//==============================================================================
using CommittedChoiceImagesTest = ChoiceWidgetTest;

TEST_F (CommittedChoiceImagesTest, TheCommittedSkinHoldsTheCheckBoxAndActivityImages)
{
    // Switches from images written by a test to the real ones in the resources folder. It must
    // come before the first SkinBitmap is made from a path.
    setStandardSkinsFolder (juce::File (FLOX_TEST_RESOURCES_FOLDER).getChildFile ("Skins/standard"));

    struct Case { const char* path; int frames; };

    for (auto c : { Case { "checkbox2.png", 2 }, Case { "activitybutton2.png", 2 }, Case { "Backgrounds/boolean-3.png", 3 } })
    {
        SCOPED_TRACE (c.path);
        SkinBitmap bitmap (c.path);
        ASSERT_TRUE (bitmap.getImage().isValid());
        ASSERT_EQ (bitmap.getNumFrames(), c.frames);

        // Each state looks different.
        const auto frame = [&bitmap] (int i)
        {
            // Frames lie side by side in one row, so frame i starts at i times the frame width: at
            // a width of 16, frame 2 covers columns 32 to 47.
            return bitmap.getImage().getClippedImage ({ i * bitmap.getFrameWidth(), 0, bitmap.getFrameWidth(), bitmap.getFrameHeight() });
        };

        // Starting b at a + 1 compares each pair once: for three frames these are 0 and 1, 0 and
        // 2, 1 and 2.
        for (int a = 0; a < c.frames; ++a)
            for (int b = a + 1; b < c.frames; ++b)
            {
                // One differing pixel is enough; both loop conditions test the flag, so the scan
                // ends there and a later equal pixel can't reset it.
                bool differ = false;
                const auto first = frame (a), second = frame (b);

                for (int y = 0; y < first.getHeight() && ! differ; ++y)
                    for (int x = 0; x < first.getWidth() && ! differ; ++x)
                        differ = first.getPixelAt (x, y) != second.getPixelAt (x, y);

                EXPECT_TRUE (differ) << a << " " << b;
            }
    }

    // The check box's tick fits its box.
    SkinBitmap tick ("checkbox2.png"), box ("Backgrounds/boolean-3.png");
    EXPECT_EQ (tick.getFrameWidth(), box.getFrameWidth());
    EXPECT_EQ (tick.getFrameHeight(), box.getFrameHeight());
}

//==============================================================================
using ActivityWidgetTest = ChoiceWidgetTest;

/** Pumps the message loop until the indicator is dark, for at most limit seconds; the seconds it
    took. */
double secondsUntilDark (ActivityWidget& widget, double limit)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();

    // Dispatches in slices of 5 ms so that the widget's timer can fire between the checks. If the
    // limit runs out first, the result is about the limit, so callers must compare it with
    // something smaller, as 2.0 against a limit of 5.0.
    while (widget.isLit() && juce::Time::getMillisecondCounterHiRes() - start < limit * 1000.0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
}

TEST_F (ActivityWidgetTest, AChangeLightsItForTheQuietTimeAndNoLonger)
{
    auto* widget = make<ActivityWidget> ("ActivityWidget", &record->counter);
    ASSERT_NE (widget, nullptr);
    EXPECT_DOUBLE_EQ (widget->remainingTime.getValue(), 0.1);
    EXPECT_FALSE (widget->isLit());

    // Taken before the change, so the measured span can't come out shorter than the time the
    // widget was really lit.
    const auto changedAt = juce::Time::getMillisecondCounterHiRes();
    record->counter.setValue (1);
    EXPECT_TRUE (widget->isLit());

    const auto lit = secondsUntilDark (*widget, 5.0);
    EXPECT_FALSE (widget->isLit());
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - changedAt, 100.0) << "never dark before the quiet time";
    EXPECT_LT (lit, 2.0) << "dark again at one of the next ticks";

    // Changes that keep coming keep it lit; each gap is measured, as the machine may be slow.
    widget->remainingTime.setValue (0.5);
    record->counter.setValue (2);
    auto last = juce::Time::getMillisecondCounterHiRes();

    for (int i = 0; i < 8; ++i)
    {
        pumpMessages (50);
        const auto now = juce::Time::getMillisecondCounterHiRes();

        // The quiet time is 500 ms here. A gap of 450 ms or more is too close to it to demand a
        // lit widget, so such a pass checks nothing.
        if (now - last < 450.0)
            EXPECT_TRUE (widget->isLit()) << "after " << (now - last) << " ms";

        // Gives 3 to 10 over the eight passes, a new value each time, so that every call is a real
        // change that restarts the quiet time.
        record->counter.setValue (3 + i);
        last = now;
    }

    EXPECT_TRUE (widget->isLit());
    EXPECT_LT (secondsUntilDark (*widget, 5.0), 4.0);
}

TEST_F (ActivityWidgetTest, ALongerQuietTimeSetWhileLitStretchesTheCurrentPeriod)
{
    auto* widget = make<ActivityWidget> ("ActivityWidget", &record->counter);
    ASSERT_NE (widget, nullptr);

    EXPECT_EQ (widget->getTickPeriod(), 0) << "no timer while dark";
    record->counter.setValue (1);
    ASSERT_TRUE (widget->isLit());
    // The period is remainingTime in milliseconds: 0.1 gives 100, and 2.0 below gives 2000.
    EXPECT_EQ (widget->getTickPeriod(), 100);
    widget->remainingTime.setValue (2.0);
    EXPECT_EQ (widget->getTickPeriod(), 2000) << "the running timer takes the new period at once";

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Four times the original 100 ms, so a widget still timed by the old period would have gone
    // dark by now.
    pumpMessages (400);
    EXPECT_TRUE (widget->isLit()) << "still within two seconds of the change";

    widget->remainingTime.setValue (0.05);
    EXPECT_LT (secondsUntilDark (*widget, 5.0), 2.0);
    EXPECT_EQ (widget->getTickPeriod(), 0) << "stopped once dark";
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 50.0);
}

TEST_F (ActivityWidgetTest, ItShowsTheLitFrameAndIgnoresChangesBeforeItIsShown)
{
    writeStrip ("activitybutton2.png", 2, 12, 10, false);

    auto* widget = make<ActivityWidget> ("ActivityWidget", &record->counter, false);
    ASSERT_NE (widget, nullptr);
    record->counter.setValue (5);
    EXPECT_FALSE (widget->isLit()) << "not initialized";

    showWidget (*widget, 12, 10);
    EXPECT_FALSE (widget->isLit()) << "dark at every initialization";

    int width = 0, height = 0;
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (12, 10));

    EXPECT_EQ (snapshot (*widget).getPixelAt (6, 5), frameColour (0));
    // No messages are pumped between the change and the snapshot, so the timer has no chance to
    // darken the widget first.
    record->counter.setValue (6);
    EXPECT_EQ (snapshot (*widget).getPixelAt (6, 5), frameColour (1));

    // Shown again: dark, whatever it was.
    widget->deinitialize();
    // The widget was still lit from the value 6 when it was deinitialized, so this shows that the
    // lit state doesn't outlive the content.
    showWidget (*widget, 12, 10);
    EXPECT_FALSE (widget->isLit());

    // Without its image: 100 x 100.
    widget->skin.bitmapPath.setValue ("missing2.png");
    // Both variables still hold 12 and 10 from the earlier call, so the fallback size has to be
    // written, not left alone.
    widget->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (100, 100));
}

} // namespace
} // namespace flox::test
