/*
 * Keeps four corner positions and derives their bounds, a viewport outline and a homography from
 * them. Those three results all start from getCorners(), while translate(), reset() and
 * setCorners() write through setVec2() on each corner in turn. The estimator class caches its
 * matrix behind a flag: variableChanged() raises it, estimate() lowers it, and getMatrix() solves
 * only while it is up. The class constructors at the end declare the variables with their default
 * texts.
 */
#include "PalvoSDK/Type/Quadrilateral.h"

#include "PalvoSDK/Type/Homography.h"

#include <glm/common.hpp>

namespace palvo
{

Quadrilateral::Quadrilateral() = default;
Quadrilateral::~Quadrilateral() = default;

QuadrilateralClass* Quadrilateral::getStaticClass() noexcept    { return QuadrilateralClass::getInstance(); }

std::array<glm::vec2, 4> Quadrilateral::getCorners() const
{
    return { a.toVec2(), b.toVec2(), c.toVec2(), d.toVec2() };
}

void Quadrilateral::getBounds (glm::vec2& minimum, glm::vec2& maximum) const
{
    const auto corners = getCorners();
    // Seeded with a real corner, not zero, so a region lying wholly away from the origin still
    // gets tight bounds. Corners (0.2, 0.1), (0.9, 0.3), (0.8, 0.7), (0.1, 0.6) give (0.1, 0.1)
    // and (0.9, 0.7).
    minimum = maximum = corners[0];

    for (auto& corner : corners)
    {
        minimum = glm::min (minimum, corner);
        maximum = glm::max (maximum, corner);
    }
}

void Quadrilateral::translate (const glm::vec2& offset)
{
    // The corners are written one by one, so until the loop ends the shape mixes moved and unmoved
    // corners.
    for (auto* corner : { &a, &b, &c, &d })
        corner->setVec2 (corner->toVec2() + offset);
}

void Quadrilateral::reset()
{
    // The same values as the default texts declared in QuadrilateralClass; change both together.
    setCorners ({ 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f });
}

void Quadrilateral::setCorners (const glm::vec2& newA, const glm::vec2& newB, const glm::vec2& newC, const glm::vec2& newD)
{
    a.setVec2 (newA);
    b.setVec2 (newB);
    c.setVec2 (newC);
    d.setVec2 (newD);
}

zek::Object* Quadrilateral::getComponent (int index)
{
    // Two components per corner: index 5 becomes c's component 1. The index is not range-checked,
    // so callers keep it within 0 to 7.
    if (index < 2)  return a.getComponent (index);
    if (index < 4)  return b.getComponent (index - 2);
    if (index < 6)  return c.getComponent (index - 4);
    return d.getComponent (index - 6);
}

void Quadrilateral::renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled)
{
    HelperPen pen (renderer);

    // When disabled, the short circuit skips beginHelperDraw(), so endHelperDraw() below runs only
    // after a begin that succeeded.
    if (! enabled || ! pen.beginHelperDraw (glm::vec4 (1.0f)))
        return;

    const auto corners = getCorners();
    glm::vec3 points[4];

    for (int i = 0; i < 4; ++i)
        points[i] = glm::vec3 (corners[(size_t) i], 0.0f);

    // The modulo closes the outline: i = 3 joins the last corner to points[0].
    for (int i = 0; i < 4; ++i)
        pen.drawLine (points[i], points[(i + 1) % 4]);

    for (auto& point : points)
        pen.drawPoint (point, 3.0f);

    pen.endHelperDraw();
}

//==============================================================================
QuadrilateralSides::QuadrilateralSides()
{
    for (auto* side : { &top, &right, &bottom, &left })
        side->setParent (this);
}

QuadrilateralSides::~QuadrilateralSides() = default;

QuadrilateralSidesClass* QuadrilateralSides::getStaticClass() noexcept  { return QuadrilateralSidesClass::getInstance(); }

//==============================================================================
MatrixEstimatorQuadrilateral::MatrixEstimatorQuadrilateral() = default;
MatrixEstimatorQuadrilateral::~MatrixEstimatorQuadrilateral() = default;

MatrixEstimatorQuadrilateralClass* MatrixEstimatorQuadrilateral::getStaticClass() noexcept
{
    return MatrixEstimatorQuadrilateralClass::getInstance();
}

const glm::mat3& MatrixEstimatorQuadrilateral::getMatrix()
{
    // The flag starts out true, so the first call solves even if no corner was ever changed.
    if (matrixOutOfDate)
        estimate();

    return matrix;
}

void MatrixEstimatorQuadrilateral::estimate()
{
    const auto corners = getCorners();
    // The corners must go in as a, b, c, d, the order that follows the unit square's own corners.
    matrix = computeHomographyFromQuad (corners[0], corners[1], corners[2], corners[3]);
    matrixOutOfDate = false;
}

void MatrixEstimatorQuadrilateral::variableChanged (zek::Object&, zek::Object&)
{
    matrixOutOfDate = true;
}

//==============================================================================
namespace
{
    // Takes the spec by value and replaces its whole attribute list, so attributes given to
    // ZEK_VARIABLE for a corner would be lost; add them here instead.
    zek::VariableSpec corner (zek::VariableSpec spec, const char* defaultText)
    {
        spec.attributes = { { "default", defaultText }, { "oftenAnimated", "true" } };
        return spec;
    }
}

QuadrilateralClass::QuadrilateralClass()
    : CppClassOf ({ "Object", false, {},
                    { corner (ZEK_VARIABLE (Quadrilateral, a, "Canvas2dPosition", false), "{x=0., y=0.}"),
                      corner (ZEK_VARIABLE (Quadrilateral, b, "Canvas2dPosition", false), "{x=1., y=0.}"),
                      corner (ZEK_VARIABLE (Quadrilateral, c, "Canvas2dPosition", false), "{x=1., y=1.}"),
                      corner (ZEK_VARIABLE (Quadrilateral, d, "Canvas2dPosition", false), "{x=0., y=1.}") } })
{
}

QuadrilateralSidesClass::QuadrilateralSidesClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (QuadrilateralSides, top, "Boolean", false, { { "default", "false" } }),
                      ZEK_VARIABLE (QuadrilateralSides, right, "Boolean", false, { { "default", "false" } }),
                      ZEK_VARIABLE (QuadrilateralSides, bottom, "Boolean", false, { { "default", "false" } }),
                      ZEK_VARIABLE (QuadrilateralSides, left, "Boolean", false, { { "default", "false" } }) } })
{
}

MatrixEstimatorQuadrilateralClass::MatrixEstimatorQuadrilateralClass() : CppClassOf ({ "Quadrilateral" }) {}

} // namespace palvo
