#pragma once

#include "Flox/Utilities/SearchInterface.h"

namespace flox
{

//==============================================================================
/** A search among classes: it tells which classes it accepts. */
class ClassSearchInterface : public SearchInterface
{
public:
    ClassSearchInterface() = default;

    /** Whether a class is one of the search's candidates. */
    virtual bool acceptsClass (zek::Class& cls) = 0;
};

/** The meta-class "ClassSearchInterface": abstract, no variables. */
class ClassSearchInterfaceClass : public zek::CppClassOf<ClassSearchInterface, ClassSearchInterfaceClass>
{
public:
    ClassSearchInterfaceClass() : CppClassOf ({ "SearchInterface", true }) {}
};

} // namespace flox
