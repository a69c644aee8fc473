/*
 * Draws a skin image into a rectangle by the rule held in fittingType. The two public drawings
 * differ in what they pass on, the whole image or one frame of it, and both leave a null image to
 * the base class. paintImageFitted then turns the rule into a JUCE call, and for Sliced hands over
 * to paintSliced, which cuts image and rectangle into nine parts. The meta-class constructor at
 * the end declares the two variables that steer this, fittingType and slicedSkinBorderSize.
 */
#include "Flox/Utilities/FittedSkinBitmap.h"

namespace flox
{

FittedSkinBitmap::FittedSkinBitmap (juce::int64 type, int borderSize)
    : fittingType (type), slicedSkinBorderSize (borderSize)
{
    fittingType.setParent (this);
    slicedSkinBorderSize.setParent (this);
}

//==============================================================================
void FittedSkinBitmap::paintFitted (juce::Graphics& g, int x, int y, int width, int height)
{
    const auto& source = getImage();

    if (source.isNull())
        draw (g, x, y);
    else
        paintImageFitted (g, source, x, y, width, height);
}

void FittedSkinBitmap::paintFrameFitted (juce::Graphics& g, int frameIndex, int x, int y, int width, int height)
{
    // Loading comes first because the null test, the frame count and the frame list below all
    // depend on it.
    ensureLoaded();

    if (getImage().isNull())
    {
        // The index goes on unclamped, since without an image there is no frame count to clamp it
        // to.
        drawFrame (g, frameIndex, x, y, 1.0f);
        return;
    }

    // With 4 frames, index 7 gives 3 and index -2 gives 0. With no frames the result is -1, which
    // the test below turns away.
    const auto index = juce::jmin (juce::jmax (frameIndex, 0), getNumFrames() - 1);
    const auto& frames = getFrames();

    if (index >= 0 && index < (int) frames.size())
        paintImageFitted (g, frames[(size_t) index], x, y, width, height);
}

//==============================================================================
void FittedSkinBitmap::paintImageFitted (juce::Graphics& g, const juce::Image& source,
                                         int x, int y, int width, int height)
{
    switch (fittingType.getValue())
    {
        case SkinFittingType::Tiled:
        {
            // Tiles line up with the context's origin, so neighbouring areas drawn separately join.
            juce::Graphics::ScopedSaveState state (g);
            // The saved state puts the caller's fill back when this case ends, so the tiles do not
            // leak into later drawing.
            g.setTiledImageFill (source, 0, 0, 1.0f);
            // Fills the whole clip region, so a caller who wants the tiles in the rectangle alone
            // must clip to it first.
            g.fillAll();
            break;
        }

        case SkinFittingType::Sliced:
            paintSliced (g, source, x, y, width, height);
            break;

        case SkinFittingType::Centered:
            // Source and destination share x and y: a rectangle at (10, 20) shows the image from
            // its pixel (10, 20) on.
            g.drawImage (source, x, y, width, height, x, y, width, height, false);
            break;

        case SkinFittingType::Stretched:
            g.drawImage (source, x, y, width, height, 0, 0, source.getWidth(), source.getHeight(), false);
            break;

        // An unknown value draws nothing rather than falling back to another rule.
        default:
            break;
    }
}

void FittedSkinBitmap::paintSliced (juce::Graphics& g, const juce::Image& source, int x, int y, int w, int h)
{
    const auto iw = source.getWidth();
    const auto ih = source.getHeight();
    const auto border = (int) slicedSkinBorderSize.getValue();

    // The corners leave at least two pixels of edge and middle, in the image and on screen.
    const auto cw = juce::jmin (border, iw / 2 - 1, w / 2 - 1);
    // With a border of 50, a 40 x 40 image and a 200 x 60 rectangle, cw is min (50, 19, 99) = 19
    // and ch is min (50, 19, 29) = 19, which leaves 2 image pixels to stretch each way.
    const auto ch = juce::jmin (border, ih / 2 - 1, h / 2 - 1);

    // A side of 3 pixels gives 3 / 2 - 1 = 0, and smaller ones go negative; the part sizes below
    // need positive corners.
    if (cw <= 0 || ch <= 0)
        return;

    auto part = [&] (int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh)
    {
        g.drawImage (source, dx, dy, dw, dh, sx, sy, sw, sh, false);
    };

    // Corners, unscaled.
    part (x,          y,          cw, ch, 0,       0,       cw, ch);
    part (x + w - cw, y,          cw, ch, iw - cw, 0,       cw, ch);
    part (x,          y + h - ch, cw, ch, 0,       ih - ch, cw, ch);
    part (x + w - cw, y + h - ch, cw, ch, iw - cw, ih - ch, cw, ch);

    // Left and right edges, stretched vertically.
    part (x,          y + ch, cw, h - 2 * ch, 0,       ch, cw, ih - 2 * ch);
    // In the example above, 60 - 38 = 22 rows on screen come from 40 - 38 = 2 rows of the image.
    part (x + w - cw, y + ch, cw, h - 2 * ch, iw - cw, ch, cw, ih - 2 * ch);

    // Top and bottom edges, stretched horizontally.
    part (x + cw, y,          w - 2 * cw, ch, cw, 0,       iw - 2 * cw, ch);
    part (x + cw, y + h - ch, w - 2 * cw, ch, cw, ih - ch, iw - 2 * cw, ch);

    // The middle, stretched both ways.
    part (x + cw, y + ch, w - 2 * cw, h - 2 * ch, cw, ch, iw - 2 * cw, ih - 2 * ch);
}

//==============================================================================
FittedSkinBitmapClass::FittedSkinBitmapClass()
    : CppClassOf ({ "SkinBitmap", false, {},
                    { ZEK_VARIABLE (FittedSkinBitmap, fittingType, "SkinFittingType", false),
                      ZEK_VARIABLE (FittedSkinBitmap, slicedSkinBorderSize, "StrictlyPositiveInteger", false,
                                    { { "default", "50" } }) } })
{
}

} // namespace flox
