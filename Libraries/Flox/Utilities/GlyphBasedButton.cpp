/*
 * Turns the outline of one glyph into a filled path and gives it to the button once, at
 * construction; the colour is read then and not followed later.
 */
#include "Flox/Utilities/GlyphBasedButton.h"

#include "Flox/Core/FloxLookAndFeel.h"

namespace flox
{

GlyphBasedButton::GlyphBasedButton (int glyphCode, const juce::String& tooltip)
    : IconBasedButton (tooltip, {}, 14)
{
    juce::Path outline;

    if (auto* lookAndFeel = FloxLookAndFeel::getInstance())
        if (auto typeface = lookAndFeel->getGlyphTypeface())
            typeface->getOutlineForGlyph (glyphCode, outline);

    if (! outline.isEmpty())
    {
        juce::DrawablePath glyph;
        glyph.setPath (outline);
        glyph.setFill (findColour (juce::DrawableButton::textColourId));
        // setImages copies the drawable, so the local one may end here.
        setImages (&glyph);
    }

    setEnabled (true);
}

} // namespace flox
