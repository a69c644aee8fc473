#include "Flox/Utilities/SkinMouseCursor.h"

#include "Flox/Utilities/SkinFiles.h"

namespace flox
{

juce::MouseCursor loadMouseCursor (const juce::String& name, int hotSpotX, int hotSpotY)
{
    const auto image = loadSkinImage ("MouseCursor/" + name);

    if (! image.isValid())
        return juce::MouseCursor::NormalCursor;

    // An X cursor needs its hot spot inside its picture.
    return { image, juce::jlimit (0, image.getWidth() - 1, hotSpotX), juce::jlimit (0, image.getHeight() - 1, hotSpotY) };
}

} // namespace flox
