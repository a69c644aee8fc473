#pragma once

#include "Flox/Utilities/SkinBitmap.h"

namespace flox
{

//==============================================================================
/**
    A bitmap font: a strip of equal cells in which frame i holds the glyph of the character 32 + i,
    from the space (32) to "~" (126), 95 frames (the count comes from the file name, as for every
    skin bitmap). Message thread only.
*/
class FixedSizeAlphabetBitmap : public SkinBitmap
{
public:
    explicit FixedSizeAlphabetBitmap (const juce::String& path = {}) : SkinBitmap (path) {}

    /** An empty bitmap that then takes every variable of other (its path, so the same image). */
    FixedSizeAlphabetBitmap (const FixedSizeAlphabetBitmap& other);

    /** Draws text with the glyph cells, unscaled, one cell per character, inside (x, y, width,
        height): as many characters as whole cells fit the width (the rest is dropped from the end),
        placed by the horizontal (left, centred, right) and vertical (top, centred, bottom) flags of
        justification. A character outside 32 to 126 is drawn with the "." glyph. Without an image
        (cells of 0 x 0) nothing is drawn. */
    void drawText (const juce::String& text, juce::Graphics& g, int x, int y, int width, int height,
                   juce::Justification justification);

    /** The frame of the glyph that draws a character. */
    static int getGlyphFrame (juce::juce_wchar character) noexcept;
};

/** The meta-class "FixedSizeAlphabetBitmap": no variables beyond bitmapPath. */
class FixedSizeAlphabetBitmapClass : public zek::CppClassOf<FixedSizeAlphabetBitmap, FixedSizeAlphabetBitmapClass>
{
public:
    FixedSizeAlphabetBitmapClass() : CppClassOf ({ "SkinBitmap" }) {}
};

} // namespace flox
