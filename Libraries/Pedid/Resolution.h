#pragma once

#include <cstdint>

namespace pedid
{

/** A size in pixels of a display mode or an output: a plain value. */
struct Resolution
{
    uint64_t width = 0;
    uint64_t height = 0;

    bool operator== (const Resolution& other) const noexcept { return width == other.width && height == other.height; }
    bool operator!= (const Resolution& other) const noexcept { return ! operator== (other); }
};

} // namespace pedid
