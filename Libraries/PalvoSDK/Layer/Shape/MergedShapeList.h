#pragma once

#include "PalvoSDK/Graphics/Geometry/SdfMergeOptions.h"
#include "PalvoSDK/Layer/Shape/EmptyShape.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>
#include <vector>

namespace palvo
{

//==============================================================================
/**
    The merge of `addedShapes` into `existingShapes` (both "WeakPointer(ShapeList)", empty when new)
    under `options` (the merger, its opacity and the joiner; not a declared variable: whoever
    merges sets it, passThrough at opacity 0 when new):
    - `passThrough`: the existing shapes, then the added ones (the counts add up);
    - `replace` at opacity 1: the added shapes alone;
    - every other merge: one MergedShape, whose existing and added parts are each list's shape with
      its placement in the list (an EmptyShape for an empty or missing list, and for a list of
      several shapes the union of its shapes, merged pairwise into a balanced tree without a seam,
      their edges one after another).
    The merged shape and the unions are the list's own, rebuilt in place on each visit. Rendering
    thread.
*/
class MergedShapeList : public ShapeList
{
public:
    MergedShapeList();
    ~MergedShapeList() override;

    zek::WeakPointer<ShapeList> existingShapes;
    zek::WeakPointer<ShapeList> addedShapes;

    SdfMergeOptions options;

    /** Whether the options merge both lists into one shape (neither passThrough nor replace at
        full opacity). */
    bool mergesIntoOneShape() const             { return getMode() == Mode::merge; }

    /** The shape that stands for both lists when they merge into one (as the last visit built it). */
    MergedShape& getMergedShape() noexcept      { return merged; }

    /** The one shape that stands for list as a merge would take it, with its placement in the list
        written into shapePlacement: its only shape, the union of its shapes (the list's own, reused
        by the next call), or null for an empty list. */
    Shape* getUnionOf (ShapeList& list, glm::mat4& shapePlacement);

    static zek::Class* getStaticClass() noexcept;

protected:
    bool visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor) override;
    int countShapes() override;

private:
    enum class Mode { concatenate, addedOnly, merge };
    Mode getMode() const;

    /** The one shape that stands for list, with its placement in the list; unions are taken from
        the list's own, from the index nextUnion on. */
    Shape& collapse (ShapeList* list, glm::mat4& shapePlacement, size_t& nextUnion);

    MergedShape merged;
    EmptyShape empty;
    std::vector<std::unique_ptr<MergedShape>> unions;
};

/** The meta-class "MergedShapeList": base "ShapeList", `existingShapes` and `addedShapes`. */
class MergedShapeListClass : public zek::CppClassOf<MergedShapeList, MergedShapeListClass>
{ public: MergedShapeListClass(); };

} // namespace palvo
