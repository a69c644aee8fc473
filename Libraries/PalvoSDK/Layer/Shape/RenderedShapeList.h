#pragma once

#include "PalvoSDK/Layer/Shape/RenderedShape.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class FrameBufferRenderer;

//==============================================================================
/**
    The rasterised form of a sub-list: for a consumer that needs drawable shapes, each shape of the
    sub-list is rasterised (RenderedShape::renderFrom) into the one RenderedShape the list owns,
    which is placed where the shape lies and handed on in its place; a shape that is rendered
    already is handed on as it is, and one whose rasterisation fails is left out. A consumer that
    needs no drawing (edge lengths) gets the sub-list's shapes themselves. It counts as its sub-list
    (0 without one). No declared variables; the owning generator sets the renderer and the
    sub-list. Rendering thread.
*/
class RenderedShapeList : public ShapeList
{
public:
    RenderedShapeList();
    ~RenderedShapeList() override;

    /** The list rasterised (not owned). */
    zek::WeakPointer<ShapeList> subList;

    /** Sets the sub-list and the renderer to rasterise with (not owned; null rasterises nothing). */
    void set (ShapeList* list, FrameBufferRenderer* renderer);
    FrameBufferRenderer* getRenderer() const noexcept       { return frameBufferRenderer; }

    RenderedShape& getRenderedShape() noexcept              { return renderedShape; }

    static zek::Class* getStaticClass() noexcept;

protected:
    bool visitShapes (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback) override;
    int countShapes() override;

private:
    FrameBufferRenderer* frameBufferRenderer = nullptr;
    RenderedShape renderedShape;
};

/** The meta-class "RenderedShapeList": base "ShapeList", no variables. */
class RenderedShapeListClass : public zek::CppClassOf<RenderedShapeList, RenderedShapeListClass>
{ public: RenderedShapeListClass(); };

} // namespace palvo
