#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

/** A mouse cursor drawn by the skin: the image of "MouseCursor/<name>" (see SkinFiles.h) with its hot
    spot at (hotSpotX, hotSpotY), moved inside the image when it lies outside. JUCE's normal cursor
    when the image is missing or cannot be decoded. Message thread. */
juce::MouseCursor loadMouseCursor (const juce::String& name, int hotSpotX, int hotSpotY);

} // namespace flox
