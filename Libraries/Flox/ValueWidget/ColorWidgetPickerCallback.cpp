/*
 * Passes each step of a colour pick on to the ColorDefaultWidget it refers to and adds only the
 * cursor. It declares no state beyond that reference, so the owner must outlive it.
 */
#include "Flox/ValueWidget/ColorWidgetPickerCallback.h"

#include "Flox/Utilities/SkinMouseCursor.h"
#include "Flox/ValueWidget/ColorDefaultWidget.h"

namespace flox
{

bool ColorWidgetPickerCallback::canStartPicking()
{
    return owner.canStartPicking();
}

Widget* ColorWidgetPickerCallback::getPickedWidget (Widget* widgetUnderMouse)
{
    return owner.getPickableWidget (widgetUnderMouse);
}

juce::MouseCursor ColorWidgetPickerCallback::getMouseCursor()
{
    return loadMouseCursor ("ColorPicker.png", 1, 17);
}

void ColorWidgetPickerCallback::pickingStarted()
{
    owner.pickingStarted();
}

void ColorWidgetPickerCallback::pickingCancelled()
{
    owner.stopPicking();
}

// The widget argument is dropped here and in widgetPicked: the owner gets only the mouse event.
void ColorWidgetPickerCallback::mouseDragged (Widget*, const juce::MouseEvent& event)
{
    owner.pickingDragged (event);
}

void ColorWidgetPickerCallback::widgetPicked (Widget*, const juce::MouseEvent& event)
{
    owner.colourPicked (event);
}

void ColorWidgetPickerCallback::pickingEnded()
{
    owner.pickingEnded();
}

} // namespace flox
