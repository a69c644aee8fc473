/*
 * Arranges rectangles in a compact layout whose shape comes close to a wanted ratio. search() runs
 * the packing pass once for each of two placement rules and gathers what both find in one list.
 * better() then compares the candidates one after another, and the last one standing is copied to
 * the result. A pass narrows its bin after a success and heightens it after a failure, so it moves
 * from one wide row towards a tall stack. Each layout found is also printed to standard output.
 */
#include "Pedid/DisplayArrangement.h"

#include "Pedid/RectanglePacker.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace pedid
{

namespace
{

// Clamps instead of casting alone: 3000000000 becomes 2147483647, where a bare cast would give a
// negative side.
int32_t arrangementPackerSide (uint64_t side)
{
    return (int32_t) std::min (side, (uint64_t) std::numeric_limits<int32_t>::max());
}

/** Packs the bounds into bins that start as wide as one row of them and as high as the tallest, and
    appends every arrangement that packs to the candidates. After a packing the bin narrows by half
    the rightmost bound's width (so that it moves down a row); after a failure it grows by the height
    of the bound that failed, until it is as high as every bound stacked. */
bool arrangementPackingPass (std::vector<OutputBound> bounds, std::vector<DisplayArrangement>& candidates,
                             juce::String& error, PlacementRule rule, int32_t sortBounds,
                             uint64_t maximumWidth, uint64_t maximumHeight)
{
    // Any value but 1 keeps the caller's order. Sorting puts the longest side first and, on a tie,
    // the taller bound: 1080x1920 comes before 1920x1080. The list is a copy, so the caller's
    // stays as it was.
    if (sortBounds == 1)
        std::stable_sort (bounds.begin(), bounds.end(), [] (const OutputBound& a, const OutputBound& b)
        {
            const auto largerA = std::max (a.width, a.height), largerB = std::max (b.width, b.height);
            return largerA != largerB ? largerA > largerB : a.height > b.height;
        });

    uint64_t widthSum = 0, heightSum = 0, tallest = 0;

    for (auto& bound : bounds)
    {
        if (bound.width > maximumWidth)
        {
            error = "A bound is bigger than the max resolution.";
            return false;
        }

        // A bound that would pass the maximum is skipped, but later ones may still fit: widths
        // 1920, 1920 and 1280 with a maximum of 3300 give 1920 + 1280 = 3200.
        if (widthSum + bound.width <= maximumWidth)
            widthSum += bound.width;

        heightSum += bound.height;

        if (bound.height > maximumHeight)
        {
            error = "A bound is higher than the max resolution.";
            return false;
        }

        // An empty bound would never fail nor shrink the bin: the search would not end.
        if (bound.width == 0 || bound.height == 0)
        {
            error = "A bound has no width or height.";
            return false;
        }

        tallest = std::max (tallest, bound.height);
    }

    uint64_t binWidth = widthSum, binHeight = tallest;
    OutputBound lastFailing;

    // Ends once the bin is higher than all the bounds stacked or than the maximum. For example, if
    // two 1920x1080 bounds pack side by side in 3840x1080, the next bin is 2880 wide, too narrow
    // for both in a row, and failures then raise its height towards 2160.
    while (binHeight <= heightSum && binHeight <= maximumHeight)
    {
        DisplayArrangement arrangement (sortBounds);
        RectanglePacker packer (arrangementPackerSide (binWidth), arrangementPackerSide (binHeight));
        bool packed = true;
        int64_t rightEdge = std::numeric_limits<int64_t>::min();

        for (auto& bound : bounds)
        {
            const auto placed = packer.insert (arrangementPackerSide (bound.width),
                                               arrangementPackerSide (bound.height), rule);

            // A placement of height 0 means that the packer found no room. rightmostBound then
            // carries the bound that failed to the growth step below, and this arrangement is
            // dropped.
            if (placed.height == 0)
            {
                arrangement.rightmostBound = bound;
                packed = false;
                break;
            }

            OutputBound placedBound = bound;
            placedBound.x = placed.x;
            placedBound.y = placed.y;
            arrangement.bounds.push_back (placedBound);

            // Kept in step with the placements because the width of the rightmost bound decides
            // how far the bin narrows. On equal right edges the earlier bound stays.
            if ((int64_t) placed.x + (int64_t) bound.width > rightEdge)
            {
                rightEdge = (int64_t) placed.x + (int64_t) bound.width;
                arrangement.rightmostBound = placedBound;
            }
        }

        if (packed)
        {
            for (auto& bound : arrangement.bounds)
            {
                arrangement.width = std::max (arrangement.width, (uint64_t) bound.x + bound.width);
                arrangement.height = std::max (arrangement.height, (uint64_t) bound.y + bound.height);
            }

            std::cout << "Arrangement found:\n" << arrangement << std::endl;
            candidates.push_back (arrangement);

            // Narrower by at least a pixel, so that a bound one pixel wide cannot pack the same bin forever.
            const uint64_t narrowing = std::max<uint64_t> (arrangement.rightmostBound.width / 2, 1);
            // The height restarts from what this packing used, which may be less than the bin had.
            // A width that would fall to zero or below is set to 0, since the unsigned subtraction
            // would wrap.
            binWidth = arrangement.width > narrowing ? arrangement.width - narrowing : 0;
            binHeight = arrangement.height;
        }
        else if (binHeight == heightSum)
        {
            // The full stacked height has just failed too, so one more pixel breaks the loop
            // condition and ends the pass.
            binHeight = binHeight + 1;
        }
        else
        {
            const auto& failing = arrangement.rightmostBound;

            // A bound higher than the last recorded failure adds only the difference: after a
            // failure at 1080, one at 1200 adds 120. One of equal or lesser height adds its whole
            // height.
            if (lastFailing.height < failing.height)
            {
                binHeight += failing.height - lastFailing.height;
                lastFailing = failing;
            }
            else
            {
                binHeight += failing.height;
            }

            // Without this cap a large step could pass heightSum and end the loop before the full
            // stacked height was tried.
            binHeight = std::min (binHeight, heightSum);
        }
    }

    return true;
}

} // namespace

float DisplayArrangement::getRatio() const noexcept
{
    if (width == 0 || height == 0)
        return 0.0f;

    return (float) width / (float) height;
}

// The share of the enclosing rectangle that the bounds fill. 1920x1080 beside 1280x1024 fills
// 3384320 of 3200 * 1080 = 3456000 pixels, about 0.98.
float DisplayArrangement::getOccupation() const noexcept
{
    if (bounds.empty() || width == 0 || height == 0)
        return 0.0f;

    uint64_t area = 0;

    for (auto& bound : bounds)
        area += bound.width * bound.height;

    return (float) area / (float) (width * height);
}

const OutputBound& DisplayArrangement::getRightmostBound()
{
    // A stored bound with both sides set is returned without looking at the list; otherwise the
    // search below stores its find for later calls, which is why this method is not const.
    if (rightmostBound.width != 0 && rightmostBound.height != 0)
        return rightmostBound;

    const OutputBound* found = nullptr;

    for (auto& bound : bounds)
        if (found == nullptr || (int64_t) bound.x + (int64_t) bound.width > (int64_t) found->x + (int64_t) found->width)
            found = &bound;

    if (found != nullptr)
        rightmostBound = *found;

    return rightmostBound;
}

// Reads the bounds row by row, left to right, and counts the neighbours whose ids do not follow on
// by one. Ids 1, 2, 3 give 0 and 1, 3, 2 give 2. A bound even one pixel lower counts as a later
// row.
int DisplayArrangement::countOrderBreaks() const
{
    auto ordered = bounds;
    std::stable_sort (ordered.begin(), ordered.end(), [] (const OutputBound& a, const OutputBound& b)
    {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });

    int breaks = 0;

    for (size_t i = 1; i < ordered.size(); ++i)
        if ((int64_t) ordered[i].id != (int64_t) ordered[i - 1].id + 1)
            ++breaks;

    return breaks;
}

bool DisplayArrangement::isCoveredBy (const DisplayArrangement& other) const
{
    // Each bound here can be paired once, so two of 1920x1080 in other need two here. Positions
    // and ids are ignored, bounds left over here do no harm, and a turned 1080x1920 does not match
    // 1920x1080.
    std::vector<bool> taken (bounds.size(), false);

    for (auto& wanted : other.bounds)
    {
        bool paired = false;

        for (size_t i = 0; i < bounds.size() && ! paired; ++i)
        {
            if (! taken[i] && bounds[i].width == wanted.width && bounds[i].height == wanted.height)
            {
                taken[i] = true;
                paired = true;
            }
        }

        if (! paired)
            return false;
    }

    return true;
}

bool DisplayArrangement::getBound (size_t index, OutputBound& bound) const
{
    if (index >= bounds.size())
    {
        bound = {};
        return false;
    }

    bound = bounds[index];
    return true;
}

bool DisplayArrangement::operator== (const DisplayArrangement& other) const
{
    // rightmostBound is left out because getRightmostBound() may fill it in later, and that must
    // not change whether two arrangements are equal.
    return width == other.width && height == other.height && bounds == other.bounds && sortBounds == other.sortBounds;
}

const DisplayArrangement& DisplayArrangement::better (const DisplayArrangement& incumbent,
                                                      const DisplayArrangement& candidate, float ratio)
{
    if (incumbent.bounds.empty())
        return candidate;

    if (candidate.bounds.empty())
        return incumbent;

    // The quotients are taken in single precision and compared in double, as they always were.
    const float occupation1 = incumbent.getOccupation(), occupation2 = candidate.getOccupation();
    // Measured against the incumbent: 0.90 against 0.85 differs by about 6% and leaves the choice
    // to the ratio, while 0.90 against 0.75 differs by about 17% and the fuller one wins.
    const float occupationChange = std::abs (occupation1 - occupation2) / occupation1;

    if ((double) occupationChange > 0.1 && occupation1 != occupation2)
        return occupation1 > occupation2 ? incumbent : candidate;

    // Compares the ratios and their inverses and takes the worse, so that very tall layouts count
    // as far off as well as very wide ones. For a wanted 16:9, 3840x1080 is about 1.78 away and
    // 1920x2160 about 0.89, so the stack wins.
    const auto distance = [ratio] (float r)
    {
        return std::max (std::abs (1.0f / r - 1.0f / ratio), std::abs (r - ratio));
    };

    const float distance1 = distance (incumbent.getRatio()), distance2 = distance (candidate.getRatio());
    // A candidate that hits the ratio exactly makes the divisor 0. The quotient is then infinite
    // and the candidate wins, or, if both hit it, not a number, which fails the test and leaves
    // the choice to the order of ids.
    const float distanceChange = std::abs (distance1 - distance2) / distance2;

    if ((double) distanceChange > 0.05 && distance1 != distance2)
        return distance1 < distance2 ? incumbent : candidate;

    // Equal counts keep the incumbent, so between equals the arrangement found earlier wins.
    return candidate.countOrderBreaks() < incumbent.countOrderBreaks() ? candidate : incumbent;
}

bool DisplayArrangement::search (const std::vector<OutputBound>& bounds, DisplayArrangement& result,
                                 juce::String& error, int32_t sortBounds, float ratio,
                                 uint64_t maxWidth, uint64_t maxHeight)
{
    if (bounds.empty())
        return false;

    std::vector<DisplayArrangement> candidates;

    if (! arrangementPackingPass (bounds, candidates, error, PlacementRule::Leftmost, sortBounds, maxWidth, maxHeight))
        return false;

    // The result can be ignored: the checks that make a pass fail depend only on the bounds and
    // the limits, and the first pass has already met them with the same values.
    arrangementPackingPass (bounds, candidates, error, PlacementRule::BottomLeft, sortBounds, maxWidth, maxHeight);

    if (candidates.empty())
    {
        error = "No possible arrangement found with current restrictions.";
        return false;
    }

    // Starts without bounds, so better() takes the first candidate whatever its quality.
    DisplayArrangement best (sortBounds);

    for (auto& candidate : candidates)
        best = better (best, candidate, ratio);

    result = best;
    return true;
}

std::ostream& operator<< (std::ostream& stream, const DisplayArrangement& arrangement)
{
    stream << "Arrangement:\n"
           << "Width = " << arrangement.width << "\n"
           << "Height = " << arrangement.height << "\n"
           << "Ratio = " << arrangement.getRatio() << "\n"
           << "Occupation = " << arrangement.getOccupation() << "\n";

    for (auto& bound : arrangement.bounds)
        stream << bound << "\n";

    return stream;
}

} // namespace pedid
