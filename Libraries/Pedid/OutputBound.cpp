/*
 * Builds the record of one output's place on the desktop, derives the id that names the output
 * from its card and output indices, and compares and prints such records.
 */
#include "Pedid/OutputBound.h"

#include <algorithm>
#include <ostream>

namespace pedid
{

OutputBound::OutputBound (uint64_t w, uint64_t h, int32_t left, int32_t top, int32_t identifier,
                          OutputConfiguration* source) noexcept
    : width (w), height (h), x (left), y (top), id (std::max (identifier, -1)), configuration (source)
{
}

int32_t OutputBound::makeId (int32_t cardIndex, int32_t outputIndex) noexcept
{
    // The sum is made in 64 bits before the clamp: card 1, output 2 gives 12, while card -1,
    // output 0 gives -10, stored as -1.
    return std::max ((int32_t) ((int64_t) outputIndex + (int64_t) cardIndex * 10), -1);
}

bool OutputBound::operator== (const OutputBound& other) const noexcept
{
    return width == other.width && height == other.height && id == other.id;
}

std::ostream& operator<< (std::ostream& stream, const OutputBound& bound)
{
    return stream << "Bound:\n"
                  << "\tId: " << bound.id << "\n"
                  << "\tWidth: " << bound.width << "\n"
                  << "\tHeight: " << bound.height << "\n"
                  << "\tX: " << bound.x << "\n"
                  << "\tY: " << bound.y;
}

} // namespace pedid
