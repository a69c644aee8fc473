#pragma once

#include "Flox/Utilities/FloxButton.h"

namespace flox
{

//==============================================================================
/**
    A drawable button showing a skin image (loadSkinImage). A missing image leaves the button without
    it. The icon size is accepted for the callers' sake and not used: the image fills the button.
*/
class IconBasedButton : public FloxButton<juce::DrawableButton>
{
public:
    /** Named after tooltip, the image on the button's background, that tooltip; the normal image is
        the skin image iconName when iconName is not empty. */
    IconBasedButton (const juce::String& tooltip, const juce::String& iconName, int iconSize);

    /** Named after iconName, the image fitted to the button, no tooltip; the normal and mouse-over
        images are the skin image iconName. */
    IconBasedButton (const juce::String& iconName, int iconSize);

    /** The normal and mouse-over images := the skin image iconName. */
    void setIcon (const juce::String& iconName, int iconSize);

    /** A drawable of the skin image at path, or null when there is no such image. */
    static std::unique_ptr<juce::Drawable> makeSkinDrawable (const juce::String& path);
};

} // namespace flox
