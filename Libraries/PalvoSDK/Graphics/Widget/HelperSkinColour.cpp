#include "PalvoSDK/Graphics/Widget/HelperSkinColour.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace palvo
{

juce::Colour getHelperSkinColour()
{
    // A program without JUCE's messaging has no user interface and no skin: the desktop is not made
    // for it. Any other has its desktop from the start.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        auto& lookAndFeel = juce::Desktop::getInstance().getDefaultLookAndFeel();

        // findColour asserts on an identifier that was never set: ask first.
        if (lookAndFeel.isColourSpecified (helperSkinColourId))
            return lookAndFeel.findColour (helperSkinColourId);
    }

    return juce::Colours::white;
}

} // namespace palvo
