#pragma once

#include <cstdint>

namespace pedid
{

/** A place on the desktop in pixels (the top left of an output): a plain value. */
struct Position
{
    int32_t x = 0;
    int32_t y = 0;

    bool operator== (const Position& other) const noexcept { return x == other.x && y == other.y; }
    bool operator!= (const Position& other) const noexcept { return ! operator== (other); }
};

} // namespace pedid
