#pragma once

#include "Zek/Core/Class.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace flox
{

//==============================================================================
/** The shape of one cable: a polyline from its start point to its end point, in integer pixels.

    A layout algorithm (CablesLayoutAlgorithm) fills it. The lists are plain members, not declared
    variables: copying a path through copyTo() does not copy them. Message thread only.
*/
class CablePath : public zek::Object
{
public:
    CablePath() = default;

    /** The polyline, from the start point to the end point. */
    std::vector<juce::Point<int>> points;

    /** The top-left pixels of the grid cells the cable crosses, from the start cell to the end
        cell. Only a grid layout (AStarCablesLayoutAlgorithm) fills it; it is what that layout's
        addCable() and removeCable() mark. */
    std::vector<juce::Point<int>> cells;
};

/** The meta-class "CablePath": no variables; creates an empty path. */
class CablePathClass : public zek::CppClassOf<CablePath, CablePathClass>
{
public:
    CablePathClass() : CppClassOf ({ "Object" }) {}
};

} // namespace flox
