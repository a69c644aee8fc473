#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Graphics/Type/Matrix4d.h"
#include "Graphics/Type/Vector2d.h"
#include "PalvoSDK/Graphics/Transform2d.h"

namespace palvo
{

//==============================================================================
/**
    A bilinear 2D transform between four corners: the unit square's corners (0, 0), (1, 0), (1, 1)
    and (0, 1) go to `a`, `b`, `c` and `d` ("Vector2d"), and (x, y) to
    a + x (b − a) + y (d − a) + x y (a + c − b − d).

    The read-only `parameters` ("Matrix4d") hold that map as the columns (a, 0, 0),
    (b − a, 0, 0), (d − a, 1, 0), (a + c − b − d, 0, 1) that the snippet
    "Bilerp2dTransform.pglsl" reads; they change only through setCorners, so setting a corner
    variable directly leaves the mapping as it was. Its class carries "creatableInteractively" false.
*/
class Bilerp2dTransform : public Transform2d
{
public:
    /** Four corners at (0, 0), parameters the identity (until setCorners). */
    Bilerp2dTransform();
    /** The given corners, through setCorners. */
    Bilerp2dTransform (const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d);

    graphics::Vector2d a, b, c, d;
    graphics::Matrix4d parameters;

    /** Sets a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y in that order, each with change notification,
        then the parameters from them. */
    void setCorners (const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d);

    /** The bilinear image of point through the parameters; always true. */
    bool transformPoint (const glm::vec2& point, glm::vec2& result) const override;
    /** The (s, t) of the unit square that maps to point (solutions within 1e-5 of the square, the
        rounding of points on its edges, are clamped into it), solved in single precision;
        false when there is none. With two solutions, the one whose edge interpolation has the larger
        signed denominator. */
    bool inverseTransformPoint (const glm::vec2& point, glm::vec2& result) override;

    /** As Transform2d's, and the corners are read again at the next inverse solve. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    /** The corners in single precision and the two edges a − d and b − c that every solve uses. */
    struct SolveCorners
    {
        glm::vec2 p0, p1, p0MinusP2, p1MinusP3;
    };

    SolveCorners solveCorners;
    bool solveCornersStale = true;
};

/** The meta-class "Bilerp2dTransform": base "Transform2d", `a`, `b`, `c`, `d`, read-only `parameters`. */
class Bilerp2dTransformClass : public ShaderClassOf<Bilerp2dTransform, Bilerp2dTransformClass>
{
public:
    Bilerp2dTransformClass();
};

} // namespace palvo
