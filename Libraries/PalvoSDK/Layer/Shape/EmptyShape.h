#pragma once

#include "PalvoSDK/Layer/Shape/Shape.h"

namespace palvo
{

//==============================================================================
/** No figure: its snippet answers `isEmpty` true, the signed distance 1e9 and the edge position 0
    everywhere. No variables of its own. Rendering thread. */
class EmptyShape : public Shape
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "EmptyShape": base "Shape", the snippet "EmptyShape.pglsl". */
class EmptyShapeClass : public ShaderClassOf<EmptyShape, EmptyShapeClass>
{ public: EmptyShapeClass(); };

} // namespace palvo
