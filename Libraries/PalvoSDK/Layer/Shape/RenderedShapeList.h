#pragma once

#include "PalvoSDK/Layer/Shape/MergedShapeList.h"
#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"

namespace palvo
{

//==============================================================================
/**
    The rasterised form of a source list: rasterize() draws the source's shape (its only one, or
    the union of its shapes as a merging list makes it) into the RenderedShape the list owns, which
    the list then visits in place of them, where that shape lay in the source; before a
    rasterisation it visits nothing. It counts as its source list (0 without one). No declared
    variables. Rendering thread.
*/
class RenderedShapeList : public ShapeList
{
public:
    RenderedShapeList();
    ~RenderedShapeList() override;

    /** The list rasterised (not owned). */
    zek::WeakPointer<ShapeList> sourceList;

    /** Places the source list's shape where it lies in the list on a canvas of canvasResolution
        pixels and rasterises it over the box (those pixels) into target at textureSize (see
        RenderedShape::rasterize). False, with nothing to visit, when there is no source list, it
        holds no shape or the rasterisation failed. */
    bool rasterize (FrameBufferRenderer& target, const glm::vec2& boxMinimum, const glm::vec2& boxMaximum, glm::ivec2 textureSize,
                    glm::vec2 canvasResolution);

    RenderedShape& getRenderedShape() noexcept      { return renderedShape; }

    static zek::Class* getStaticClass() noexcept;

protected:
    bool visitShapes (const glm::mat4& matrix, const ShapeVisitor& visitor) override;
    int countShapes() override;

private:
    MergedShapeList sourceUnion;
    RenderedShape renderedShape;
    /** Where the rasterised shape lay in the source list. */
    glm::mat4 renderedPlacement { 1.0f };
    bool rasterized = false;
};

/** The meta-class "RenderedShapeList": base "ShapeList", no variables. */
class RenderedShapeListClass : public zek::CppClassOf<RenderedShapeList, RenderedShapeListClass>
{ public: RenderedShapeListClass(); };

} // namespace palvo
