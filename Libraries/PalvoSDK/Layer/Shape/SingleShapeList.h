#pragma once

#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** One shape, `shape` ("WeakPointer(Shape)", empty when new), with its `placement` ("Matrix4d",
    the identity): 1 shape when it is set, else none; it is placed with the scaling by the
    resolution times the matrix times `placement`. Rendering thread. */
class SingleShapeList : public ShapeList
{
public:
    SingleShapeList();
    ~SingleShapeList() override;

    graphics::Matrix4d placement;
    zek::WeakPointer<Shape> shape;

    /** Sets `placement` and `shape` (with notification). */
    void set (const glm::mat4& matrix, Shape* newShape);

    static zek::Class* getStaticClass() noexcept;

protected:
    bool visitShapes (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback) override;
    int countShapes() override;
};

/** The meta-class "SingleShapeList": base "ShapeList", `placement` and `shape`. */
class SingleShapeListClass : public zek::CppClassOf<SingleShapeList, SingleShapeListClass>
{ public: SingleShapeListClass(); };

} // namespace palvo
