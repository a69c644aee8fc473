/*
 * Builds the compound drawing operations (textured quads, arrows, dashed lines, frustum outlines,
 * point handles) out of the renderer's virtual primitives. The usual path is to configure one of
 * the colorizers the renderer owns, open a draw with beginDraw, issue primitives only if it was
 * accepted, then call endDraw. State pushed along the way, such as window matrices, blending modes
 * and vertex modifiers, is popped in reverse order before the operation returns. Helper draws
 * differ: beginHelperDraw leaves its draw and blending mode open for the caller, and a flag tells
 * endHelperDraw that there is something to close.
 */
#include "PalvoSDK/Graphics/GraphicsRenderer.h"

#include "PalvoSDK/Graphics/ColorAttributesFragmentColorShader.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/Geometry.h"
#include "PalvoSDK/Graphics/Geometry/Transform2dVertexModifier.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"
#include "PalvoSDK/Graphics/Transform2d.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Graphics/Widget/PointWithEdgeColorizer.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/BuiltinHelpersRenderer.h"

#include "Graphics/Type/GeometryType.h"
#include "Zek/Standard/Color.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace palvo
{

namespace
{
    // The operations the media values draw their helpers with (they sit below this module).
    const HelperDrawingOperations rendererHelperDrawing {
        [] (GraphicsRenderer& r, const glm::vec4& colour)       { return r.beginDrawWithColor (colour); },
        [] (GraphicsRenderer& r)                                { r.endDraw(); },
        [] (GraphicsRenderer& r, long long mode)                { r.pushBlendingMode ((juce::int64) mode); },
        [] (GraphicsRenderer& r)                                { r.popBlendingMode(); },
        [] (GraphicsRenderer& r, const glm::vec3& a, const glm::vec3& b)   { r.drawLine (a, b); },
        [] (GraphicsRenderer& r, const glm::vec3& p, float size)           { r.drawPoint (p, size); },
        [] (GraphicsRenderer& r, const glm::vec3& c, const glm::vec3& x, const glm::vec3& y, float start, float end)
                                                                { r.drawArc (c, x, y, start, end); },
        [] (GraphicsRenderer& r, const glm::mat4& m)            { r.pushWindowMatrix (m); },
        [] (GraphicsRenderer& r)                                { r.popWindowMatrix(); },
    };

    // The table's entries are matched by position, so their order must follow
    // HelperDrawingOperations. The table has static lifetime, so the pointer returned here stays
    // valid after the renderer that installed it is destroyed.
    const HelperDrawingOperations* getRendererHelperDrawing()  { return &rendererHelperDrawing; }
}

// The three shaders are created once and reconfigured for each use, so ordinary draws allocate no
// new shader object.
GraphicsRenderer::GraphicsRenderer()
    : uniformColorizer (std::make_unique<UniformColorizer>()),
      textureColorizer (std::make_unique<TextureFragmentColorShader>()),
      colorAttributesShader (std::make_unique<ColorAttributesFragmentColorShader>())
{
    // Once a renderer exists, the values below this module can draw on it.
    helperDrawingOperations().install (&getRendererHelperDrawing);
}

// Defaulted here rather than in the header because the unique_ptr members hold types that are only
// forward-declared there; deleting them needs the full definitions included above.
GraphicsRenderer::~GraphicsRenderer() = default;

// The returned reference is to the same object each time: a second call recolours what the first
// caller still holds, so take it just before the draw that uses it.
FragmentColorShader& GraphicsRenderer::getUniformColorizer (const glm::vec4& colour)
{
    uniformColorizer->color.setRGBA (colour.r, colour.g, colour.b, colour.a);
    return *uniformColorizer;
}

FragmentColorShader& GraphicsRenderer::getTextureColorizer (Texture* texture, double opacity)
{
    textureColorizer->texture.set (texture, true);
    // Only the lower end is limited here: -0.5 becomes 0, while 1.5 is passed on unchanged.
    textureColorizer->opacity.setValue (juce::jmax (0.0, opacity));
    return *textureColorizer;
}

FragmentColorShader& GraphicsRenderer::getColorAttributesShader()
{
    return *colorAttributesShader;
}

bool GraphicsRenderer::beginDrawWithColor (const glm::vec4& colour, graphics::GeometryShader* geometryShader)
{
    return beginDraw (&getUniformColorizer (colour), geometryShader);
}

void GraphicsRenderer::renderQuad (FragmentColorShader& shader, graphics::GeometryShader* geometryShader)
{
    if (beginDraw (&shader, geometryShader))
    {
        drawQuad();
        endDraw();
    }
}

void GraphicsRenderer::renderTexture (Texture* texture, double opacity)
{
    renderQuad (getTextureColorizer (texture, opacity));
    // The quad's draw is already closed at this point, and the helpers are added even when
    // beginDraw refused the quad.
    addHelpersOf (texture);
}

void GraphicsRenderer::renderTransformedTexture (Texture* texture, Transform2d* transform, double opacity)
{
    if (beginDraw (&getTextureColorizer (texture, opacity), nullptr))
    {
        drawTransformedQuad (transform);
        endDraw();
    }

    if (transform != nullptr)
    {
        // The matrix is pushed a second time because drawTransformedQuad has already undone its
        // own push; without it the helpers would not follow the transformed image.
        pushWindowMatrix (transform->getMatrix());
        addHelpersOf (texture);
        popWindowMatrix();
    }
    else
    {
        addHelpersOf (texture);
    }
}

void GraphicsRenderer::drawTransformedQuad (Transform2d* transform)
{
    if (transform == nullptr)
    {
        drawQuad();
        return;
    }

    // This kind of transform is fully described by its matrix, so the plain quad is enough and the
    // grid is avoided.
    if (dynamic_cast<Homogeneous2dTransform*> (transform) != nullptr)
    {
        pushWindowMatrix (transform->getMatrix());
        drawQuad();
        popWindowMatrix();
        return;
    }

    // Any other transform bends the quad: the vertices of a fine grid go through it one by one.
    // A renderer without standard resources has no grid and draws nothing.
    auto* resources = getStandardResources();

    if (resources == nullptr)
        return;

    auto& modifier = resources->getTransform2dVertexModifier();
    // The modifier belongs to the standard resources and is reused, so its transform has to be set
    // again before each push.
    modifier.transform.set (transform, true);
    pushVertexModifier (modifier);
    resources->getGrid100().draw (*this, graphics::GeometryType::triangles, 1);
    popVertexModifier();
}

void GraphicsRenderer::renderGeometry (FragmentColorShader& shader, Geometry& geometry, juce::int64 geometryType,
                                       graphics::GeometryShader* geometryShader, int side)
{
    geometry.render (*this, &shader, geometryShader, geometryType, side);
}

void GraphicsRenderer::renderTexturedGeometry (Texture* texture, Geometry& geometry, juce::int64 geometryType, double opacity)
{
    juce::String error;

    // Preparation comes before beginDraw, so a geometry that fails it leaves no draw open. The
    // error text is dropped here and the caller is not told.
    if (! geometry.prepareDraw (*this, geometryType, false, error))
        return;

    if (beginDraw (&getTextureColorizer (texture, opacity), nullptr))
    {
        geometry.draw (*this, geometryType, 1);
        endDraw();
    }
}

void GraphicsRenderer::pushVertexModifiers (const std::vector<VertexModifier*>& modifiers)
{
    for (auto* modifier : modifiers)
    {
        // A null entry is the caller's fault; it is skipped (and then not popped by a count that
        // includes it: callers pass what they pushed).
        jassert (modifier != nullptr);

        // With three entries of which one is null, two modifiers are pushed, so the matching
        // popVertexModifiers call must be given 2.
        if (modifier != nullptr)
            pushVertexModifier (*modifier);
    }
}

void GraphicsRenderer::popVertexModifiers (int count)
{
    for (int i = 0; i < count; ++i)
        popVertexModifier();
}

// Needs an open draw. For (0, 0, 0) to (10, 0, 0) with up (0, 0, 1), direction is (1, 0, 0), side
// is (0, -1, 0) and headLength is 2, which gives a head with corners (10, 0, 0), (8, 2, 0) and (8,
// -2, 0). The length of up has no effect, but its angle does: the closer it is to the line's
// direction, the narrower the head, down to nothing when they are parallel.
void GraphicsRenderer::drawArrow (const glm::vec3& from, const glm::vec3& to, const glm::vec3& up)
{
    const auto upLength = glm::length (up);

    if (upLength == 0.0f || from == to)
        return;

    const auto length = glm::length (to - from);
    const auto direction = (to - from) / length;
    const auto side = glm::cross (direction, up / upLength);
    const auto headLength = length / 5.0f;

    drawLine (from, to);
    drawTriangle (to, -headLength * (direction + side), -headLength * (direction - side));
}

void GraphicsRenderer::drawFrustumBox (const glm::mat4& inverseProjection, float eyePointSize, bool linesToEye)
{
    const auto corner = [&inverseProjection] (float u, float v, float z)
    {
        const auto p = inverseProjection * glm::vec4 (u, v, z, 1.0f);
        // The inverse of a perspective projection yields a w other than 1, so the division is
        // needed to get back to a position in space.
        return glm::vec3 (p) / p.w;
    };

    // Corners in the order (0, 0), (1, 0), (1, 1), (0, 1) around each rectangle.
    const glm::vec3 near[4] = { corner (0, 0, -1), corner (1, 0, -1), corner (1, 1, -1), corner (0, 1, -1) };
    const glm::vec3 far[4] = { corner (0, 0, 1), corner (1, 0, 1), corner (1, 1, 1), corner (0, 1, 1) };
    const glm::vec3 eye (0.0f);

    // The uniform colorizer holds one colour per draw, so white and grey need separate draws, and
    // either can be refused without affecting the other.
    if (beginDrawWithColor ({ 1.0f, 1.0f, 1.0f, 1.0f }))
    {
        for (int i = 0; i < 4; ++i)
        {
            // The modulo closes the loop: for i = 3 the next corner is 0.
            drawLine (near[i], near[(i + 1) % 4]);
            drawLine (far[i], far[(i + 1) % 4]);
            drawLine (near[i], far[i]);
        }

        drawPoint (eye, eyePointSize);
        endDraw();
    }

    if (beginDrawWithColor ({ 0.7f, 0.7f, 0.7f, 0.7f }))
    {
        if (linesToEye)
            for (const auto& c : near)
                drawLine (c, eye);

        for (const auto* rectangle : { near, far })
        {
            // middle (i) lies halfway along the edge from corner i to the next, so 0 and 2 are on
            // opposite edges, as are 1 and 3.
            const auto middle = [rectangle] (int i) { return (rectangle[i] + rectangle[(i + 1) % 4]) * 0.5f; };
            drawLine (middle (0), middle (2));
            drawLine (middle (1), middle (3));
        }

        endDraw();
    }
}

// Needs an open draw. Walks along the line, alternating dash and gap steps and starting with a
// dash. A length of 10 with dash 3 and gap 1 draws 0 to 3, 4 to 7 and 8 to 10, the last one cut
// short. With dash and gap both 0.25, a line longer than 5000 exceeds maxDashPeriods and becomes
// solid.
void GraphicsRenderer::drawDashedLine (const glm::vec3& from, const glm::vec3& to, float dash, float gap)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (! (dash > 0.0f))
        return;

    if (! (gap > 0.0f))
    {
        drawLine (from, to);
        return;
    }

    const auto length = glm::length (to - from);

    if (length == 0.0f)
        return;

    // Dashes far too fine to see would cost a draw call each without end: past a bound the line
    // is drawn whole.
    if (length / (dash + gap) > (float) maxDashPeriods)
    {
        drawLine (from, to);
        return;
    }

    const auto direction = (to - from) / length;
    float position = 0.0f;
    bool dashStep = true;

    while (position < length)
    {
        const auto stepEnd = juce::jmin (length, position + (dashStep ? dash : gap));

        // A step too short to move a float position any further would never reach the end.
        if (! (stepEnd > position))
            break;

        // The last dash ends on to itself, not on a recomputed point that rounding could shift
        // slightly.
        if (dashStep)
            drawLine (from + direction * position, stepEnd >= length ? to : from + direction * stepEnd);

        position = stepEnd;
        dashStep = ! dashStep;
    }
}

