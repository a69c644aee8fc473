/*
 * Builds a toggle button from two skin icons, repeating each across its four states.
 */
#include "Flox/Utilities/DrawableToggleButton.h"

namespace flox
{

DrawableToggleButton::DrawableToggleButton (const juce::String& tooltip, const juce::String& offIconName,
                                            const juce::String& onIconName, int /*iconSize*/)
    : IconBasedButton (tooltip, {}, 14)
{
    setClickingTogglesState (true);

    auto off = makeSkinDrawable (offIconName);
    auto on = makeSkinDrawable (onIconName);

    // One icon found is enough to set the images, the other side being null; with neither, the
    // call is skipped.
    if (off != nullptr || on != nullptr)
        setImages (off.get(), off.get(), off.get(), off.get(), on.get(), on.get(), on.get(), on.get());
}

} // namespace flox
