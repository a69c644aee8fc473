#pragma once

#include "PalvoSDK/Element/Element.h"

namespace palvo
{

//==============================================================================
/** A content mapping (a virtual screen of a pipeline): an element that scopes the elements inside it
    and loads its layers on every server. Abstract: no kind of it exists in this system. */
class Mapping : public AnnotatedElement
{
public:
    Mapping();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Mapping": abstract, base "AnnotatedElement", friendlyName "Content Mapping". */
class MappingClass : public zek::CppClassOf<Mapping, MappingClass>
{ public: MappingClass(); };

} // namespace palvo
