#pragma once

#include "Flox/Utilities/CablesLayoutAlgorithm.h"

namespace flox
{

//==============================================================================
/** Cables drawn almost straight: four points, with a short horizontal stub leaving the start and
    one entering the end, both pointing from the start towards the end. Obstacles and other cables
    are ignored. Message thread only.
*/
class StraightCablesLayoutAlgorithm : public CablesLayoutAlgorithm
{
public:
    StraightCablesLayoutAlgorithm() = default;

    /** The length of the horizontal stubs at both ends, in pixels. */
    static constexpr int stubLength = 10;

    /** Puts start, (start.x ± stubLength, start.y), (end.x ∓ stubLength, end.y) and end in front
        of the path's points (the stubs point right when end.x >= start.x, else left). Points
        already in the path stay after them; cells are not touched. Always succeeds. */
    bool computePath (juce::Point<int> start, juce::Point<int> end, CablePath& path) override;

    void setGridSize (std::uint64_t, std::uint64_t, std::uint64_t) override {}
    void addObstacle (juce::Rectangle<int>) override {}
    void removeObstacle (juce::Rectangle<int>) override {}
    void addCable (const CablePath&) override {}
    void removeCable (const CablePath&) override {}
    void removeAllCables() override {}
    void addSoftObstacle (juce::Rectangle<int>) override {}
    void removeSoftObstacle (juce::Rectangle<int>) override {}
};

/** The meta-class "StraightCablesLayoutAlgorithm": no variables. */
class StraightCablesLayoutAlgorithmClass : public zek::CppClassOf<StraightCablesLayoutAlgorithm, StraightCablesLayoutAlgorithmClass>
{
public:
    StraightCablesLayoutAlgorithmClass() : CppClassOf ({ "CablesLayoutAlgorithm" }) {}
};

} // namespace flox
