#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Geometry/SdfMerger.h"
#include "PalvoSDK/Layer/Shape/MergedShape.h"
#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Layer/Shape/ShapeJoinerOptions.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The merge of `addedShapes` into `existingShapes` (both "WeakPointer(ShapeList)", empty when new)
    by the members that configure() sets: the merger (passThrough when new), its opacity, the
    joiner options and whether merges are rasterised.
    - passThrough, or a list missing: the existing shapes, then the added ones;
    - replace at an opacity of exactly 1: the added shapes alone;
    - any other merge: the union of the existing shapes merged with the union of the added ones,
      as one shape (slot B); an existing list that is itself a pass-through merge hands out its own
      existing shapes first, unmerged, and only its added shapes take part. When one side has no
      shape the other side's shapes are handed out unmerged.
    Two slots, each a MergedShape with a frame-buffer renderer and the RenderedShape that
    rasterises it: slot A serves unions of a list's shapes, slot B the merge of both lists. The
    owner initialises and releases the renderers. Rendering thread.
*/
class MergedShapeList : public ShapeList
{
public:
    MergedShapeList();
    ~MergedShapeList() override;

    zek::WeakPointer<ShapeList> existingShapes;
    zek::WeakPointer<ShapeList> addedShapes;

    enum class Slot { a, b };

    /** Sets both lists, the merger, its opacity (limited to [0, 1]), the joiner options (null:
        none) and the rasterise flag. */
    void configure (ShapeList* existing, ShapeList* added, juce::int64 merger, double mergeOpacity,
                    ShapeJoinerOptions* joinerOptions, bool rasterize);

    /** The slot's merged shape made of existing and added (placed for resolution): for slot B by
        the list's merger and opacity, for slot A by "add" at 1, joined by the joiner options while
        they are enabled. Returned as it is unless both the list's flag and rasterize are on: then
        its rasterisation into the slot's rendered shape (the merged shape when that fails). */
    Shape* mergeShapes (Shape* existing, Shape* added, glm::vec2 resolution, Slot slot, bool rasterize);

    /** Initialises both slot renderers with context and owner (named after the owner). */
    void initializeRenderers (graphics::GraphicsContext* context, zek::Object* owner);
    /** Gives back both slot renderers' frame buffers. */
    void releaseRenderers();

    juce::int64 getMerger() const noexcept          { return merger; }
    double getMergeOpacity() const noexcept         { return mergeOpacity; }
    bool getRasterize() const noexcept              { return rasterizeMerges; }
    ShapeJoinerOptions* getJoinerOptions();

    MergedShape& getMergedShape (Slot slot) noexcept        { return getSlot (slot).merged; }
    RenderedShape& getRenderedShape (Slot slot) noexcept    { return getSlot (slot).rendered; }
    FrameBufferRenderer& getRenderer (Slot slot) noexcept   { return getSlot (slot).renderer; }
    /** Whether shape is the slot's merged shape or its rendered form. */
    bool holdsInSlot (const Shape& shape, Slot slot) noexcept;

    static zek::Class* getStaticClass() noexcept;

protected:
    bool visitShapes (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback) override;
    int countShapes() override;

private:
    struct MergeSlot
    {
        MergedShape merged;
        FrameBufferRenderer renderer;
        RenderedShape rendered;
    };

    MergeSlot& getSlot (Slot slot) noexcept         { return slot == Slot::a ? slotA : slotB; }
    bool handsOutBoth();
    bool handsOutAddedOnly() const noexcept;

    juce::int64 merger = SdfMerger::passThrough;
    double mergeOpacity = 0.0;
    zek::WeakPointer<ShapeJoinerOptions> joiner;
    bool rasterizeMerges = false;
    MergeSlot slotA, slotB;
};

/** The meta-class "MergedShapeList": base "ShapeList", `existingShapes` and `addedShapes`. */
class MergedShapeListClass : public zek::CppClassOf<MergedShapeList, MergedShapeListClass>
{ public: MergedShapeListClass(); };

} // namespace palvo
