#include "Flox/Utilities/StraightCablesLayoutAlgorithm.h"

#include <limits>

namespace flox
{

bool StraightCablesLayoutAlgorithm::computePath (juce::Point<int> start, juce::Point<int> end, CablePath& path)
{
    const int d = end.x >= start.x ? stubLength : -stubLength;

    // Points at the very edge of the integer range keep their stubs inside it.
    auto offset = [] (int x, int delta)
    {
        return (int) juce::jlimit<std::int64_t> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                                 (std::int64_t) x + delta);
    };

    const juce::Point<int> route[] = { start, { offset (start.x, d), start.y }, { offset (end.x, -d), end.y }, end };
    path.points.insert (path.points.begin(), std::begin (route), std::end (route));
    return true;
}

} // namespace flox
