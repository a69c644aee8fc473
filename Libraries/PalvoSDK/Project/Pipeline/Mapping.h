#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/** A content mapping (a virtual screen of a pipeline): what scenes draw into, like a content area,
    at its own `resolution` (1024 × 1024 when made through the class); it scopes the elements inside
    it and loads its layers on every server; the pipeline alone sets `isDefaultTarget` (read-only).
    Abstract: no kind of it exists in this system. */
class Mapping : public AnnotatedElement
{
public:
    Mapping();
    ~Mapping() override;

    zek::Boolean isDefaultTarget;
    ImageResolution resolution;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Mapping": abstract, base "AnnotatedElement", friendlyName "Content Mapping";
    isDefaultTarget (Boolean, advanced, read-only), resolution (ImageResolution, 1024 × 1024). */
class MappingClass : public zek::CppClassOf<Mapping, MappingClass>
{ public: MappingClass(); };

} // namespace palvo
