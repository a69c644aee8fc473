#pragma once

#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** One shape, `shape` ("WeakPointer(Shape)", empty when new), with its `placement` ("Matrix4d",
    the identity): 1 shape when it is set, else none. Rendering thread. */
class SingleShapeList : public ShapeList
{
public:
    SingleShapeList();
    ~SingleShapeList() override;

    graphics::Matrix4d placement;
    zek::WeakPointer<Shape> shape;

    /** Sets `placement` (normalised coordinates of the shape to those of the list) and `shape`,
        notified. */
    void set (const glm::mat4& matrix, Shape* newShape);
    /** Places the shape with the scale by resolution × matrix × `placement`. */
    bool forEachShape (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback) override;
    using ShapeList::forEachShape;

    static zek::Class* getStaticClass() noexcept;

protected:
    bool visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor) override;
    int countShapes() override;
};

/** The meta-class "SingleShapeList": base "ShapeList", `placement` and `shape`. */
class SingleShapeListClass : public zek::CppClassOf<SingleShapeList, SingleShapeListClass>
{ public: SingleShapeListClass(); };

} // namespace palvo
