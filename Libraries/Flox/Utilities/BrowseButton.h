#pragma once

#include "Flox/Utilities/FloxButton.h"

namespace flox
{

//==============================================================================
/**
    The "..." button of file fields: a toggle button with the tooltip "Browse", drawn as a flat
    gradient box with its label. While it is on, the label is drawn only through the look-and-feel's
    image effect (FloxLookAndFeel::getImageEffect): without one, only the box shows.
*/
class BrowseButton : public FloxButton<juce::Button>
{
public:
    BrowseButton();

protected:
    void paintButton (juce::Graphics& g, bool mouseOver, bool pressed) override;

private:
    void drawLabel (juce::Graphics& g) const;
};

} // namespace flox
