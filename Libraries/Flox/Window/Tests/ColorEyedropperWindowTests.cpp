/*
 * Checks the eyedropper of a colour widget inside a real desktop window, since picking follows the
 * pointer on the screen and takes its events from the window's peer. The fixture binds two colour
 * widgets to the label and the tint of one record and opens a popup window around them. The tests
 * press the eyedropper of the second widget with the pointer over the first, feed mouse or key
 * events to the peer, then look at the tint and the recorded steps.
 */
#include "Flox/Layout/FixedLayout.h"
#include "Flox/Utilities/WidgetPickerOverlay.h"
#include "Flox/ValueWidget/Tests/ColorWidgetTestSupport.h"
#include "Flox/Window/PopupWindow.h"

#include <gtest/gtest.h>

namespace flox::test
{
namespace
{

/** A popup window at 200, 150 whose fixed layout holds a source colour widget (0, 0) and the
    picking colour widget (0, 50), both 200 x 40. */
class EyedropperWindowTest : public ColourWidgetTest
{
protected:
    EyedropperWindowTest()
    {
        record->label.setColour (juce::Colour (0xff3366cc));
        record->tint.setColour (juce::Colour (0xff102030));
        source = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->label, false);
        picker = make<ColorDefaultWidget> ("ColorDefaultWidget", &record->tint, false);

        auto* layout = dynamic_cast<FixedLayout*> (zek::findClass ("FixedLayout")->createObject());
        layout->widgets.append (source, true);
        layout->widgets.append (picker, true);
        source->setBounds (0, 0, 200, 40);
        picker->setBounds (0, 50, 200, 40);

        window = dynamic_cast<PopupWindow*> (zek::findClass ("PopupWindow")->createObject());
        // This reference keeps the window alive for the whole test; the destructor gives it back
        // after deinitialize.
        window->addReference();
        window->content.set (layout, true);
        window->setBounds (200, 150, 220, 100);
        window->initialize();
    }

    ~EyedropperWindowTest() override
    {
        // A failed ASSERT leaves the test body early, perhaps with picking still on, so it is
        // ended here while the window still exists.
        if (auto* button = picker->getEyedropperButton())
            button->currentlyPicking.setValue (false);

        window->deinitialize();
        window->releaseReference (true);
    }

    juce::DocumentWindow& juceWindow()      { return *window->getDocumentWindow(); }

    /** The pointer goes to position in widget; modifiers say which buttons are down. */
    void mouseTo (Widget& widget, juce::Point<int> position, juce::ModifierKeys modifiers = {})
    {
        // The peer wants window coordinates but the pointer is set in screen coordinates, so the
        // position is converted twice. The real pointer moves too, so that code asking the desktop
        // sees the same place as the event.
        const auto screen = widget.getComponent()->localPointToGlobal (position);
        juce::Desktop::setMousePosition (screen);
        juceWindow().getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                                  (screen - juceWindow().getScreenPosition()).toFloat(), modifiers,
                                                  juce::MouseInputSource::defaultPressure,
                                                  juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    ColorDefaultWidget* source = nullptr;
    ColorDefaultWidget* picker = nullptr;
    PopupWindow* window = nullptr;
};

TEST_F (EyedropperWindowTest, PickingFromAnotherColourWidgetSetsItsColourAsOneStep)
{
    auto* button = picker->getEyedropperButton();
    ASSERT_NE (button, nullptr);
    ASSERT_NE (window->getDocumentWindow(), nullptr);
    const auto before = record->tint.getColour();

    // The pointer has to be over the source before the press, because the highlighted component is
    // checked without any mouse event in between.
    juce::Desktop::setMousePosition (source->getComponent()->localPointToGlobal (juce::Point<int> (8, 30)));
    button->pressed();
    ASSERT_TRUE (button->currentlyPicking.isPicking());
    EXPECT_EQ (button->currentlyPicking.getHighlightedComponent(), source->getComponent()) << "another colour widget";

    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // JUCE tells press, drag and release apart by how the buttons change between events: down at x
    // = 8, dragged to 10, then let go by the event without modifiers.
    mouseTo (*source, { 8, 30 }, left);
    mouseTo (*source, { 10, 30 }, left);
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (0, 2, 200, 18)) << "the button covers the widget while dragging";
    // No step may be recorded while the button is down; the release makes the only one, so a
    // single undo brings the old tint back.
    EXPECT_TRUE (steps().isEmpty());

    mouseTo (*source, { 10, 30 });
    EXPECT_FALSE (button->currentlyPicking.isPicking()) << "a pick ends the picking";
    EXPECT_FALSE (button->currentlyPicking.getValue());
    EXPECT_EQ (record->tint.getColour(), juce::Colour (0xff3366cc));
    ASSERT_EQ (steps().size(), 1);
    // Back to the small button at the right edge: x = 200 - 20 = 180 and 18 wide, which ends at
    // 198 and leaves 2 pixels free.
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (200 - 20, 2, 18, 18));
    EXPECT_EQ (source->getComponent()->getNumChildComponents(), 1) << "its eyedropper only: the overlay is gone";

    service->history.undo();
    EXPECT_EQ (record->tint.getColour(), before);
}

TEST_F (EyedropperWindowTest, EscapeCancelsThePickingAndTheColourStays)
{
    auto* button = picker->getEyedropperButton();
    ASSERT_NE (button, nullptr);
    const auto before = record->tint.getColour();

    juce::Desktop::setMousePosition (source->getComponent()->localPointToGlobal (juce::Point<int> (8, 30)));
    button->pressed();
    ASSERT_TRUE (button->currentlyPicking.isPicking());

    // The key enters at the peer, as a typed one would, and not at the button.
    juceWindow().getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));

    EXPECT_FALSE (button->currentlyPicking.isPicking());
    EXPECT_EQ (record->tint.getColour(), before);
    EXPECT_TRUE (steps().isEmpty());
}

} // namespace
} // namespace flox::test
