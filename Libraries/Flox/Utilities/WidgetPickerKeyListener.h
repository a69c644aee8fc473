#pragma once

#include "Flox/Utilities/WidgetPickerCallback.h"

namespace flox
{

/** The widget picker's key listener on the window: Escape cancels the picking (and is consumed);
    other keys go on. */
class WidgetPickerKeyListener : public juce::KeyListener
{
public:
    explicit WidgetPickerKeyListener (WidgetPickerCallback& pickerCallback) : callback (pickerCallback) {}

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

private:
    WidgetPickerCallback& callback;
};

} // namespace flox
