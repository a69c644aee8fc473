#pragma once

#include "Pedid/OutputBound.h"

#include <juce_core/juce_core.h>

#include <iosfwd>
#include <vector>

namespace pedid
{

//==============================================================================
/**
    A layout of outputs side by side on the desktop: the placed bounds, the extent they cover, and the
    search that finds, among packings of a list of outputs, the layout closest to a target ratio with
    the least wasted area.

    The search packs the bounds into bins that start one row wide and shrink, growing in height as
    outputs stop fitting (see search). Each layout found is written to standard output as
    "Arrangement found:" followed by its report. A plain value: any thread may use its own.
*/
class DisplayArrangement
{
public:
    /** The ratio the search aims at, and the largest desktop it packs into. */
    static constexpr float targetRatio = 1.0f;
    static constexpr uint64_t maximumWidth = 8192, maximumHeight = 8192;

    /** An empty arrangement: no extent, no bounds, an empty rightmost bound. */
    explicit DisplayArrangement (int32_t sortBounds = 1) noexcept : sortBounds (sortBounds) {}

    /** width / height, 0 when either is 0. */
    float getRatio() const noexcept;

    /** The bounds' area over the extent's area, 0 without bounds or extent. */
    float getOccupation() const noexcept;

    /** The rightmost bound when it has a size; else the bound with the largest right edge (the first
        on ties), which is then kept as the rightmost. Empty without bounds. */
    const OutputBound& getRightmostBound();

    /** The neighbours, read left to right then top to bottom (by y, then x), whose id does not follow
        the previous one's. */
    int countOrderBreaks() const;

    /** True when every bound of other pairs with a distinct bound of this arrangement of the same
        width and height (this one may have more). */
    bool isCoveredBy (const DisplayArrangement& other) const;

    /** Copies the bound at an index; out of range: an empty bound and false. */
    bool getBound (size_t index, OutputBound& bound) const;

    /** Same extent, same bounds in the same order (bound equality: sizes and ids) and same sort flag. */
    bool operator== (const DisplayArrangement& other) const;
    bool operator!= (const DisplayArrangement& other) const    { return ! operator== (other); }

    /** Of two arrangements, the better for a ratio: one without bounds loses; then the clearly
        (over 10%) better occupied one; then the clearly (over 5%) closer ratio; then the one with
        fewer order breaks, the incumbent on equal counts. */
    static const DisplayArrangement& better (const DisplayArrangement& incumbent,
                                             const DisplayArrangement& candidate, float ratio);

    /** Searches the packings of bounds for the best arrangement (see better) within a maximum size.
        With sortBounds 1 the bounds are packed largest first, with 0 in the given order.
        Answers false without bounds (error untouched), with "A bound is bigger than the max
        resolution." or "A bound is higher than the max resolution." for a bound past the maximum,
        "A bound has no width or height." for an empty one, and "No possible arrangement found with
        current restrictions." when nothing packs. */
    static bool search (const std::vector<OutputBound>& bounds, DisplayArrangement& result, juce::String& error,
                        int32_t sortBounds, float ratio, uint64_t maximumWidth, uint64_t maximumHeight);

    uint64_t width = 0, height = 0;
    std::vector<OutputBound> bounds;    ///< in packing order
    OutputBound rightmostBound;         ///< largest right edge; after a failed packing, the bound that failed
    int32_t sortBounds = 1;             ///< 1 when the bounds were sorted by size before packing
};

/** The arrangement report: "Arrangement:", "Width = ", "Height = ", "Ratio = ", "Occupation = " with
    their values, then each bound's report, each on its own line. */
std::ostream& operator<< (std::ostream& stream, const DisplayArrangement& arrangement);

} // namespace pedid
