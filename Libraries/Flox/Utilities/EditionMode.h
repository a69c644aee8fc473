#pragma once

#include "Zek/Core/Class.h"

namespace flox
{

//==============================================================================
/** The meta-class "EditionMode": a class known to reflection only (abstract, base "Object", no
    variables); no compiled class stands behind it. */
class EditionModeClass : public zek::CppClassOf<zek::Object, EditionModeClass>
{
public:
    EditionModeClass() : CppClassOf ({ "Object", true }) {}
};

} // namespace flox
