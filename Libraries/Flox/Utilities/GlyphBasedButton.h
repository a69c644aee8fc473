#pragma once

#include "Flox/Utilities/IconBasedButton.h"

namespace flox
{

//==============================================================================
/**
    An icon button showing one glyph of the look-and-feel's glyph typeface
    (FloxLookAndFeel::getGlyphTypeface), filled in the button's juce::DrawableButton::textColourId.
    Without such a typeface, or for a glyph without outline, the button has no image.
*/
class GlyphBasedButton : public IconBasedButton
{
public:
    GlyphBasedButton (int glyphCode, const juce::String& tooltip);
};

} // namespace flox
