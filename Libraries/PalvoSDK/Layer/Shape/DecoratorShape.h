#pragma once

#include "PalvoSDK/Layer/Shape/Shape.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    A shape that stands for another: its snippet forwards every question but `isEmpty` (false) to
    `shape` ("WeakPointer(Shape)", empty when new). Placing the decorator places the decorated shape
    with the matrix of getDecoratedPlacement() and takes over its edge length (0 without one).
    Abstract. Rendering thread.
*/
class DecoratorShape : public Shape
{
public:
    DecoratorShape();
    ~DecoratorShape() override;

    zek::WeakPointer<Shape> shape;

    static zek::Class* getStaticClass() noexcept;

protected:
    void updatePlacedValues (const glm::vec2& canvasResolution) override;
    /** The matrix the decorated shape is placed with: the decorator's own placement. */
    virtual glm::mat4 getDecoratedPlacement()   { return placement.getMatrix(); }
};

/** The meta-class "DecoratorShape": abstract, base "Shape", `shape`, the snippet
    "DecoratorShape.pglsl". */
class DecoratorShapeClass : public ShaderClassOf<DecoratorShape, DecoratorShapeClass>
{ public: DecoratorShapeClass(); };

} // namespace palvo
