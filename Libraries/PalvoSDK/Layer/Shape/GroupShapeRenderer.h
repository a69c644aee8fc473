#pragma once

#include "PalvoSDK/Layer/Shape/SingleShapeList.h"
#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    A shape renderer made of other renderers (`renderers`, in order; inactive ones are passed
    over). While `interleaveRenderers` is false (new), the list is visited shape by shape and every
    child draws the current shape, as a list of that one shape placed like it, before the next
    shape; while it is true, each child in turn draws the whole list. Without children it draws
    nothing. Rendering thread.
*/
class GroupShapeRenderer : public ShapeRenderer
{
public:
    GroupShapeRenderer();
    ~GroupShapeRenderer() override;

    zek::Boolean interleaveRenderers;
    zek::OwnedVector<ShapeRenderer> renderers;

    static zek::Class* getStaticClass() noexcept;

protected:
    void renderShapes (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double opacity) override;

private:
    /** The list of the current shape, while the shapes are visited one by one. */
    SingleShapeList currentShape;
};

/** The meta-class "GroupShapeRenderer": base "ShapeRenderer"; interleaveRenderers (Boolean),
    renderers (OwnedVector(ShapeRenderer)). */
class GroupShapeRendererClass : public zek::CppClassOf<GroupShapeRenderer, GroupShapeRendererClass>
{ public: GroupShapeRendererClass(); };

} // namespace palvo
