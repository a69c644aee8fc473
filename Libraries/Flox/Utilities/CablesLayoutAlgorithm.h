#pragma once

#include "Flox/Utilities/CablePath.h"

#include <cstdint>

namespace flox
{

//==============================================================================
/** The way cables are routed between the points they join: the kinds of layout derive from it.

    A layout computes the path of one cable at a time. Layouts that route around things keep a
    model of the screen that the caller keeps in step: the routed area (setGridSize), the
    rectangles to avoid (obstacles) or to cross only at a cost (soft obstacles), and the cables
    already laid (addCable). Coordinates are integer pixels. Message thread only.
*/
class CablesLayoutAlgorithm : public zek::Object
{
public:
    CablesLayoutAlgorithm() = default;

    /** Computes the path of a cable from start to end into path. Returns false when no path was
        found; the path is then left as it was. */
    virtual bool computePath (juce::Point<int> start, juce::Point<int> end, CablePath& path) = 0;

    /** Sets the routed area (width by height pixels, from the origin) and the side of its cells. */
    virtual void setGridSize (std::uint64_t width, std::uint64_t height, std::uint64_t cellSize) = 0;

    /** Marks a rectangle that cables must not cross. */
    virtual void addObstacle (juce::Rectangle<int> area) = 0;
    /** Frees a rectangle again, whatever marked it. */
    virtual void removeObstacle (juce::Rectangle<int> area) = 0;

    /** Notes a routed cable, so that later cables avoid the places it crosses where they can. */
    virtual void addCable (const CablePath& path) = 0;
    /** Forgets a cable noted by addCable(). */
    virtual void removeCable (const CablePath& path) = 0;
    /** Forgets every cable noted by addCable(). */
    virtual void removeAllCables() = 0;

    /** Marks a rectangle that cables may cross at a higher cost. */
    virtual void addSoftObstacle (juce::Rectangle<int> area) = 0;
    /** Frees a rectangle again, whatever marked it. */
    virtual void removeSoftObstacle (juce::Rectangle<int> area) = 0;

    /** Draws the layout's model of the screen, for debugging. Draws nothing by default. */
    virtual void paintGrid (juce::Graphics&) {}
};

/** The meta-class "CablesLayoutAlgorithm": abstract, no variables. */
class CablesLayoutAlgorithmClass : public zek::CppClassOf<CablesLayoutAlgorithm, CablesLayoutAlgorithmClass>
{
public:
    CablesLayoutAlgorithmClass() : CppClassOf ({ "Object", true }) {}
};

} // namespace flox
