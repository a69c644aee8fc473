#include "Flox/Utilities/WidgetPickerKeyListener.h"

namespace flox
{

bool WidgetPickerKeyListener::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key != juce::KeyPress (juce::KeyPress::escapeKey))
        return false;

    // The callback may stop the picking, which deletes this listener: nothing of it is used after.
    callback.pickingCancelled();
    return true;
}

} // namespace flox
