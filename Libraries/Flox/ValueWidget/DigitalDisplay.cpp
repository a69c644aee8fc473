/*
 * Paints a line of bitmap-font text over a row of background frames. The setters store new state
 * and ask for a repaint, so all drawing happens in paint(). The frame size getters load the
 * background first, and paint() relies on that by asking for the width before it looks at the
 * image.
 */
#include "Flox/ValueWidget/DigitalDisplay.h"

namespace flox
{

DigitalDisplay::DigitalDisplay (const SkinBitmap& background, const SkinBitmap& alphabet, juce::Justification justification)
    : backgroundBitmap (background.bitmapPath.getValue()),
      alphabetBitmap (alphabet.bitmapPath.getValue()),
      textJustification (justification)
{
}

void DigitalDisplay::setSkins (const SkinBitmap& background, const SkinBitmap& alphabet)
{
    // Only the paths are taken over; the display's bitmaps stay its own objects.
    backgroundBitmap.bitmapPath.setValue (background.bitmapPath.getValue(), zek::Notify::yes);
    alphabetBitmap.bitmapPath.setValue (alphabet.bitmapPath.getValue(), zek::Notify::yes);
    repaint();
}

void DigitalDisplay::setText (const juce::String& newText)
{
    if (newText == text)
        return;

    text = newText;
    repaint();
}

int DigitalDisplay::getBackgroundFrameWidth()
{
    backgroundBitmap.ensureLoaded();
    return backgroundBitmap.getFrameWidth();
}

int DigitalDisplay::getBackgroundFrameHeight()
{
    backgroundBitmap.ensureLoaded();
    return backgroundBitmap.getFrameHeight();
}

int DigitalDisplay::getBackgroundFrame (int index, int count) noexcept
{
    if (index <= 0)
        return 0;

    // With a count of 5, index 0 gives 0, indices 1 to 3 give 1 and index 4 gives 2.
    return index >= count - 1 ? 2 : 1;
}

void DigitalDisplay::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto frameWidth = getBackgroundFrameWidth();
    // Whole frames only: 100 pixels with frames of 30 give 3 tiles, and the last 10 pixels stay
    // bare. The test avoids a division by zero when there is no image.
    const auto count = frameWidth > 0 ? w / frameWidth : 0;

    // A missing image shows the skin's placeholder rather than nothing.
    if (backgroundBitmap.getImage().isNull())
        backgroundBitmap.drawFrameRegion (g, 0, 0, 0, 0, 0, w, h);
    else if (count > 1)
        for (int i = 0; i < count; ++i)
            backgroundBitmap.drawFrame (g, getBackgroundFrame (i, count), frameWidth * i, 0, 1.0f);

    alphabetBitmap.drawText (text, g, 0, 0, w, h, textJustification);
}

} // namespace flox
