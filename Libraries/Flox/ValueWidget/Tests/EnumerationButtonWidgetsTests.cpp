/*
 * Checks four ways of choosing an enumeration element with buttons: a row, a stack of exclusive
 * on/off buttons, a single button that steps through the elements, and a button that opens the
 * stack in a popup. They write the element's position straight to the target, so the tests expect
 * a changed value and an empty undo history. Changes also flow back: a new value or target updates
 * toggles, button count and icons. The popup test adds the stack's lifetime, which begins when the
 * button is initialized and ends when it is deinitialized.
 */
#include "Flox/ValueWidget/Tests/ChoiceWidgetTestSupport.h"
#include "Flox/Utilities/IconBasedButton.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/ValueWidget/BooleanDefaultWidget.h"
#include "Flox/ValueWidget/ButtonsRowEnumerationWidget.h"
#include "Flox/ValueWidget/EnumerationButtonPopupWidget.h"
#include "Flox/ValueWidget/EnumerationButtonStackWidget.h"
#include "Flox/ValueWidget/EnumerationRotaryButtonWidget.h"

namespace flox::test
{
namespace
{

using EnumerationButtonWidgetsTest = ChoiceWidgetTest;

// Left edges relative to the row, in element order, so that one comparison covers both centring
// and spacing.
std::vector<int> rowButtonXs (ButtonsRowEnumerationWidget& row)
{
    std::vector<int> xs;

    for (auto* button : row.getButtons())
        xs.push_back (button->getX());

    return xs;
}

// One flag per button in element order. All false means that the target's value is no position in
// the list.
std::vector<bool> rowToggles (ButtonsRowEnumerationWidget& row)
{
    std::vector<bool> on;

    for (auto* button : row.getButtons())
        on.push_back (button->getToggleState());

    return on;
}

TEST_F (EnumerationButtonWidgetsTest, TheRowCentresItsButtonsAndMeasuresThem)
{
    record->speed.setValue (0);
    auto* row = make<ButtonsRowEnumerationWidget> ("ButtonsRowEnumerationWidget", &record->speed, true, 200, 30);
    ASSERT_NE (row, nullptr);
    ASSERT_EQ (row->getButtons().size(), 4u);
    EXPECT_EQ (row->buttonsSize.getValue(), 20);

    // Each button takes its size plus 3 pixels, so four need 4 * 23 = 92. Half of the remaining
    // 108 is 54, and one more pixel puts the first button at 55, with the others 23 apart.
    EXPECT_EQ (rowButtonXs (*row), (std::vector<int> { 55, 78, 101, 124 }));

    for (auto* button : row->getButtons())
        EXPECT_EQ (button->getBounds().withX (0), juce::Rectangle<int> (0, 5, 20, 20));

    int width = 0, height = 0;
    row->computeDefaultSize (width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (92, 20));

    // At its default size the row fills it but for a pixel on each side, buttons 2 pixels lower.
    showWidget (*row, 92, 20);
    EXPECT_EQ (row->getButtons().front()->getBounds(), juce::Rectangle<int> (1, 1, 20, 18));
    EXPECT_EQ (row->getButtons().back()->getRight(), 90);

    // A new size lays the shown row out again at once.
    row->buttonsSize.setValue (10);
    // The row is still 92 wide. Four buttons now need 4 * 13 = 52, half of the remaining 40 is 20,
    // and the extra pixel gives 21.
    EXPECT_EQ (row->getButtons().front()->getBounds(), juce::Rectangle<int> (21, 5, 10, 10));

    // Without a target: no buttons, measured as five.
    auto* empty = make<ButtonsRowEnumerationWidget> ("ButtonsRowEnumerationWidget", nullptr, true, 200, 30);
    EXPECT_TRUE (empty->getButtons().empty());
    empty->computeDefaultSize (width, height);
    // Five places of 23 pixels make 115, so an empty row still gets a usable size.
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (115, 20));
}

TEST_F (EnumerationButtonWidgetsTest, ARowClickSetsThePositionWithoutUndo)
{
    record->speed.setValue (10);
    auto* row = make<ButtonsRowEnumerationWidget> ("ButtonsRowEnumerationWidget", &record->speed, true, 200, 30);
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (rowToggles (*row), (std::vector<bool> { false, false, false, false })) << "10 is no position";
    EXPECT_EQ (row->getButtons()[1]->getTooltip(), "Slow") << "the element caption";

    // triggerClick only posts the click as a message, so nothing has changed until the messages
    // are pumped.
    row->getButtons()[2]->triggerClick();
    pumpMessages (50);
    EXPECT_EQ (record->speed.getValue(), 2) << "the position, not the stored value";
    EXPECT_TRUE (steps().isEmpty());
    EXPECT_EQ (rowToggles (*row), (std::vector<bool> { false, false, true, false }));

    // A read-only target disables every button.
    auto* locked = make<ButtonsRowEnumerationWidget> ("ButtonsRowEnumerationWidget", &record->lockedShade, true, 200, 30);
    ASSERT_EQ (locked->getButtons().size(), 3u);

    for (auto* button : locked->getButtons())
        EXPECT_FALSE (button->isEnabled());
}

/** Notes the deletion of the object it watches. */
struct DeletionWatch : zek::View
{
    // Attaches without owning. The flag lives in the watch, so a test can ask about the object
    // after it is gone without touching it.
    explicit DeletionWatch (zek::Object& watched)   { attach (watched); }
    bool deleted = false;
    void objectDeleted (zek::Object&) override      { deleted = true; }
};

// Reads the stack's own Booleans, not the target, so it shows when the two differ. Every element
// has to be a zek::Boolean, as the cast result is used unchecked.
std::vector<bool> stackValues (EnumerationButtonStackWidget& stack)
{
    std::vector<bool> on;

    for (auto* element : stack.enumerationValues.getElements())
        on.push_back (dynamic_cast<zek::Boolean*> (element)->getValue());

    return on;
}

TEST_F (EnumerationButtonWidgetsTest, TheStackShowsTheValueAndItsButtonsAreExclusive)
{
    // Written before the stack is made, so that the icon can be found when the buttons get their
    // styles.
    writeStrip ("Enumeration/Shade-darkBlue.png", 1, 12, 12, false);
    record->shade.setValue (1);
    auto* stack = make<EnumerationButtonStackWidget> ("EnumerationButtonStackWidget", &record->shade, true, 40, 100);
    ASSERT_NE (stack, nullptr);

    EXPECT_EQ (record->shade.getValue(), 1) << "showing it writes nothing";
    EXPECT_EQ (stackValues (*stack), (std::vector<bool> { false, true, false }));
    ASSERT_EQ (stack->widget.getNumWidgets(), 3);
    EXPECT_FALSE (stack->widget.editable.getValue());

    auto* second = dynamic_cast<BooleanDefaultWidget*> (stack->widget.getWidget (1));
    ASSERT_NE (second, nullptr);
    // Button and Boolean share the same index, which is also the element's position. A click
    // switches the Boolean, and the stack turns the others off and writes that position to the
    // target.
    EXPECT_EQ (second->getTarget(), stack->enumerationValues.getElement (1));
    auto* style = dynamic_cast<ImageButtonStyle*> (second->style.get());
    ASSERT_NE (style, nullptr);
    EXPECT_EQ (style->overlay.getValue(), "Enumeration/Shade-darkBlue.png");
    EXPECT_EQ (style->customTooltip.getValue(), "Dark blue");

    // A button that is off: on, the others off, the value set, no undo step.
    auto* third = dynamic_cast<BooleanDefaultWidget*> (stack->widget.getWidget (2));
    leftClick (*third);
    EXPECT_EQ (stackValues (*stack), (std::vector<bool> { false, false, true }));
    EXPECT_EQ (record->shade.getValue(), 2);
    EXPECT_TRUE (steps().isEmpty());

    // The button that is on: every button off, the value kept.
    leftClick (*third);
    EXPECT_EQ (stackValues (*stack), (std::vector<bool> { false, false, false }));
    EXPECT_EQ (record->shade.getValue(), 2);

    // The target's own change shows.
    record->shade.setValue (0);
    EXPECT_EQ (stackValues (*stack), (std::vector<bool> { true, false, false }));

    // Another target: rebuilt for its class, by position; its changes show.
    record->speed.setValue (3);
    // Going from three elements to four replaces the Booleans and buttons, so pointers such as
    // second and third are not used from here on.
    stack->setTarget (&record->speed, true);
    EXPECT_EQ (stackValues (*stack), (std::vector<bool> { false, false, false, true }));
    EXPECT_EQ (stack->widget.getNumWidgets(), 4);
    EXPECT_EQ (record->speed.getValue(), 3);
    record->speed.setValue (1);
    EXPECT_EQ (stackValues (*stack), (std::vector<bool> { false, true, false, false }));
    EXPECT_EQ (record->shade.getValue(), 0) << "the former target is left alone";
}

TEST_F (EnumerationButtonWidgetsTest, TheRotaryButtonStepsByPositionAndShowsTheElementIcon)
{
    writeStrip ("Enumeration/Speed-fast.png", 1, 14, 14, false);
    writeStrip ("Class/Speed.png", 1, 10, 10, false);
    record->speed.setValue (2);

    auto* rotary = make<EnumerationRotaryButtonWidget> ("EnumerationRotaryButtonWidget", &record->speed, true, 30, 30);
    ASSERT_NE (rotary, nullptr);
    // Fetched once and read after every click below: a step changes the overlay of this same style
    // object.
    auto* style = dynamic_cast<ImageButtonStyle*> (rotary->style.get());
    ASSERT_NE (style, nullptr) << "an image style by default";
    EXPECT_EQ (style->overlay.getValue(), "Enumeration/Speed-fast.png");

    // The value and icon expected after one click. The rows build on each other, starting from the
    // 2 set above, so their order matters.
    struct Step { juce::int64 after; const char* icon; };
    const Step stepsOfClicks[] =
    {
        { 3, "Class/Speed.png" },       // no icon of its own: the class's
        { 0, "Class/Speed.png" },       // from the last element back to the first
        { 1, "Class/Speed.png" },
        { 2, "Enumeration/Speed-fast.png" },
    };

    for (auto& step : stepsOfClicks)
    {
        leftClick (*rotary);
        EXPECT_EQ (record->speed.getValue(), step.after);
        EXPECT_EQ (style->overlay.getValue(), juce::String (step.icon)) << step.after;
    }

    EXPECT_TRUE (steps().isEmpty()) << "set directly";

    // A stored value that is no position steps into the list too.
    record->speed.setValue (40);
    // The result fits adding one and wrapping at the four elements: 41 modulo 4 is 1.
    leftClick (*rotary);
    EXPECT_EQ (record->speed.getValue(), 1);

    // Without a target it ignores clicks; a read-only one is not editable.
    EXPECT_TRUE (zek::findClass ("EnumerationRotaryButtonWidget")->getBooleanAttribute ("handlesNullTarget", false));
    auto* empty = make<EnumerationRotaryButtonWidget> ("EnumerationRotaryButtonWidget", nullptr, true, 30, 30);
    leftClick (*empty);
    // Calls the handler directly as well, so that a missing target is met there even if mouse
    // handling already dropped the click.
    empty->clicked();
    auto* locked = make<EnumerationRotaryButtonWidget> ("EnumerationRotaryButtonWidget", &record->lockedShade, true, 30, 30);
    EXPECT_FALSE (locked->isEditable.getValue());
    leftClick (*locked);
    EXPECT_EQ (record->lockedShade.getValue(), 0);
}

TEST_F (EnumerationButtonWidgetsTest, ThePopupButtonShowsTheElementIconAndOpensTheStack)
{
    writeStrip ("Enumeration/Shade-darkBlue.png", 1, 12, 12, false);
    writeStrip ("Enumeration/Shade-pureWhite.png", 1, 12, 12, false);
    record->shade.setValue (1);

    // The window does not own its children, so the popup button is taken out again at the end of
    // the test.
    juce::Component window;
    window.setBounds (0, 0, 300, 300);
    // Made without being shown, so that the state before initialize() can be seen; the stack is
    // created by that call.
    auto* popup = make<EnumerationButtonPopupWidget> ("EnumerationButtonPopupWidget", &record->shade, false);
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (popup->buttons.get(), nullptr) << "no stack before it is shown";
    window.addAndMakeVisible (popup);
    // The qualified name picks the JUCE component's own setBounds, whatever else the widget's
    // classes declare under that name.
    popup->juce::Component::setBounds (150, 150, 30, 30);
    popup->initialize();

    auto* stack = popup->buttons.get();
    ASSERT_NE (stack, nullptr);
    EXPECT_EQ (stack->getTarget(), &record->shade);
    // The popup's content and the button's own reference are the same stack, so both have to let
    // go before it can be deleted.
    EXPECT_EQ (popup->widget.popupContent.get(), stack);
    auto* style = dynamic_cast<ImageButtonStyle*> (popup->widget.style.get());
    ASSERT_NE (style, nullptr);
    EXPECT_EQ (style->overlay.getValue(), "Enumeration/Shade-darkBlue.png");

    // Opened, the stack shows the value; its third button sets 2 without undo, and the icon follows.
    popup->widget.openPopup();
    EXPECT_TRUE (popup->widget.isPopupOpen());
    EXPECT_TRUE (stack->isInitialized());
    EXPECT_EQ (stackValues (*stack), (std::vector<bool> { false, true, false }));
    leftClick (*dynamic_cast<BooleanDefaultWidget*> (stack->widget.getWidget (2)));
    EXPECT_EQ (record->shade.getValue(), 2);
    EXPECT_TRUE (steps().isEmpty());
    EXPECT_EQ (style->overlay.getValue(), "Enumeration/Shade-pureWhite.png");
    popup->widget.closePopup();

    // Another target reaches the stack.
    popup->setTarget (&record->speed, true);
    // The stack object stays the same and only its target and elements change, so the pointer
    // taken earlier is still good.
    EXPECT_EQ (stack->getTarget(), &record->speed);
    EXPECT_EQ (stack->enumerationValues.getNumElements(), 4);

    // Hidden while its popup is open: the popup closes and the stack is released.
    popup->widget.openPopup();
    EXPECT_TRUE (popup->widget.isPopupOpen());
    // From deinitialize() on, the stack pointer must not be used; the watch reports the deletion
    // in its place.
    DeletionWatch stackGone (*stack);
    popup->deinitialize();
    EXPECT_FALSE (popup->widget.isPopupOpen());
    EXPECT_TRUE (stackGone.deleted);
    EXPECT_EQ (popup->buttons.get(), nullptr);
    EXPECT_EQ (popup->widget.popupContent.get(), nullptr);
    window.removeChildComponent (popup);
}

} // namespace
} // namespace flox::test
