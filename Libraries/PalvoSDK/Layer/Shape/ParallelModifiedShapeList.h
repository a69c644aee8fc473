#pragma once

#include "PalvoSDK/Layer/Shape/ShapeContext.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class ParallelShapeModifier;

//==============================================================================
/**
    What a parallel shape modifier makes of a sub-list: each shape of the sub-list, in order,
    replaced by the modifier's shape for it (ParallelShapeModifier::modifyShape), placed like the
    shape it replaces; a shape for which the modifier has none is left out. The modifier is given
    the shape's context: its index from 0, the count, the edge lengths of the shapes before it
    (whether or not they were left out), its own and the sub-list's edge lengths, signed distances
    (`distanceType` 2) within 100 pixels. It counts as its sub-list (0 without one). No declared
    variables. Rendering thread.
*/
class ParallelModifiedShapeList : public ShapeList
{
public:
    ParallelModifiedShapeList();
    ~ParallelModifiedShapeList() override;

    /** The list modified (not owned). */
    zek::WeakPointer<ShapeList> subList;

    /** Sets the modifier and the sub-list. */
    void set (ParallelShapeModifier* modifier, ShapeList* list);
    ParallelShapeModifier* getModifier();

    static zek::Class* getStaticClass() noexcept;

protected:
    bool visitShapes (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback) override;
    int countShapes() override;

private:
    zek::WeakPointer<ParallelShapeModifier> modifier;
    ShapeContext context;
};

/** The meta-class "ParallelModifiedShapeList": base "ShapeList", no variables. */
class ParallelModifiedShapeListClass : public zek::CppClassOf<ParallelModifiedShapeList, ParallelModifiedShapeListClass>
{ public: ParallelModifiedShapeListClass(); };

} // namespace palvo
