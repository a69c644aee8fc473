#pragma once

#include "Flox/Utilities/FixedSizeAlphabetBitmap.h"
#include "Flox/Utilities/SkinBitmap.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    The face of a digital display: one line of text drawn with a bitmap font over a tiled background.

    The background is a strip of (at least) three frames: a left end, a middle repeated as often as
    whole frames fit, and a right end; a display no wider than two frames shows no background. The
    text is drawn one glyph cell per character, as many characters as whole cells fit the width,
    placed by the justification. It holds its own copies of the bitmaps, so the widget that made it
    may change its own without tearing it down. Message thread only.
*/
class DigitalDisplay : public juce::Component
{
public:
    DigitalDisplay (const SkinBitmap& background, const SkinBitmap& alphabet, juce::Justification justification);

    /** Takes the paths of new background and alphabet bitmaps and repaints. */
    void setSkins (const SkinBitmap& background, const SkinBitmap& alphabet);

    /** The text shown; a new text repaints. */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept    { return text; }

    /** The background's frame width (the image is loaded on demand); 0 without an image. */
    int getBackgroundFrameWidth();
    /** The background's frame height; 0 without an image. */
    int getBackgroundFrameHeight();

    /** The background frame of cell index of count cells: 0 first, 2 last, 1 between. */
    static int getBackgroundFrame (int index, int count) noexcept;

    void paint (juce::Graphics& g) override;

private:
    SkinBitmap backgroundBitmap;
    FixedSizeAlphabetBitmap alphabetBitmap;
    juce::Justification textJustification;
    juce::String text;
};

} // namespace flox
