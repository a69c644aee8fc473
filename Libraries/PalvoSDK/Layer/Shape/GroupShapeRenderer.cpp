/*
 * Draws one shape list with several child renderers. The base render runs first, then the group's
 * modifiers, placement and opacity are worked out once and shared by the active children. From
 * there the list goes whole to each child, or a callback wraps each visited shape in a list of one
 * and runs the children on it.
 */
#include "PalvoSDK/Layer/Shape/GroupShapeRenderer.h"

#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/Layer/Shape/SingleShapeList.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace palvo
{

GroupShapeRenderer::GroupShapeRenderer()
{
    interleaveRenderers.setParent (this);
    renderers.setParent (this);
}

GroupShapeRenderer::~GroupShapeRenderer() = default;

void GroupShapeRenderer::setTargetElement (Element* element)
{
    ShapeRenderer::setTargetElement (element);

    // Inactive children get the element too, so they have it if they are activated later.
    for (int i = 0; i < renderers.getNumElements(); ++i)
        if (auto* child = renderers.getTypedElement (i))
            child->setTargetElement (element);
}

void GroupShapeRenderer::render (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double drawnOpacity)
{
    ShapeRenderer::render (graphicsRenderer, list, matrix, drawnOpacity);
    auto* modified = applyShapeModifiers (&list, modifiers);
    // Opacities multiply: 0.5 handed in and 0.5 on the group give the children 0.25.
    const auto childOpacity = drawnOpacity * opacity.getValue();
    // The incoming matrix acts on the shapes first, the group's placement after it.
    const auto placed = getPlacementMatrix() * matrix;
    std::vector<ShapeRenderer*> active;

    // Collected once, so activation is not tested again for each shape.
    for (int i = 0; i < renderers.getNumElements(); ++i)
        if (auto* child = renderers.getTypedElement (i); child != nullptr && child->activation.getValue() == zek::ActivationState::active)
            active.push_back (child);

    // Modifiers may leave no list at all, and the code below dereferences it.
    if (modified == nullptr || active.empty())
        return;

    // When true, the outer loop runs over the children, so a later child covers all shapes of an
    // earlier one; when false, the outer loop runs over the shapes.
    if (interleaveRenderers.getValue())
    {
        for (auto* child : active)
            child->render (graphicsRenderer, *modified, placed, childOpacity);

        return;
    }

    const auto resolution = glm::vec2 (graphicsRenderer.getTargetResolution());

    // The callback divides by the resolution, so an empty target ends here; written as a negation,
    // the test also catches NaN.
    if (! (resolution.x > 0.0f && resolution.y > 0.0f))
        return;

    // Keeps references to the child vector and the graphics renderer of the current render call,
    // so it must not outlive that call.
    struct GroupShapeRendererCallback : ShapeList::Callback
    {
        GroupShapeRendererCallback (const std::vector<ShapeRenderer*>& c, GraphicsRenderer& g, glm::vec2 r, double o)
            : children (c), graphics (g), fromPixels (glm::scale (glm::mat4 (1.0f), glm::vec3 (1.0f / r, 1.0f))), opacity (o) {}

        bool process (Shape& shape) override
        {
            // The shape alone, placed where it was: its placement brought back to normalised coordinates.
            SingleShapeList single;
            // Visited shapes are placed in pixels. On a 200 by 100 target, pixel (50, 50) becomes
            // (0.25, 0.5), which the child's render can scale up again.
            single.placement.setMatrix (fromPixels * shape.placement.getMatrix());
            single.shape.set (&shape, false);

            for (auto* child : children)
            {
                const ElementGpuTimerScope profiling (*child);
                // The identity is passed because the single list's placement already includes the
                // group's placement and the incoming matrix.
                child->render (graphics, single, glm::mat4 (1.0f), opacity);
            }

            // True keeps the visit going to the next shape.
            return true;
        }

        const std::vector<ShapeRenderer*>& children;
        GraphicsRenderer& graphics;
        glm::mat4 fromPixels;
        double opacity;
    };

    GroupShapeRendererCallback callback (active, graphicsRenderer, resolution, childOpacity);
    modified->forEachShape (resolution, placed, callback);
}

bool GroupShapeRenderer::canAssignFrom (const zek::Object& other) const
{
    return dynamic_cast<const ShapeRenderer*> (&other) != nullptr && dynamic_cast<const GroupShapeRenderer*> (&other) == nullptr;
}

bool GroupShapeRenderer::assignFrom (const zek::Object& other)
{
    if (! canAssignFrom (other))
        return false;

    // The source stays with whoever holds it: the group takes a copy.
    auto* copy = other.clone (nullptr);

    // A failed clone leaves the group unchanged and reports false.
    if (copy == nullptr)
        return false;

    renderers.append (copy, true);
    return true;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (GroupShapeRenderer)

GroupShapeRendererClass::GroupShapeRendererClass()
    : CppClassOf ({ "ShapeRenderer", false, {},
                    { ZEK_VARIABLE (GroupShapeRenderer, interleaveRenderers, "Boolean", false),
                      ZEK_VARIABLE (GroupShapeRenderer, renderers, "OwnedVector(ShapeRenderer)", false) } })
{
}

} // namespace palvo
