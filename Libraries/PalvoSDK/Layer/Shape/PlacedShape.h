#pragma once

#include "PalvoSDK/Layer/Shape/DecoratorShape.h"

namespace palvo
{

//==============================================================================
/**
    A decorated shape with `transform` ("Matrix4d", the identity): placing it with a matrix places
    the decorated shape with that matrix times `transform`; its box is the decorated one's through
    `transform`. Its version sums the change counts of `transform` and `shape` and the decorated
    shape's version. Its snippet hands positions to the decorated shape unchanged (the transform
    reaches it through that shape's placement). Rendering thread.
*/
class PlacedShape : public DecoratorShape
{
public:
    PlacedShape();
    ~PlacedShape() override;

    graphics::Matrix4d transform;

    Box2d computeBoundingBox() const override;
    void placeShape (const glm::mat4& matrix, const glm::vec2& resolution) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PlacedShape": base "DecoratorShape", `transform`, the snippet "PlacedShape.pglsl". */
class PlacedShapeClass : public ShaderClassOf<PlacedShape, PlacedShapeClass>
{ public: PlacedShapeClass(); };

} // namespace palvo
