#pragma once

#include "PalvoSDK/Layer/Shape/DecoratorShape.h"

namespace palvo
{

//==============================================================================
/**
    A decorated shape with `transform` ("Matrix4d", the identity): placing it with a matrix places
    the decorated shape with that matrix times `transform`. Its snippet hands positions to the
    decorated shape unchanged (the transform reaches it through that shape's placement).
    Rendering thread.
*/
class PlacedShape : public DecoratorShape
{
public:
    PlacedShape();
    ~PlacedShape() override;

    graphics::Matrix4d transform;

    static zek::Class* getStaticClass() noexcept;

protected:
    glm::mat4 getDecoratedPlacement() override  { return placement.getMatrix() * transform.getMatrix(); }
};

/** The meta-class "PlacedShape": base "DecoratorShape", `transform`, the snippet "PlacedShape.pglsl". */
class PlacedShapeClass : public ShaderClassOf<PlacedShape, PlacedShapeClass>
{ public: PlacedShapeClass(); };

} // namespace palvo