//==============================================================================
bool GraphicsRenderer::beginHelperDraw (const glm::vec4& colour)
{
    // Helper draws do not nest, like draws.
    jassert (! helperDrawOpen);
    // Pushed before the draw opens so that the draw starts with this mode in force; a refusal must
    // therefore undo it.
    pushBlendingMode (normalBlending);

    if (! beginDrawWithColor (colour))
    {
        popBlendingMode();
        return false;
    }

    helperDrawOpen = true;
    return true;
}

bool GraphicsRenderer::beginHelperDraw (const zek::Color& colour)
{
    if (colour.isBlack())
        return beginHelperDraw (glm::vec4 (1.0f));

    return beginHelperDraw (glm::vec4 ((float) colour.red.getValue(), (float) colour.green.getValue(),
                                       (float) colour.blue.getValue(), 1.0f));
}

void GraphicsRenderer::endHelperDraw()
{
    // Only an accepted beginHelperDraw is ended: a refused one has already popped its blending mode.
    jassert (helperDrawOpen);

    // The assertion vanishes in release builds, so this test is what keeps a stray call from
    // closing someone else's draw and popping a blending mode it did not push.
    if (! helperDrawOpen)
        return;

    helperDrawOpen = false;
    endDraw();
    popBlendingMode();
}

