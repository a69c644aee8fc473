/*
 * Draws each shape of a list as one coloured quad. render sets up the window matrix, the depth
 * state and the shape context for the whole walk; its callback then takes each shape through
 * getColorizer to a quad over the shape's area. The context is a member that the callback advances
 * between shapes, so it tells the colorizer which shape is being drawn and where its edge begins.
 * Pushes on the graphics renderer nest, and each needs its pop in reverse order.
 */
#include "PalvoSDK/Layer/Shape/AtomicShapeRenderer.h"

#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/Layer/Shape/Shape.h"
#include "PalvoSDK/Layer/Shape/ShapeColorizer.h"
#include "PalvoSDK/Layer/Shape/ShapeList.h"
#include "PalvoSDK/Type/Box2d.h"
#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace palvo
{

namespace
{
    // The distances a drawn shape is asked for: signed, within 100 pixels.
    constexpr int signedDistances = 2;
    constexpr double maxAbsDistance = 100.0;

    /** Clip coordinates to normalised canvas coordinates: x' = (x + 1) / 2, y' = (1 - y) / 2. */
    glm::mat4 clipToCanvas() noexcept
    {
        // glm lists columns, so the last group is the translation. Clip (-1, 1) becomes (0, 0) and
        // clip (1, -1) becomes (1, 1): the origin is at the top left and y runs down.
        return { { 0.5f, 0.0f, 0.0f, 0.0f }, { 0.0f, -0.5f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f, 0.0f }, { 0.5f, 0.5f, 0.0f, 1.0f } };
    }

    bool isInvertible (const glm::mat4& matrix) noexcept
    {
        const auto determinant = glm::determinant (matrix);
        // The finite test is needed beside the other one, because NaN also compares unequal to
        // zero.
        return std::isfinite (determinant) && determinant != 0.0f;
    }
}

AtomicShapeRenderer::AtomicShapeRenderer() : blendingMode (BlendingMode::normal), enableAntiAliasing (true)
{
    blendingMode.setParent (this);
    enableAntiAliasing.setParent (this);
    context.setParent (this);
}

AtomicShapeRenderer::~AtomicShapeRenderer() = default;

void AtomicShapeRenderer::render (GraphicsRenderer& graphicsRenderer, ShapeList& list, const glm::mat4& matrix, double drawnOpacity)
{
    ShapeRenderer::render (graphicsRenderer, list, matrix, drawnOpacity);
    auto* modified = applyShapeModifiers (&list, modifiers);
    const auto resolution = glm::vec2 (graphicsRenderer.getTargetResolution());

    // From the coordinates the walk drew in to normalised target coordinates. A walk that squashed
    // the canvas to a line or a point shows nothing of it.
    const auto view = clipToCanvas() * graphicsRenderer.getWindowMatrix();

    // Has to come before the inverse of view and before drawArea divides by the resolution.
    // Nothing has been pushed yet, so returning here leaves the renderer's stacks balanced.
    if (modified == nullptr || ! isInvertible (view) || ! (resolution.x > 0.0f && resolution.y > 0.0f))
        return;

    struct AtomicShapeRendererCallback : ShapeList::Callback
    {
        AtomicShapeRendererCallback (AtomicShapeRenderer& r, GraphicsRenderer& g, double o) : renderer (r), graphics (g), opacity (o) {}

        bool process (Shape& shape) override
        {
            auto& c = renderer.context;
            const auto length = shape.edgeLength.getValue();
            c.shapeLength.setValue (length);
            renderer.renderShapeWithContext (graphics, shape, c, opacity);
            // Advanced only after the shape is drawn, so each shape sees the sum of those before
            // it. With edge lengths 10 and 25, the first is drawn at index 0 and position 0, the
            // second at index 1 and position 10.
            c.shapeIndex.setValue (c.shapeIndex.getValue() + 1);
            c.shapeEdgePosition.setValue (c.shapeEdgePosition.getValue() + length);
            return true;
        }

        AtomicShapeRenderer& renderer;
        GraphicsRenderer& graphics;
        double opacity;
    };

    graphicsRenderer.pushWindowMatrix (glm::inverse (view));
    graphicsRenderer.pushDepthState (false, false);

    // Applied from right to left: the caller's matrix, then this renderer's own placement, then
    // the step to normalised target coordinates.
    const auto placed = view * getPlacementMatrix() * matrix;
    // The callback adds to the index and the edge position, so without this reset a second render
    // would go on from the totals of the first.
    context.set (0, list.getNumShapes(), 0.0, 0.0, list.computeOverallLength (resolution), signedDistances, maxAbsDistance);
    AtomicShapeRendererCallback callback (*this, graphicsRenderer, drawnOpacity * opacity.getValue());
    modified->forEachShape (resolution, placed, callback);

    graphicsRenderer.popDepthState();
    graphicsRenderer.popWindowMatrix();
}

void AtomicShapeRenderer::renderShapeWithContext (GraphicsRenderer& graphicsRenderer, Shape& shape, ShapeContext& shapeContext,
                                                  double drawnOpacity)
{
    auto* colorizer = getColorizer (shape, shapeContext, glm::vec2 (graphicsRenderer.getTargetResolution()));

    // A shape without a colorizer is not drawn, but the callback still counts its index and
    // length.
    if (colorizer == nullptr)
        return;

    colorizer->setDrawnShape (drawnOpacity, &shape, &shapeContext, enableAntiAliasing.getValue());
    renderShape (graphicsRenderer, shape, *colorizer);
}

void AtomicShapeRenderer::renderShape (GraphicsRenderer& graphicsRenderer, Shape& shape, ShapeColorizer& colorizer)
{
    graphicsRenderer.pushBlendingMode (blendingMode.getValue());
    drawArea (graphicsRenderer, computeDrawArea (shape), colorizer);
    graphicsRenderer.popBlendingMode();
}

void AtomicShapeRenderer::drawArea (GraphicsRenderer& graphicsRenderer, const glm::mat4& area, ShapeColorizer& colorizer)
{
    // An all-zero matrix would collapse the quad to nothing, so it is free to stand for the whole
    // target. The quad is then drawn under the window matrix already in force.
    const auto wholeTarget = area == glm::mat4 (0.0f);

    if (! wholeTarget)
    {
        const auto resolution = glm::vec2 (graphicsRenderer.getTargetResolution());
        // The area is in pixels; dividing by the resolution makes it normalised. On a target 800
        // wide, x = 200 becomes 0.25.
        graphicsRenderer.pushWindowMatrix (glm::scale (glm::mat4 (1.0f), glm::vec3 (1.0f / resolution, 1.0f)) * area);
    }

    graphicsRenderer.renderQuad (colorizer);

    if (! wholeTarget)
        graphicsRenderer.popWindowMatrix();
}

//==============================================================================
glm::mat4 expandPlacementByMargin (const glm::mat4& matrix, float margin)
{
    Box2d rectangle;
    auto nearest = std::numeric_limits<float>::max(), farthest = -std::numeric_limits<float>::max();

    for (const auto& corner : { glm::vec2 (0.0f, 0.0f), glm::vec2 (1.0f, 0.0f), glm::vec2 (1.0f, 1.0f), glm::vec2 (0.0f, 1.0f) })
    {
        const auto p = matrix * glm::vec4 (corner, 0.0f, 1.0f);
        // The perspective division comes first, so that the box encloses the corners where they
        // are seen.
        const auto q = glm::vec3 (p) / p.w;
        rectangle.addPoint (glm::vec2 (q));
        nearest = std::min (nearest, q.z);
        farthest = std::max (farthest, q.z);
    }

    const auto w = rectangle.getWidth(), h = rectangle.getHeight();
    // The box alone does not reveal a collapsed square: with a zero first column and a second of
    // (3, 4), the square is a slanted line, yet its box measures 3 by 4. Scaling would leave it a
    // line.
    const auto spansColumns = matrix[0] != glm::vec4 (0.0f) && matrix[1] != glm::vec4 (0.0f);

    if (w > 0.0f && h > 0.0f && spansColumns)
    {
        const auto centre = glm::vec3 ((rectangle.minimum + rectangle.maximum) * 0.5f, (nearest + farthest) * 0.5f);
        // Scales about the centre of the box: a width of 100 with a margin of 5 grows by 110 / 100
        // = 1.1, which moves each side out by 5. Applied on top of the matrix, this keeps its
        // rotation and perspective, and the factor 1 leaves depth alone.
        const auto grow = glm::scale (glm::mat4 (1.0f), glm::vec3 ((w + 2.0f * margin) / w, (h + 2.0f * margin) / h, 1.0f));
        return glm::translate (glm::mat4 (1.0f), centre) * grow * glm::translate (glm::mat4 (1.0f), -centre) * matrix;
    }

    // A side of zero length cannot be widened by a factor, so an upright box takes the place of
    // the matrix: a point at (10, 20) with a margin of 3 gives (7, 17) to (13, 23).
    return Box2d::fromCorners (rectangle.minimum - glm::vec2 (margin), rectangle.maximum + glm::vec2 (margin)).toMatrix();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (AtomicShapeRenderer)

AtomicShapeRendererClass::AtomicShapeRendererClass()
    : CppClassOf ({ "ShapeRenderer", true, { { "secondValue", "\"blendingMode\"" } },
                    { ZEK_VARIABLE (AtomicShapeRenderer, blendingMode, "BlendingMode", false, { { "default", "\"normal\"" } }),
                      ZEK_VARIABLE (AtomicShapeRenderer, enableAntiAliasing, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace palvo
