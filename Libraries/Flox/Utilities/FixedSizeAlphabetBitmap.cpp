/*
 * Draws text as a row of equal glyph cells cut from a bitmap strip. drawText works out how many
 * cells fit and where the row starts, then maps each character to a frame through getGlyphFrame.
 */
#include "Flox/Utilities/FixedSizeAlphabetBitmap.h"

namespace flox
{

FixedSizeAlphabetBitmap::FixedSizeAlphabetBitmap (const FixedSizeAlphabetBitmap& other)
    : SkinBitmap()
{
    other.copyTo (*this);
}

int FixedSizeAlphabetBitmap::getGlyphFrame (juce::juce_wchar character) noexcept
{
    // '.' is 46, so its frame is 14.
    constexpr int dotFrame = '.' - 32;
    return character >= 32 && character <= 126 ? (int) character - 32 : dotFrame;
}

void FixedSizeAlphabetBitmap::drawText (const juce::String& text, juce::Graphics& g, int x, int y,
                                        int width, int height, juce::Justification justification)
{
    ensureLoaded();

    const auto cw = getFrameWidth();
    const auto ch = getFrameHeight();

    if (cw <= 0 || ch <= 0)
        return;

    // A width of 100 with cells of 16 fits 6 characters; a negative width fits none.
    const auto count = juce::jlimit (0, juce::jmax (0, width / cw), text.length());

    // Continuing the example, 100 - 96 leaves 4 pixels, so centred text shifts by 2.
    const auto freeWidth = width - count * cw;
    const auto dx = justification.testFlags (juce::Justification::horizontallyCentred) ? freeWidth / 2
                  : justification.testFlags (juce::Justification::right)                ? freeWidth
                                                                                         : 0;
    const auto freeHeight = height - ch;
    const auto dy = justification.testFlags (juce::Justification::verticallyCentred) ? freeHeight / 2
                  : justification.testFlags (juce::Justification::bottom)            ? freeHeight
                                                                                      : 0;

    // The pointer steps through the characters in one pass; count never exceeds the text length,
    // so it stays before the terminator.
    auto character = text.getCharPointer();

    for (int i = 0; i < count; ++i)
        drawFrame (g, getGlyphFrame (character.getAndAdvance()), x + dx + i * cw, y + dy, 1.0f);
}

} // namespace flox
