#include "Flox/Utilities/AStarCablesLayoutAlgorithm.h"

namespace flox
{

AStarCablesLayoutAlgorithm::AStarCablesLayoutAlgorithm (int w, int h, int cell)
    : width (juce::jmax (0, w)), height (juce::jmax (0, h)), cellSize (juce::jmax (1, cell))
{
}

} // namespace flox
