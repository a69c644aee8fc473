#pragma once

#include "PalvoSDK/Layer/Shape/ShapeRenderer.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    A shape renderer made of other renderers (`renderers`, in order; inactive ones are passed
    over), each drawing the same shapes after the group's modifiers, under the group's placement
    and at the group's opacity times its own. While `interleaveRenderers` is false (new), the list
    is visited shape by shape and every child draws the current shape, as a list of that one shape,
    before the next shape; while it is true, each child in turn draws the whole list. Without
    children it draws nothing. Dropping a renderer that is not a group on a group appends it.
    Rendering thread.
*/
class GroupShapeRenderer : public ShapeRenderer
{
public:
    GroupShapeRenderer();
    ~GroupShapeRenderer() override;

    zek::Boolean interleaveRenderers;
    zek::OwnedVector<ShapeRenderer> renderers;

    /** Also hands element to every child renderer. */
    void setTargetElement (Element* element) override;
    void render (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double opacity) override;

    /** Any shape renderer that is not a group. */
    bool canAssignFrom (const zek::Object& other) const override;
    /** Appends other to `renderers` (notified). */
    bool assignFrom (const zek::Object& other) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "GroupShapeRenderer": base "ShapeRenderer"; interleaveRenderers (Boolean),
    renderers (OwnedVector(ShapeRenderer)). */
class GroupShapeRendererClass : public zek::CppClassOf<GroupShapeRenderer, GroupShapeRendererClass>
{ public: GroupShapeRendererClass(); };

} // namespace palvo
