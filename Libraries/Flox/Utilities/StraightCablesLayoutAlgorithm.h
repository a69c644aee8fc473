#pragma once

#include "Flox/Utilities/CablesLayoutAlgorithm.h"

namespace flox
{

//==============================================================================
/** Cables drawn straight from their start to their end. */
class StraightCablesLayoutAlgorithm : public CablesLayoutAlgorithm
{
public:
    StraightCablesLayoutAlgorithm() = default;
};

/** The meta-class "StraightCablesLayoutAlgorithm": no variables. */
class StraightCablesLayoutAlgorithmClass : public zek::CppClassOf<StraightCablesLayoutAlgorithm, StraightCablesLayoutAlgorithmClass>
{
public:
    StraightCablesLayoutAlgorithmClass() : CppClassOf ({ "CablesLayoutAlgorithm" }) {}
};

} // namespace flox
