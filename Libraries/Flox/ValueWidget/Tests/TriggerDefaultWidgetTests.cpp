#include "Flox/ValueWidget/Tests/MenuAndCommandTestSupport.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/ValueWidget/TriggerDefaultWidget.h"

namespace flox::test
{
namespace
{

using TriggerDefaultWidgetTest = MenuAndCommandTest;

TEST_F (TriggerDefaultWidgetTest, AClickFiresTheTriggerOnlyWhileItIsEditable)
{
    auto* widget = makeWidget<TriggerDefaultWidget> ("TriggerDefaultWidget", false);
    widget->setTarget (&record->fire, true);
    showWidget (*widget);

    leftClick (*widget);
    EXPECT_EQ (record->fire.getCount(), 1);

    widget->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (record->fire.getCount(), 2);

    // A locked trigger: the button is dimmed and does not fire.
    record->lock.setValue (true);
    EXPECT_FALSE (widget->isEditable.getValue());
    leftClick (*widget);
    EXPECT_EQ (record->fire.getCount(), 2);
    // The Return key reaches the click even on a button that is not editable: still no firing.
    widget->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (record->fire.getCount(), 2);

    record->lock.setValue (false);
    EXPECT_TRUE (widget->isEditable.getValue());

    // Without a trigger: nothing happens.
    EXPECT_TRUE (zek::findClass ("TriggerDefaultWidget")->getBooleanAttribute ("handlesNullTarget", false));
    auto* empty = makeWidget<TriggerDefaultWidget> ("TriggerDefaultWidget");
    leftClick (*empty);
    EXPECT_EQ (record->fire.getCount(), 2);
}

TEST_F (TriggerDefaultWidgetTest, AnEmptyIconBecomesTheTriggersClassIconAndAGivenOneStays)
{
    writeStrip ("Class/Trigger.png", 1, 10, 10, false);

    struct Case { const char* given; const char* shown; };
    const Case cases[] =
    {
        { "",                    "Class/Trigger.png" },
        { "close_tab-3.png",     "close_tab-3.png" },
    };

    for (auto& c : cases)
    {
        auto* widget = new TriggerDefaultWidget (&record->fire);
        widget->addReference();
        widgets.push_back (widget);
        EXPECT_EQ (widget->getTarget(), &record->fire);

        auto* style = dynamic_cast<ImageButtonStyle*> (widget->style.get());
        ASSERT_NE (style, nullptr);
        style->overlay.setValue (c.given);
        showWidget (*widget);
        EXPECT_EQ (style->overlay.getValue(), juce::String (c.shown)) << c.given;
    }
}

/** A trigger button on trigger whose icon is "icon-3.png" (normal, hovered, pressed), held by widgets. */
TriggerDefaultWidget* makeIconButton (std::vector<zek::Object*>& widgets, zek::Trigger& trigger)
{
    auto* widget = new TriggerDefaultWidget (&trigger);
    widget->addReference();
    widgets.push_back (widget);
    dynamic_cast<ImageButtonStyle*> (widget->style.get())->overlay.setValue ("icon-3.png");
    return widget;
}

TEST_F (TriggerDefaultWidgetTest, AFiringFromElsewhereLightsTheButtonForAWhileButItsOwnClickDoesNot)
{
    writeStrip ("icon-3.png", 3, 12, 12, false);
    auto* button = makeIconButton (widgets, record->fire);
    auto* other = makeIconButton (widgets, record->fire);
    showWidget (*button, 12, 12);
    showWidget (*other, 12, 12);

    const auto centre = [] (TriggerDefaultWidget& w) { return paintOnCanvas (w).getPixelAt (6, 6); };

    // Pointing a button at its trigger and showing it is no firing.
    EXPECT_FALSE (button->isFlashing());
    EXPECT_EQ (centre (*button), frameColour (0));

    // Fired from elsewhere (a script): lit, drawn pressed, for the period of its timer. (The
    // toolkit's timer thread may call a new timer well before its period when it was asleep or
    // busy: the period is checked, not the time it took.)
    record->fire.trig();
    EXPECT_TRUE (button->isFlashing());
    EXPECT_EQ (button->getFlashPeriod(), 200);
    EXPECT_EQ (centre (*button), frameColour (2));

    // (Both buttons on the trigger lit; each timer ends on its own.)
    ASSERT_TRUE (pumpUntil ([&] { return ! button->isFlashing() && ! other->isFlashing(); }));
    EXPECT_EQ (button->getFlashPeriod(), 0);
    EXPECT_EQ (centre (*button), frameColour (0));

    // Clicked: the clicked button fires without lighting up; the other button on the same trigger lights.
    leftClick (*other);
    EXPECT_EQ (record->fire.getCount(), 2);
    EXPECT_FALSE (other->isFlashing());
    EXPECT_TRUE (button->isFlashing());
    ASSERT_TRUE (pumpUntil ([&] { return ! button->isFlashing(); }));

    // The Return key on the button itself: fired, not lit.
    button->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (record->fire.getCount(), 3);
    EXPECT_FALSE (button->isFlashing());
    EXPECT_TRUE (other->isFlashing());

    // Repointed at another trigger: no firing, nothing lit.
    ASSERT_TRUE (pumpUntil ([&] { return ! other->isFlashing(); }));
    zek::Trigger another;
    other->setTarget (&another, true);
    EXPECT_FALSE (other->isFlashing());
    other->setTarget (&record->fire, true);
    EXPECT_FALSE (other->isFlashing());
}

TEST_F (TriggerDefaultWidgetTest, ALockedTriggerPaintsDisabledAndNeitherHoveredNorPressed)
{
    // Greys apart, so that a dimmed frame (drawn grey) still says which frame it is.
    const juce::Colour greys[] = { juce::Colour::greyLevel (0.25f), juce::Colour::greyLevel (0.5f), juce::Colour::greyLevel (0.9f) };
    juce::Image strip (juce::Image::ARGB, 36, 12, true);

    for (int i = 0; i < 3; ++i)
        strip.clear ({ i * 12, 0, 12, 12 }, greys[i]);

    writeImage ("icon-3.png", strip);
    auto* button = makeIconButton (widgets, record->fire);
    showWidget (*button, 12, 12);

    struct Case { bool locked; bool over; bool down; int frame; bool dimmed; };
    const Case cases[] =
    {
        { false, false, false, 0, false },
        { false, true,  false, 1, false },
        { false, false, true,  2, false },
        { true,  true,  false, 0, true  },
        { true,  false, true,  0, true  },
    };

    for (auto& c : cases)
    {
        record->lock.setValue (c.locked);
        button->mouseOver.setValue (c.over);
        button->down.setValue (c.down);

        const auto pixel = paintOnCanvas (*button).getPixelAt (6, 6);
        const auto full = greys[c.frame];
        const auto expected = c.dimmed ? canvasColour.interpolatedWith (full, 0.4f) : full;
        EXPECT_TRUE (closeColours (pixel, expected))
            << "locked " << c.locked << " over " << c.over << " down " << c.down << ": " << pixel.toDisplayString (true);
    }

    // Locked, a firing from elsewhere still lights it (drawn pressed, dimmed).
    record->lock.setValue (true);
    button->mouseOver.setValue (false);
    button->down.setValue (false);
    record->fire.trig();
    EXPECT_TRUE (closeColours (paintOnCanvas (*button).getPixelAt (6, 6), canvasColour.interpolatedWith (greys[2], 0.4f)));
}

TEST_F (TriggerDefaultWidgetTest, EarlierModulesMakeTheTriggerButtonThroughTheLibrarysMaker)
{
    ASSERT_NE (triggerWidgetMaker.get(), nullptr) << "installed with the library \"Flox\"";

    auto* made = triggerWidgetMaker.callOr (nullptr, &record->fire, record);
    ASSERT_NE (made, nullptr);
    made->addReference();
    widgets.push_back (made);

    EXPECT_NE (dynamic_cast<TriggerDefaultWidget*> (made), nullptr);
    EXPECT_EQ (made->getClass(), TriggerDefaultWidgetClass::getInstance());
    EXPECT_EQ (made->getTarget(), &record->fire);
    EXPECT_EQ (made->getParent(), record);

    // Shown, it fires its trigger.
    showWidget (*made);
    leftClick (*made);
    EXPECT_EQ (record->fire.getCount(), 1);
}

} // namespace
} // namespace flox::test
