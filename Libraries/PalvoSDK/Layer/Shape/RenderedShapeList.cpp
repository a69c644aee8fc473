/*
 * Swaps the shapes of a sub-list for rasterised ones while the list is walked. visitShapes wraps
 * the consumer in a RenderCallback, whose process draws a shape, places the result and passes it
 * on. One RenderedShape and one renderer serve the whole walk, so a consumer must be done with a
 * shape when it returns: the next rasterisation overwrites it.
 */
#include "PalvoSDK/Layer/Shape/RenderedShapeList.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    class RenderCallback : public ShapeList::Callback
    {
    public:
        RenderCallback (ShapeList::Callback& c, RenderedShape& r, FrameBufferRenderer* f, glm::vec2 res)
            : consumer (c), rendered (r), renderer (f), resolution (res) {}

        bool process (Shape& shape) override
        {
            if (dynamic_cast<RenderedShape*> (&shape) != nullptr)
                return consumer.process (shape);

            // Returning true without calling the consumer skips this shape and lets the walk go
            // on.
            if (renderer == nullptr || ! rendered.renderFrom (shape, *renderer, resolution, false))
                return true;

            // renderFrom placed the result with a zero resolution; this call supplies the real
            // one.
            rendered.placeShape (shape.placement.getMatrix(), resolution);
            return consumer.process (rendered);
        }

    private:
        ShapeList::Callback& consumer;
        RenderedShape& rendered;
        FrameBufferRenderer* renderer;
        glm::vec2 resolution;
    };
}

RenderedShapeList::RenderedShapeList()
{
    subList.setParent (this);
    renderedShape.setParent (this);
}

RenderedShapeList::~RenderedShapeList() = default;

void RenderedShapeList::set (ShapeList* list, FrameBufferRenderer* renderer)
{
    if (subList.get() != list)
        subList.set (list, false);

    frameBufferRenderer = renderer;
}

bool RenderedShapeList::visitShapes (glm::vec2 resolution, const glm::mat4& matrix, Callback& callback)
{
    auto* list = subList.get();

    if (list == nullptr)
        return true;

    if (! callback.needsRendering())
        return list->forEachShape (resolution, matrix, callback);

    RenderCallback rendering (callback, renderedShape, frameBufferRenderer, resolution);
    return list->forEachShape (resolution, matrix, rendering);
}

int RenderedShapeList::countShapes()
{
    // Shapes that process skips are still counted, so a consumer may receive fewer than this.
    auto* list = subList.get();
    return list != nullptr ? list->getNumShapes() : 0;
}

PALVO_DEFINE_STATIC_CLASS (RenderedShapeList)

RenderedShapeListClass::RenderedShapeListClass() : CppClassOf ({ "ShapeList", false, {}, {} }) {}

} // namespace palvo
