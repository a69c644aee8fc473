#pragma once

#include "Zek/Core/Class.h"

namespace flox
{

//==============================================================================
/** What a search widget searches: the kinds of search derive from it. */
class SearchInterface : public zek::Object
{
public:
    SearchInterface() = default;
};

/** The meta-class "SearchInterface": abstract, no variables. */
class SearchInterfaceClass : public zek::CppClassOf<SearchInterface, SearchInterfaceClass>
{
public:
    SearchInterfaceClass() : CppClassOf ({ "Object", true }) {}
};

} // namespace flox
