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
