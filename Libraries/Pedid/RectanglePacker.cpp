/*
 * Packs rectangles into a bin of fixed size by keeping two lists: the rectangles already placed,
 * and the free areas that remain, which may overlap one another. A search scores each free area a
 * size fits in and changes nothing; placing the winner then cuts it out of the free areas and
 * records it as used. A choice holds only for the lists it was made from, so each placement must
 * be followed by a new search. Sizes are never rotated.
 */
#include "Pedid/RectanglePacker.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace pedid
{

namespace
{

// Length shared by the spans a1 to a2 and b1 to b2: 0 to 10 and 4 to 20 share 6. Spans that only
// touch share 0.
int64_t packerCommonLength (int64_t a1, int64_t a2, int64_t b1, int64_t b2)
{
    if (a2 < b1 || b2 < a1)
        return 0;

    return std::min (a2, b2) - std::max (a1, b1);
}

// The comparisons are strict, so rectangles that merely share an edge do not intersect, and a free
// area beside a placed rectangle is kept whole.
bool packerIntersects (const PackedRectangle& a, const PackedRectangle& b)
{
    return a.x < b.x + b.width && a.x + a.width > b.x
        && a.y < b.y + b.height && a.y + a.height > b.y;
}

/** Inside, equality included. */
bool packerIsInside (const PackedRectangle& a, const PackedRectangle& b)
{
    return a.x >= b.x && a.y >= b.y
        && a.x + a.width <= b.x + b.width
        && a.y + a.height <= b.y + b.height;
}

} // namespace

/** The free area a rectangle would take, with its scores (lower wins; the contact score is negated). */
struct RectanglePacker::Choice
{
    PackedRectangle placed;
    int64_t score1 = std::numeric_limits<int64_t>::max();
    int64_t score2 = std::numeric_limits<int64_t>::max();
};

RectanglePacker::RectanglePacker (int32_t width, int32_t height)
{
    reset (width, height);
}

void RectanglePacker::reset (int32_t width, int32_t height)
{
    binWidth = width;
    binHeight = height;
    usedRectangles.clear();
    freeRectangles.clear();
    // The empty bin is one free area. Without it no size could ever fit, since later areas are
    // only cut from existing ones.
    freeRectangles.push_back ({ 0, 0, width, height });
}

// Adds up how much of the rectangle's border would touch the bin's edges or used rectangles. A 30
// × 20 rectangle in the corner of an empty 100 × 100 bin scores 20 + 30 = 50.
int64_t RectanglePacker::contactScore (int32_t x, int32_t y, int32_t width, int32_t height) const
{
    int64_t score = 0;

    if (x == 0 || (int64_t) x + width == binWidth)
        score += height;

    if (y == 0 || (int64_t) y + height == binHeight)
        score += width;

    for (auto& used : usedRectangles)
    {
        // Side by side: the vertical edges must meet exactly, and only the stretch of height both
        // rectangles share counts.
        if ((int64_t) used.x == (int64_t) x + width || (int64_t) used.x + used.width == x)
            score += packerCommonLength (used.y, (int64_t) used.y + used.height, y, (int64_t) y + height);

        if ((int64_t) used.y == (int64_t) y + height || (int64_t) used.y + used.height == y)
            score += packerCommonLength (used.x, (int64_t) used.x + used.width, x, (int64_t) x + width);
    }

    return score;
}

RectanglePacker::Choice RectanglePacker::choose (int32_t width, int32_t height, PlacementRule rule) const
{
    Choice best;

    // The default choice has height 0, which callers read as "no place found". Refusing sizes that
    // are not positive keeps that mark unambiguous.
    if (width <= 0 || height <= 0)
        return best;

    for (auto& free : freeRectangles)
    {
        if (free.width < width || free.height < height)
            continue;

        // For a 30 × 40 size in a 100 × 50 area the leftovers are 70 and 10, so the short side is
        // 10 and the long side 70; AreaFit would score 5000 - 1200 = 3800.
        const int64_t leftoverWidth = std::abs ((int64_t) free.width - width);
        const int64_t leftoverHeight = std::abs ((int64_t) free.height - height);
        const int64_t shortSide = std::min (leftoverWidth, leftoverHeight);
        const int64_t longSide = std::max (leftoverWidth, leftoverHeight);
        int64_t score1 = 0, score2 = 0;

        switch (rule)
        {
            case PlacementRule::ShortSideFit:  score1 = shortSide; score2 = longSide; break;
            case PlacementRule::LongSideFit:   score1 = longSide; score2 = shortSide; break;
            case PlacementRule::AreaFit:
                score1 = (int64_t) free.width * free.height - (int64_t) width * height;
                score2 = shortSide;
                break;
            case PlacementRule::BottomLeft:    score1 = (int64_t) free.y + height; score2 = free.x; break;
            // Negated because more contact is better while lower scores win. The second score
            // stays 0, so equal contact goes to the earlier free area.
            case PlacementRule::ContactPoint:  score1 = -contactScore (free.x, free.y, width, height); break;
            case PlacementRule::Leftmost:      score1 = (int64_t) free.x + width; score2 = free.y; break;
            default:                           return best;
        }

        // Strict comparison: on a full tie the free area that comes first in the list keeps the
        // place, so list order affects the layout.
        if (score1 < best.score1 || (score1 == best.score1 && score2 < best.score2))
        {
            best.placed = { free.x, free.y, width, height };
            best.score1 = score1;
            best.score2 = score2;
        }
    }

    return best;
}

// Expects a rectangle that choose took from the current free areas.
void RectanglePacker::place (const PackedRectangle& placed)
{
    // Every free area the rectangle overlaps gives way to its parts around the rectangle; the parts
    // go to the end of the list and are not split again.
    std::vector<PackedRectangle> kept, parts;
    kept.reserve (freeRectangles.size());

    for (auto& free : freeRectangles)
    {
        if (! packerIntersects (placed, free))
        {
            kept.push_back (free);
            continue;
        }

        const int32_t freeRight = free.x + free.width, freeBottom = free.y + free.height;
        const int32_t placedRight = placed.x + placed.width, placedBottom = placed.y + placed.height;

        // Each part spans the full width or height of the free area, so parts can overlap. Placing
        // 30 × 20 at the origin of a free 100 × 100 leaves 100 × 80 below and 70 × 100 to the
        // right, both covering the far corner.
        if (placed.y > free.y)
            parts.push_back ({ free.x, free.y, free.width, placed.y - free.y });

        if (placedBottom < freeBottom)
            parts.push_back ({ free.x, placedBottom, free.width, freeBottom - placedBottom });

        if (placed.x > free.x && placed.x < freeRight)
            parts.push_back ({ free.x, free.y, placed.x - free.x, free.height });

        if (placedRight < freeRight)
            parts.push_back ({ placedRight, free.y, freeRight - placedRight, free.height });
    }

    kept.insert (kept.end(), parts.begin(), parts.end());
    freeRectangles = std::move (kept);

    // Only maximal areas stay: one inside another (or equal to it) goes.
    for (size_t i = 0; i < freeRectangles.size(); ++i)
    {
        for (size_t j = i + 1; j < freeRectangles.size(); ++j)
        {
            // Of two equal areas this test removes the earlier one, so one copy always survives.
            if (packerIsInside (freeRectangles[i], freeRectangles[j]))
            {
                freeRectangles.erase (freeRectangles.begin() + (std::ptrdiff_t) i);
                // At i = 0 the unsigned index wraps around, and the outer loop's increment brings
                // it back to 0, the area that moved into the gap.
                --i;
                break;
            }

            if (packerIsInside (freeRectangles[j], freeRectangles[i]))
            {
                freeRectangles.erase (freeRectangles.begin() + (std::ptrdiff_t) j);
                --j;
            }
        }
    }

    usedRectangles.push_back (placed);
}

PackedRectangle RectanglePacker::insert (int32_t width, int32_t height, PlacementRule rule)
{
    const auto choice = choose (width, height, rule);

    if (choice.placed.height == 0)
        return {};

    place (choice.placed);
    return choice.placed;
}

// Each round scores every remaining size against the current free areas and places the best one,
// since a placement changes the scores of the others. Placed sizes are erased; those left in the
// vector on return did not fit.
void RectanglePacker::insertAll (std::vector<std::pair<int32_t, int32_t>>& sizes, PlacementRule rule)
{
    while (! sizes.empty())
    {
        Choice best;
        size_t bestIndex = sizes.size();

        for (size_t i = 0; i < sizes.size(); ++i)
        {
            const auto choice = choose (sizes[i].first, sizes[i].second, rule);

            if (choice.placed.height == 0)
                continue;

            // The index equal to the list's size means nothing has been found yet, so the first
            // size that fits is taken whatever its score.
            if (bestIndex == sizes.size() || choice.score1 < best.score1
                || (choice.score1 == best.score1 && choice.score2 < best.score2))
            {
                best = choice;
                bestIndex = i;
            }
        }

        if (bestIndex == sizes.size())
            return;

        place (best.placed);
        sizes.erase (sizes.begin() + (std::ptrdiff_t) bestIndex);
    }
}

float RectanglePacker::getOccupancy() const
{
    if (binWidth <= 0 || binHeight <= 0)
        return 0.0f;

    uint32_t usedArea = 0;

    for (auto& used : usedRectangles)
        usedArea += (uint32_t) used.width * (uint32_t) used.height;

    // The product is taken in 64 bits. One 30 × 20 rectangle in a 100 × 100 bin gives 600 / 10000
    // = 0.06.
    return (float) usedArea / (float) ((int64_t) binWidth * binHeight);
}

} // namespace pedid
