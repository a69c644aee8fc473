#pragma once

#include "Flox/Utilities/IconBasedButton.h"

namespace flox
{

//==============================================================================
/**
    An icon button that a click toggles: the skin image offIconName shows in its four off states,
    onIconName in its four on states.
*/
class DrawableToggleButton : public IconBasedButton
{
public:
    DrawableToggleButton (const juce::String& tooltip, const juce::String& offIconName, const juce::String& onIconName,
                          int iconSize);
};

} // namespace flox
