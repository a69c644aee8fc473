#pragma once

#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** Another list, `subList` ("WeakPointer(ShapeList)", empty when new), seen through `placement`
    ("Matrix4d", the identity): the sub-list's iteration under matrix × `placement`; none without
    a sub-list. Rendering thread. */
class PlacedShapeList : public ShapeList
{
public:
    PlacedShapeList();
    ~PlacedShapeList() override;

    graphics::Matrix4d placement;
    zek::WeakPointer<ShapeList> subList;

    /** Sets `placement` and `subList` (with notification). */
    void set (const glm::mat4& matrix, ShapeList* list);

    static zek::Class* getStaticClass() noexcept;

protected:
    bool visitShapes (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback) override;
    int countShapes() override;
};

/** The meta-class "PlacedShapeList": base "ShapeList", `placement` and `subList`. */
class PlacedShapeListClass : public zek::CppClassOf<PlacedShapeList, PlacedShapeListClass>
{ public: PlacedShapeListClass(); };

} // namespace palvo
