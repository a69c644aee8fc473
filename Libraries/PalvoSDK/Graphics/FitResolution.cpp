/*
 * Shrinks a pixel size by collecting a factor from each limit that is exceeded and applying the
 * smallest to both sides.
 */
#include "PalvoSDK/Graphics/FitResolution.h"

#include <cmath>
#include <optional>

namespace palvo
{

PixelSize fitResolution (int width, int height, int maxWidth, int maxHeight, juce::int64 maxPixels) noexcept
{
    // Multiplied as doubles, since an int product could overflow.
    const auto area = (double) width * (double) height;

    if (area == 0.0)
        return { width, height };

    std::optional<double> factor;
    const auto consider = [&factor] (double candidate) { factor = factor ? std::min (*factor, candidate) : candidate; };

    if (maxWidth != 0 && maxWidth < width)
        consider ((double) maxWidth / width);

    if (maxHeight != 0 && maxHeight < height)
        consider ((double) maxHeight / height);

    // The root spreads the area limit over both sides: 4000 × 1000 with maxPixels 1000000 gives
    // sqrt (0.25) = 0.5, hence 2000 × 500.
    if (maxPixels != 0 && (double) maxPixels < area)
        consider (std::sqrt ((double) maxPixels / area));

    if (! factor)
        return { width, height };

    // std::round rounds halves away from zero.
    return { (int) std::round (width * *factor), (int) std::round (height * *factor) };
}

} // namespace palvo
