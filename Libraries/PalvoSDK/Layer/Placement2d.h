#pragma once

#include "PalvoSDK/Element/Element.h"

namespace palvo
{

//==============================================================================
/** Where a texture is placed on its canvas (anchor, transform): the `placement` of a texture
    renderer. Abstract: the kinds of 2D placements derive from it; as far as it is built here it adds
    nothing to an element. */
class Placement2d : public Element
{
public:
    Placement2d();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Placement2d": abstract, base "Element". */
class Placement2dClass : public zek::CppClassOf<Placement2d, Placement2dClass>
{ public: Placement2dClass(); };

} // namespace palvo