void GraphicsRenderer::drawPointHelper (const glm::vec3& position, const glm::vec4& colour, float radius, bool hovered)
{
    auto& colorizer = PointWithEdgeColorizer::shared();
    colorizer.set (colour, radius, hovered);

    // A radius of 5 gives a square 7 pixels wide, or 15 when hovered.
    const auto side = hovered ? radius * 3.0f : radius + 2.0f;
    const auto toWindow = getModelViewProjectionWindowMatrix();
    const auto projected = toWindow * glm::vec4 (position, 1.0f);
    const auto resolution = glm::vec2 (getTargetResolution());

    // A point that projects to infinity, a target without pixels or a window matrix that cannot be
    // undone leaves nothing to place the square on.
    if (projected.w == 0.0f || resolution.x <= 0.0f || resolution.y <= 0.0f || glm::determinant (toWindow) == 0.0f)
        return;

    const auto centre = glm::vec3 (projected) / projected.w;
    // Converts pixels to a fraction of the target, separately per axis so that the handle stays
    // square on a target that is not. A side of 7 on a width of 700 gives 0.01.
    const auto sx = side / resolution.x;
    const auto sy = side / resolution.y;

    glm::mat4 square (1.0f);
    square[0][0] = sx;
    square[1][1] = sy;
    // glm indexes by column, so this is the translation. Subtracting half the size centres the
    // unit quad: with centre.x 0.5 and sx 0.01 it spans 0.495 to 0.505. The projected depth is not
    // used; z is 0.
    square[3] = glm::vec4 (centre.x - sx * 0.5f, centre.y - sy * 0.5f, 0.0f, 1.0f);

    pushBlendingMode (normalBlending);
    // The order matters: the inverse goes first to undo the current mapping, then the square is
    // placed on top of it. Both are popped before the blending mode.
    pushWindowMatrix (glm::inverse (toWindow));
    pushWindowMatrix (square);
    renderQuad (colorizer);
    popWindowMatrix();
    popWindowMatrix();
    popBlendingMode();
}

PALVO_DEFINE_STATIC_CLASS (GraphicsRenderer)

GraphicsRendererClass::GraphicsRendererClass() : CppClassOf ({ "Object", true, {}, {} }) {}

} // namespace palvo
