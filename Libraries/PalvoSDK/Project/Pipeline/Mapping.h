#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/** A content mapping (a virtual screen of a pipeline): an element that scopes the elements inside it
    and loads its layers on every server. `isDefaultTarget` belongs to the pipeline: true while its
    parameters' `defaultTarget` designates the mapping. Abstract: no kind of it exists in this system. */
class Mapping : public AnnotatedElement
{
public:
    Mapping();
    ~Mapping() override;

    zek::Boolean isDefaultTarget;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Mapping": abstract, base "AnnotatedElement", friendlyName "Content Mapping";
    isDefaultTarget (Boolean, read-only, advanced). */
class MappingClass : public zek::CppClassOf<Mapping, MappingClass>
{ public: MappingClass(); };

} // namespace palvo
