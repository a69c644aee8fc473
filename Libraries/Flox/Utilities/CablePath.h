#pragma once

#include "Zek/Core/Class.h"

#include <juce_graphics/juce_graphics.h>

namespace flox
{

//==============================================================================
/** The route of one cable between two points, as a list of points (empty at first). */
class CablePath : public zek::Object
{
public:
    CablePath() = default;

    std::vector<juce::Point<float>> points;
};

/** The meta-class "CablePath": no variables; creates an empty path. */
class CablePathClass : public zek::CppClassOf<CablePath, CablePathClass>
{
public:
    CablePathClass() : CppClassOf ({ "Object" }) {}
};

} // namespace flox
