/*
 * Turns a standard timing's aspect code into a ratio and derives the height from the width.
 */
#include "Pedid/StandardTiming.h"

namespace pedid
{

float getAspectRatioValue (int32_t aspectCode) noexcept
{
    switch (aspectCode)
    {
        case aspect16x10: return 1.6f;
        case aspect4x3:   return 4.0f / 3.0f;
        case aspect5x4:   return 1.25f;
        case aspect16x9:  return 16.0f / 9.0f;
        default:          return 0.0f;
    }
}

uint64_t StandardTiming::getHeight() const noexcept
{
    const float ratio = getAspectRatioValue (aspectRatio);

    if (ratio == 0.0f)
        return 0;

    // 1366 at 16:9 gives 768.375, cut to 768.
    return (uint64_t) ((float) width / ratio);
}

} // namespace pedid
