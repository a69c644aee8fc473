#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace pedid
{

//==============================================================================
/** A rectangle placed by a RectanglePacker, or one of its free areas. A height of 0 stands for a
    placement that failed. */
struct PackedRectangle
{
    int32_t x = 0, y = 0, width = 0, height = 0;

    bool operator== (const PackedRectangle& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }

    bool operator!= (const PackedRectangle& other) const   { return ! operator== (other); }
};

/** How RectanglePacker::insert picks the free area for a rectangle; the number is the rule's code.
    Lower scores win; on an equal first score the second decides, and on a full tie the earlier free
    area keeps its place.

    - ShortSideFit: the smaller leftover side, then the larger.
    - LongSideFit: the larger leftover side, then the smaller.
    - AreaFit: the leftover area, then the smaller leftover side.
    - BottomLeft: the rectangle's bottom edge, then its left edge.
    - ContactPoint: the length of edge shared with the bin and the placed rectangles (higher wins).
    - Leftmost: the rectangle's right edge, then its top edge.

    Any other code places nothing. */
enum class PlacementRule : int
{
    ShortSideFit = 0,
    LongSideFit = 1,
    AreaFit = 2,
    BottomLeft = 3,
    ContactPoint = 4,
    Leftmost = 5
};

//==============================================================================
/**
    Places rectangles one by one into a bin of fixed size without overlap, keeping the list of the
    maximal free rectangles of the bin (which may overlap one another). Rectangles are never rotated;
    each goes to the top-left corner of the free rectangle its rule chooses. The y axis points down:
    (0, 0) is the bin's top-left corner.

    A plain value: any thread may use its own packer.
*/
class RectanglePacker
{
public:
    /** An empty packer: a bin of 0 x 0 with no free area. */
    RectanglePacker() = default;

    /** A packer for a bin of the given size (a default packer followed by reset). */
    RectanglePacker (int32_t width, int32_t height);

    /** Sets the bin's size, forgets every placed rectangle and makes the whole bin the only free area. */
    void reset (int32_t width, int32_t height);

    /** Places a rectangle by the rule and answers where it went. When no free area can hold it, when
        a side is not positive or the rule is unknown, it answers (0, 0, 0, 0) and nothing changes. */
    PackedRectangle insert (int32_t width, int32_t height, PlacementRule rule);

    /** Places the sizes (width, height) in the order that scores best: at each round every remaining
        size is scored as insert would score it, the lowest first score wins (then the lowest second,
        then the earlier size), and the winner is placed and removed from the list. Stops when the
        list is empty or no remaining size fits; the sizes left in the list are those not placed. */
    void insertAll (std::vector<std::pair<int32_t, int32_t>>& sizes, PlacementRule rule);

    /** The placed area over the bin's area; 0 for a bin without area. */
    float getOccupancy() const;

    int32_t getBinWidth() const noexcept                                { return binWidth; }
    int32_t getBinHeight() const noexcept                               { return binHeight; }

    /** The placed rectangles, in placing order. */
    const std::vector<PackedRectangle>& getUsedRectangles() const noexcept  { return usedRectangles; }

    /** The maximal free rectangles, in the order the splits left them. */
    const std::vector<PackedRectangle>& getFreeRectangles() const noexcept  { return freeRectangles; }

private:
    struct Choice;
    Choice choose (int32_t width, int32_t height, PlacementRule rule) const;
    int64_t contactScore (int32_t x, int32_t y, int32_t width, int32_t height) const;
    void place (const PackedRectangle& placed);

    int32_t binWidth = 0, binHeight = 0;
    std::vector<PackedRectangle> usedRectangles;
    std::vector<PackedRectangle> freeRectangles;
};

} // namespace pedid
