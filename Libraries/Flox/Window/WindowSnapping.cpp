#include "Flox/Window/WindowSnapping.h"

#include <cstdint>

namespace flox
{

namespace
{
    /** The edge nearest to a window's near or far edge along one axis, over all candidates. */
    struct NearestEdge
    {
        std::int64_t coordinate = 0;
        std::int64_t distance = 100;   // edges farther than this are never considered

        void test (std::int64_t windowEdge, std::int64_t edge) noexcept
        {
            const auto d = std::abs (windowEdge - edge);

            if (d < distance)
            {
                distance = d;
                coordinate = edge;
            }
        }
    };

    /** One axis: start and size of the window, and each candidate's start and end. */
    template <typename Start, typename End>
    int snapAxis (std::int64_t proposed, std::int64_t size,
                  const std::vector<juce::Rectangle<int>>& displayAreas,
                  const std::vector<juce::Rectangle<int>>& otherWindows,
                  Start startOf, End endOf)
    {
        NearestEdge nearest;
        const auto near = proposed, far = proposed + size;

        for (auto* candidates : { &displayAreas, &otherWindows })
        {
            for (auto& r : *candidates)
            {
                const std::int64_t start = startOf (r), end = endOf (r);
                nearest.test (near, start);
                nearest.test (near, end);
                nearest.test (far, end);
                nearest.test (far, start);
            }
        }

        if (nearest.distance > WindowSnapping::snapDistance)
            return (int) proposed;

        // The near edge only when strictly nearer: on a tie the far edge is aligned.
        if (std::abs (near - nearest.coordinate) < std::abs (far - nearest.coordinate))
            return (int) nearest.coordinate;

        return (int) (nearest.coordinate - size);
    }
}

juce::Rectangle<int> WindowSnapping::snap (juce::Rectangle<int> proposed,
                                           const std::vector<juce::Rectangle<int>>& displayAreas,
                                           const std::vector<juce::Rectangle<int>>& otherWindows)
{
    // Edges in 64 bits: a rectangle's far edge may lie past the end of the integer range.
    const auto x = snapAxis (proposed.getX(), proposed.getWidth(), displayAreas, otherWindows,
                             [] (const juce::Rectangle<int>& r) { return (std::int64_t) r.getX(); },
                             [] (const juce::Rectangle<int>& r) { return (std::int64_t) r.getX() + r.getWidth(); });
    const auto y = snapAxis (proposed.getY(), proposed.getHeight(), displayAreas, otherWindows,
                             [] (const juce::Rectangle<int>& r) { return (std::int64_t) r.getY(); },
                             [] (const juce::Rectangle<int>& r) { return (std::int64_t) r.getY() + r.getHeight(); });

    return proposed.withPosition (x, y);
}

} // namespace flox
