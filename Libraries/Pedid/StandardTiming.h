#pragma once

#include <cstdint>

namespace pedid
{

/** The aspect codes of a standard timing, as the two aspect bits of its second byte give them. */
enum AspectRatio : int32_t
{
    aspect16x10 = 0,
    aspect4x3 = 1,
    aspect5x4 = 2,
    aspect16x9 = 3
};

/** The width-to-height ratio of an aspect code (1.6, 4/3, 1.25 or 16/9); 0 for any other code. */
float getAspectRatioValue (int32_t aspectCode) noexcept;

//==============================================================================
/**
    One of the eight standard timings of an EDID block: a width, an aspect code and a refresh rate.
    A plain value; the EDID record (Edid) reads these from its bytes and writes them back.
*/
struct StandardTiming
{
    uint64_t width = 0;
    int32_t aspectRatio = aspect16x9;
    int32_t refreshRate = 60;

    /** The width divided by the aspect code's ratio, in single precision, truncated; 0 for an
        unknown code. */
    uint64_t getHeight() const noexcept;

    bool operator== (const StandardTiming& other) const noexcept
    {
        return width == other.width && aspectRatio == other.aspectRatio && refreshRate == other.refreshRate;
    }

    bool operator!= (const StandardTiming& other) const noexcept { return ! operator== (other); }
};

} // namespace pedid
