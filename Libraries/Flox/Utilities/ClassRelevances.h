#pragma once

#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectMap.h"

namespace flox
{

//==============================================================================
/** How relevant each class is to a search: a map from class names to non-negative weights. */
class ClassRelevances : public zek::StringMap<zek::PositiveReal>
{
public:
    ClassRelevances() = default;
};

/** The meta-class "ClassRelevances": base "Map({key=String,value=PositiveReal})"; creates an empty map. */
class ClassRelevancesClass : public zek::CppClassOf<ClassRelevances, ClassRelevancesClass>
{
public:
    ClassRelevancesClass() : CppClassOf ({ "Map({key=String,value=PositiveReal})" }) {}
};

} // namespace flox
