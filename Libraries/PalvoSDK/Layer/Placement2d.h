#pragma once

#include "PalvoSDK/Element/Element.h"

#include <glm/vec2.hpp>

namespace palvo
{

//==============================================================================
/** Where a texture is placed on its canvas (anchor, transform): the `placement` of a texture
    renderer, and the extractor of a canvas that shows a part of another. Abstract: the kinds of 2D
    placements derive from it; as far as it is built here it adds a scale factor to an element. */
class Placement2d : public Element
{
public:
    Placement2d();

    /** How much of its canvas the placement keeps, per axis: a canvas extracted through it is the
        source's size and resolution times this. (1, 1) here: the whole canvas. */
    virtual glm::vec2 getScaleFactor() const        { return { 1.0f, 1.0f }; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Placement2d": abstract, base "Element". */
class Placement2dClass : public zek::CppClassOf<Placement2d, Placement2dClass>
{ public: Placement2dClass(); };

} // namespace palvo
