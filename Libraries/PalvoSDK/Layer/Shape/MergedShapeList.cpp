/*
 * Presents two shape lists as one, after configure has set the lists, merger, opacity and joiner.
 * Counting and visiting take the same branches: both lists in turn, the added list alone, or one
 * union of each side merged into a single shape. mergeShapes builds that shape in a reusable slot,
 * as a live merge or rasterised through the slot's renderer. The two must be changed together, or
 * the count stops matching the visit.
 */
#include "PalvoSDK/Layer/Shape/MergedShapeList.h"

#include "PalvoSDK/Layer/Shape/ShapeJoinerOptions.h"
#include "PalvoSDK/StaticClass.h"

#include <cmath>

namespace palvo
{

namespace
{
    int countOf (ShapeList* list)
    {
        return list != nullptr ? list->getNumShapes() : 0;
    }
}

MergedShapeList::MergedShapeList()
{
    existingShapes.setParent (this);
    addedShapes.setParent (this);
    joiner.setParent (this);

    for (auto* slot : { &slotA, &slotB })
    {
        slot->merged.setParent (this);
        slot->rendered.setParent (this);
    }
}

MergedShapeList::~MergedShapeList() = default;

void MergedShapeList::configure (ShapeList* existing, ShapeList* added, juce::int64 newMerger, double newMergeOpacity,
                                 ShapeJoinerOptions* joinerOptions, bool rasterize)
{
    if (existingShapes.get() != existing)
        existingShapes.set (existing, false);

    if (addedShapes.get() != added)
        addedShapes.set (added, false);

    if (joiner.get() != joinerOptions)
        joiner.set (joinerOptions, false);

    merger = newMerger;
    // 1.5 becomes 1, while NaN and both infinities become 0, so the exact comparison with 1.0 in
    // handsOutAddedOnly works on a clean range.
    mergeOpacity = std::isfinite (newMergeOpacity) ? juce::jlimit (0.0, 1.0, newMergeOpacity) : 0.0;
    rasterizeMerges = rasterize;
}

ShapeJoinerOptions* MergedShapeList::getJoinerOptions()
{
    return joiner.get();
}

bool MergedShapeList::holdsInSlot (const Shape& shape, Slot slot) noexcept
{
    auto& s = getSlot (slot);
    // Compares addresses, so it tells whether the shape is the slot's own storage, which the next
    // merge in that slot overwrites.
    return &shape == &s.merged || &shape == &s.rendered;
}

bool MergedShapeList::handsOutBoth()
{
    // A missing list also counts as this case, so code that runs after this test may use both
    // pointers unchecked.
    return merger == SdfMerger::passThrough || existingShapes.get() == nullptr || addedShapes.get() == nullptr;
}

bool MergedShapeList::handsOutAddedOnly() const noexcept
{
    // At an opacity below 1 the existing shapes still show through, so replace then takes the
    // merging path.
    return merger == SdfMerger::replace && mergeOpacity == 1.0;
}

int MergedShapeList::countShapes()
{
    auto* existing = existingShapes.get();
    auto* added = addedShapes.get();

    if (handsOutBoth())
        return countOf (existing) + countOf (added);

    if (handsOutAddedOnly())
        return countOf (added);

    // As the iteration hands them out: a pass-through existing list's own existing shapes, then
    // one merged shape, or the side that has shapes when the other has none.
    int unmerged = 0;
    ShapeList* unionSource = existing;

    // Only the added side of a pass-through list takes part in the merge. If it holds 3 existing
    // and 2 added shapes and this list adds 1, the count is 3 + 1 = 4.
    if (auto* inner = dynamic_cast<MergedShapeList*> (existing); inner != nullptr && inner->merger == SdfMerger::passThrough)
    {
        unmerged = countOf (inner->existingShapes.get());
        unionSource = inner->addedShapes.get();
    }

    const auto a = countOf (unionSource), b = countOf (added);
    // An empty side means no merge, so the other side's shapes count one by one: 0 and 5 give 5, 2
    // and 5 give 1.
    return unmerged + (a == 0 ? b : (b == 0 ? a : 1));
}

bool MergedShapeList::visitShapes (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback)
{
    auto* existing = existingShapes.get();
    auto* added = addedShapes.get();

    if (handsOutBoth())
    {
        // False from the callback ends the whole visit, so the added list is not started after it.
        if (existing != nullptr && ! existing->forEachShape (resolution, matrix, callback))
            return false;

        return added == nullptr || added->forEachShape (resolution, matrix, callback);
    }

    if (handsOutAddedOnly())
        return added->forEachShape (resolution, matrix, callback);

    ShapeList* unionSource = existing;

    if (auto* inner = dynamic_cast<MergedShapeList*> (existing); inner != nullptr && inner->merger == SdfMerger::passThrough)
    {
        // The inner existing shapes go out unmerged and first, which keeps them below the merged
        // shape.
        if (auto* innerExisting = inner->existingShapes.get(); innerExisting != nullptr && ! innerExisting->forEachShape (resolution, matrix, callback))
            return false;

        unionSource = inner->addedShapes.get();
    }

    // The unions are taken with the identity because the merged shape is placed with matrix below;
    // using it here too would apply it twice.
    auto* u1 = unionSource != nullptr ? unionSource->getUnionShape (resolution, glm::mat4 (1.0f)) : nullptr;
    auto* u2 = added->getUnionShape (resolution, glm::mat4 (1.0f));

    // With no shape on one side, the other list is visited again with the real matrix and its
    // shapes stay separate.
    if (u1 == nullptr)
        return added->forEachShape (resolution, matrix, callback);

    if (u2 == nullptr)
        return unionSource->forEachShape (resolution, matrix, callback);

    // A callback that needs no rendering gets the live merge, which saves the rasterising pass.
    auto* merged = mergeShapes (u1, u2, resolution, Slot::b, callback.needsRendering());
    // mergeShapes may return a shape that is not placed yet, or placed without matrix, so the
    // final placement is made here.
    merged->placeShape (getResolutionScaling (resolution) * matrix, resolution);
    return callback.process (*merged);
}

Shape* MergedShapeList::mergeShapes (Shape* existing, Shape* added, glm::vec2 resolution, Slot slot, bool rasterize)
{
    auto* options = joiner.get();

    // A disabled joiner is treated like a missing one: null options and radius 0.
    if (options != nullptr && ! options->enabled.getValue())
        options = nullptr;

    const auto radius = options != nullptr ? options->getJoinerRadius() : 0.0;
    auto& s = getSlot (slot);

    // Slot b applies the configured merger and opacity; the other slot is a plain add at full
    // opacity, whatever was configured.
    if (slot == Slot::b)
        s.merged.options.set (merger, mergeOpacity, options, radius);
    else
        s.merged.options.set (SdfMerger::add, 1.0, options, radius);

    // Takes the parts' current placements, so it must run before the merged shape is placed and
    // moves them.
    s.merged.setShapes (existing, added, resolution);

    // Without a renderer ready (no context when preloaded) the merge is drawn as it is.
    if (! rasterizeMerges || ! rasterize || s.renderer.getGraphicsRenderer() == nullptr)
    {
        s.merged.updateVersion();
        return &s.merged;
    }

    // Scaling alone puts the parts back at the pixel placements they came with, ready to be
    // rendered; the caller's matrix is applied to the result later.
    s.merged.placeShape (getResolutionScaling (resolution), resolution);

    // A merge that cannot be rasterised (an unbounded box, no pass) is handed on as it is.
    if (! s.rendered.renderFrom (s.merged, s.renderer, resolution, false))
        return &s.merged;

    return &s.rendered;
}

void MergedShapeList::initializeRenderers (graphics::GraphicsContext* context, zek::Object* owner)
{
    // Until a slot's renderer has a graphics renderer, mergeShapes returns live merges from that
    // slot.
    slotA.renderer.initialize (context, owner, {}, false);
    slotB.renderer.initialize (context, owner, {}, false);
}

void MergedShapeList::releaseRenderers()
{
    // Only the frame buffers are given up; the configured lists and merge settings stay.
    slotA.renderer.releaseFrameBuffer();
    slotB.renderer.releaseFrameBuffer();
}

PALVO_DEFINE_STATIC_CLASS (MergedShapeList)

MergedShapeListClass::MergedShapeListClass()
    : CppClassOf ({ "ShapeList", false, {},
                    { ZEK_VARIABLE (MergedShapeList, existingShapes, "WeakPointer(ShapeList)", false),
                      ZEK_VARIABLE (MergedShapeList, addedShapes, "WeakPointer(ShapeList)", false) } })
{
}

} // namespace palvo
