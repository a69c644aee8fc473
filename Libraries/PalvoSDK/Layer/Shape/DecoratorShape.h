#pragma once

#include "PalvoSDK/Layer/Shape/Shape.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    A shape that stands for another: its snippet forwards every question but `isEmpty` (false) to
    `shape` ("WeakPointer(Shape)", empty when new), and so does every operation on the CPU; without
    a shape it is open, its box is empty, it has no edge point and an edge of 0.

    Placing the decorator places the decorated shape with the same matrix; the decorator's edge
    length goes stale when the decorated one's changes, and its version is the decorated one's plus
    its own change count. Abstract. Rendering thread.
*/
class DecoratorShape : public Shape
{
public:
    DecoratorShape();
    ~DecoratorShape() override;

    zek::WeakPointer<Shape> shape;

    bool isClosed() const override;
    float valueHook1 (float value) override;
    float valueHook2 (float value) override;
    Box2d computeBoundingBox() const override;
    void buildPath (Path2d& path) override;
    void placeShape (const glm::mat4& matrix, const glm::vec2& resolution) override;
    bool computeEdgePoint (float edgePosition, glm::vec2& position, glm::vec2& tangent, glm::vec2& normal) override;
    float computeEdgeLength() override;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The decorated shape, unless there is none, it is this one or a cycle of decorators is
        already being followed. */
    Shape* getDecorated() const;

    /** fn (decorated) with the decorator marked as forwarding (a cycle answers neutral). */
    template <class Result, class Fn>
    Result forward (Result neutral, Fn&& fn) const
    {
        auto* decorated = getDecorated();

        if (decorated == nullptr)
            return neutral;

        ReentryScope scope (forwarding);
        return fn (*decorated);
    }

private:
    double lastDecoratedEdgeLength = 0.0;
};

/** The meta-class "DecoratorShape": abstract, base "Shape", `shape`, the snippet
    "DecoratorShape.pglsl". */
class DecoratorShapeClass : public ShaderClassOf<DecoratorShape, DecoratorShapeClass>
{ public: DecoratorShapeClass(); };

} // namespace palvo
