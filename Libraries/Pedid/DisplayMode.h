#pragma once

#include <cstdint>

namespace pedid
{

/** One mode a display takes: its size in pixels and its refresh rate in hertz. A plain value;
    modes order by width, then height, then refresh rate. */
struct DisplayMode
{
    uint64_t width = 0;
    uint64_t height = 0;
    float refreshRate = 0.0f;

    bool operator== (const DisplayMode& other) const noexcept
    {
        return width == other.width && height == other.height && refreshRate == other.refreshRate;
    }

    bool operator!= (const DisplayMode& other) const noexcept { return ! operator== (other); }

    bool operator< (const DisplayMode& other) const noexcept
    {
        if (width != other.width)
            return width < other.width;

        if (height != other.height)
            return height < other.height;

        return refreshRate < other.refreshRate;
    }
};

} // namespace pedid
