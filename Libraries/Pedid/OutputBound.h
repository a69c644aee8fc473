#pragma once

#include <cstdint>
#include <iosfwd>

namespace pedid
{

struct OutputConfiguration;

//==============================================================================
/**
    One output's rectangle on the desktop, as the display arrangement search packs it: the output's
    resolution, its position, an id made of its card and output indices (card index × 10 + output
    index) and the configuration the bound was made from.

    The configuration is borrowed: it belongs to the caller of the arrangement and must outlive every
    use of the bound that reaches it. An empty bound has every number 0, id -1 and no configuration.
*/
struct OutputBound
{
    OutputBound() = default;

    /** An id below -1 is stored as -1. */
    OutputBound (uint64_t width, uint64_t height, int32_t x, int32_t y, int32_t id,
                 OutputConfiguration* configuration = nullptr) noexcept;

    /** The id of an output: outputIndex + cardIndex × 10. */
    static int32_t makeId (int32_t cardIndex, int32_t outputIndex) noexcept;

    /** Equal sizes and ids; the position and the configuration take no part. */
    bool operator== (const OutputBound& other) const noexcept;
    bool operator!= (const OutputBound& other) const noexcept      { return ! operator== (other); }

    uint64_t width = 0, height = 0;
    int32_t x = 0, y = 0;
    int32_t id = -1;
    OutputConfiguration* configuration = nullptr;
};

/** The bound report: "Bound:", then "\tId: ", "\tWidth: ", "\tHeight: ", "\tX: " and "\tY: " with their
    values, each on its own line, the last one without a line end. */
std::ostream& operator<< (std::ostream& stream, const OutputBound& bound);

} // namespace pedid
