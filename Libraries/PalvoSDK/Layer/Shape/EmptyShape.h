#pragma once

#include "PalvoSDK/Layer/Shape/Shape.h"

namespace palvo
{

//==============================================================================
/** No figure: its snippet answers `isEmpty` true, the signed distance 1e9 and the edge position 0
    everywhere; on the CPU it is open, its box is empty, it has no outline, no edge point and an
    edge of 0. No variables of its own. Rendering thread. */
class EmptyShape : public Shape
{
public:
    Box2d computeBoundingBox() const override   { return {}; }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "EmptyShape": base "Shape", the snippet "EmptyShape.pglsl". */
class EmptyShapeClass : public ShaderClassOf<EmptyShape, EmptyShapeClass>
{ public: EmptyShapeClass(); };

} // namespace palvo
