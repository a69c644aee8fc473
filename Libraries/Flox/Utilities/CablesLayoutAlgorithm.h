#pragma once

#include "Zek/Core/Class.h"

namespace flox
{

//==============================================================================
/** The way cables are routed between the widgets they join: the kinds of layout derive from it. */
class CablesLayoutAlgorithm : public zek::Object
{
public:
    CablesLayoutAlgorithm() = default;
};

/** The meta-class "CablesLayoutAlgorithm": abstract, no variables. */
class CablesLayoutAlgorithmClass : public zek::CppClassOf<CablesLayoutAlgorithm, CablesLayoutAlgorithmClass>
{
public:
    CablesLayoutAlgorithmClass() : CppClassOf ({ "Object", true }) {}
};

} // namespace flox
