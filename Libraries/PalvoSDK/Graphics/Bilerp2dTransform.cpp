#include "PalvoSDK/Graphics/Bilerp2dTransform.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "Bilerp2dTransform.pglsl.h"

#include <glm/common.hpp>
#include <cmath>

namespace palvo
{

namespace
{
    glm::mat4 bilerpParameters (const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d)
    {
        return glm::mat4 (glm::vec4 (a, 0.0f, 0.0f),
                          glm::vec4 (b - a, 0.0f, 0.0f),
                          glm::vec4 (d - a, 1.0f, 0.0f),
                          glm::vec4 (a + c - b - d, 0.0f, 1.0f));
    }

    float bilerpCross (const glm::vec2& u, const glm::vec2& v) noexcept    { return u.x * v.y - u.y * v.x; }

    constexpr float bilerpTolerance = 1e-8f;

    // Points on the quadrilateral's edges solve to s or t a few single-precision steps outside
    // [0, 1] (1e-8 is below the spacing of floats near 1): the range admits that rounding, and the
    // answer is clamped into the square.
    constexpr float bilerpRangeTolerance = 1e-5f;

    bool bilerpEqual (float x, float y) noexcept           { return x == y || std::abs (x - y) <= bilerpTolerance; }
    bool bilerpInUnitRange (float x) noexcept              { return x >= -bilerpRangeTolerance && x <= 1.0f + bilerpRangeTolerance; }

    /** t for the candidate s on the edge interpolation between p0-p2 and p1-p3, with the denominator
        it was divided by; false when both denominators are 0 or t falls outside [0, 1]. */
    bool bilerpSolveT (float s, const glm::vec2& p, const glm::vec2& p0, const glm::vec2& p1,
                       const glm::vec2& p0MinusP2, const glm::vec2& p1MinusP3, float& t, float& denominator)
    {
        const auto ex = (1.0f - s) * p0MinusP2.x + s * p1MinusP3.x;
        const auto ey = (1.0f - s) * p0MinusP2.y + s * p1MinusP3.y;

        if (bilerpEqual (ex, 0.0f) && bilerpEqual (ey, 0.0f))
            return false;

        if (std::abs (ex) > std::abs (ey))
        {
            t = ((1.0f - s) * (p0.x - p.x) + s * (p1.x - p.x)) / ex;
            denominator = ex;
        }
        else
        {
            t = ((1.0f - s) * (p0.y - p.y) + s * (p1.y - p.y)) / ey;
            denominator = ey;
        }

        return bilerpInUnitRange (t);
    }
}

Bilerp2dTransform::Bilerp2dTransform()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &a, &b, &c, &d, &parameters })
        variable->setParent (this);
}

Bilerp2dTransform::Bilerp2dTransform (const glm::vec2& newA, const glm::vec2& newB, const glm::vec2& newC, const glm::vec2& newD)
    : Bilerp2dTransform()
{
    setCorners (newA, newB, newC, newD);
}

void Bilerp2dTransform::setCorners (const glm::vec2& newA, const glm::vec2& newB, const glm::vec2& newC, const glm::vec2& newD)
{
    a.setVector (newA);
    b.setVector (newB);
    c.setVector (newC);
    d.setVector (newD);
    parameters.setMatrix (bilerpParameters (newA, newB, newC, newD));
}

bool Bilerp2dTransform::transformPoint (const glm::vec2& point, glm::vec2& result) const
{
    const auto mapped = parameters.getMatrix() * glm::vec4 (1.0f, point.x, point.y, point.x * point.y);
    result = { mapped.x, mapped.y };
    return true;
}

bool Bilerp2dTransform::inverseTransformPoint (const glm::vec2& p, glm::vec2& result)
{
    // Single precision throughout, as the snippet's forward map is. The corners are read from their
    // variables once per change: a solve is a few products, a square root and two quotients.
    if (solveCornersStale)
    {
        const auto p0 = a.getVector(), p1 = b.getVector(), p2 = d.getVector(), p3 = c.getVector();
        solveCorners = { p0, p1, p0 - p2, p1 - p3 };
        solveCornersStale = false;
    }

    const auto& [p0, p1, p0MinusP2, p1MinusP3] = solveCorners;

    const auto A = bilerpCross (p0 - p, p0MinusP2);
    const auto B = (bilerpCross (p0 - p, p1MinusP3) + bilerpCross (p1 - p, p0MinusP2)) / 2.0f;
    const auto C = bilerpCross (p1 - p, p1MinusP3);
    const auto den = A - 2.0f * B + C;

    float candidates[2];
    int numCandidates = 0;

    if (bilerpEqual (den, 0.0f))
    {
        if (bilerpEqual (A - C, 0.0f))
            return false;

        const auto s = A / (A - C);

        if (bilerpInUnitRange (s))
            candidates[numCandidates++] = s;
    }
    else
    {
        const auto discriminant = B * B - A * C;

        // Outside the quadrilateral (of a convex one) the quadratic has no real root.
        if (discriminant < 0.0f)
            return false;

        // The roots (A - B -+ r) / den, each taken in the form that subtracts no nearly equal
        // numbers: (A - B - r) / den is also A / (A - B + r). Near a parallelogram den is a
        // rounding error of 0 and the plain quotient of the root that matters is noise.
        const auto r = std::sqrt (discriminant);
        const auto h = A - B;
        const auto q = h >= 0.0f ? h + r : h - r;
        const auto s1 = h >= 0.0f ? (q != 0.0f ? A / q : 0.0f) : q / den;
        const auto s2 = h >= 0.0f ? q / den : (q != 0.0f ? A / q : 0.0f);

        if (bilerpInUnitRange (s1))
            candidates[numCandidates++] = s1;

        if (bilerpInUnitRange (s2))
            candidates[numCandidates++] = s2;
    }

    glm::vec2 found[2];
    float denominators[2] = {};
    int numFound = 0;

    for (int i = 0; i < numCandidates; ++i)
    {
        float t = 0.0f;

        if (bilerpSolveT (candidates[i], p, p0, p1, p0MinusP2, p1MinusP3, t, denominators[numFound]))
            found[numFound++] = { candidates[i], t };
    }

    if (numFound == 0)
        return false;

    result = glm::clamp ((numFound == 2 && denominators[1] > denominators[0]) ? found[1] : found[0], 0.0f, 1.0f);
    return true;
}

void Bilerp2dTransform::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    Transform2d::variableChanged (variable, changedObject);
    solveCornersStale = true;
}

PALVO_DEFINE_STATIC_CLASS (Bilerp2dTransform)

Bilerp2dTransformClass::Bilerp2dTransformClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Bilerp2dTransform), { "Transform2d", false, { { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (Bilerp2dTransform, a, "Vector2d", false),
                      ZEK_VARIABLE (Bilerp2dTransform, b, "Vector2d", false),
                      ZEK_VARIABLE (Bilerp2dTransform, c, "Vector2d", false),
                      ZEK_VARIABLE (Bilerp2dTransform, d, "Vector2d", false),
                      ZEK_VARIABLE (Bilerp2dTransform, parameters, "Matrix4d", true) } })
{
}

} // namespace palvo
