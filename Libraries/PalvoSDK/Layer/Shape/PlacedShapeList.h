#pragma once

#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/** Another list, `subList` ("WeakPointer(ShapeList)", empty when new), seen through `placement`
    ("Matrix4d", the identity): its shapes, each with matrix × `placement` × its own placement;
    none without a sub-list. Rendering thread. */
class PlacedShapeList : public ShapeList
{
public:
    PlacedShapeList();
    ~PlacedShapeList() override;

    graphics::Matrix4d placement;
    zek::WeakPointer<ShapeList> subList;

    static zek::Class* getStaticClass() noexcept;

protected:
    bool visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor) override;
    int countShapes() override;
};

/** The meta-class "PlacedShapeList": base "ShapeList", `placement` and `subList`. */
class PlacedShapeListClass : public zek::CppClassOf<PlacedShapeList, PlacedShapeListClass>
{ public: PlacedShapeListClass(); };

} // namespace palvo
