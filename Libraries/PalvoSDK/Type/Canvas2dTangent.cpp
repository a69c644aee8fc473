#include "PalvoSDK/Type/Canvas2dTangent.h"

#include "PalvoSDK/Type/Homography.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <limits>

namespace palvo
{

Canvas2dTangent::Canvas2dTangent() : linked (true)
{
    negative.setParent (this);
    positive.setParent (this);
    linked.setParent (this);
}

Canvas2dTangent::~Canvas2dTangent() = default;

Canvas2dTangentClass* Canvas2dTangent::getStaticClass() noexcept   { return Canvas2dTangentClass::getInstance(); }

glm::vec2 Canvas2dTangent::getCanvasResolution() const
{
    return getElementCanvas (*this).getResolution();
}

namespace
{
    /** value as a float, beyond the floats the largest one of its sign. */
    float toSaturatedFloat (double value) noexcept
    {
        constexpr auto largest = (double) std::numeric_limits<float>::max();
        return (float) juce::jlimit (-largest, largest, value);
    }
}

glm::vec2 Canvas2dTangent::rotateInCanvas (const glm::vec2& v, float angle) const
{
    // In doubles: a long handle in pixels of a large canvas passes the largest float.
    const auto resolution = getCanvasResolution();
    const auto c = std::cos ((double) angle), s = std::sin ((double) angle);

    if (isNonZeroSize (resolution))
    {
        const auto w = (double) resolution.x, h = (double) resolution.y;
        return { toSaturatedFloat ((c * w * v.x - s * h * v.y) / w), toSaturatedFloat ((s * w * v.x + c * h * v.y) / h) };
    }

    return { toSaturatedFloat (v.x * c - v.y * s), toSaturatedFloat (v.x * s + v.y * c) };
}

void Canvas2dTangent::updateLink()
{
    // In doubles, as rotateInCanvas: the handles in pixels may pass the largest float.
    const auto resolution = glm::dvec2 (getCanvasResolution());
    const auto n = resolution * glm::dvec2 (negative.toVec2());
    const auto p = resolution * glm::dvec2 (positive.toVec2());
    const auto lengthN = glm::length (n), lengthP = glm::length (p);
    const auto ratio = lengthN / lengthP;

    // A handle of nothing (or not a number), or a ratio that is no normal float (0 or infinite for
    // the other handle, which would be divided by nothing), links as ratio 1 and angle 0.
    if (! (lengthP >= 0.000001 && lengthN >= 0.000001 && std::isfinite (lengthP) && std::isfinite (lengthN))
         || ! (ratio >= (double) std::numeric_limits<float>::min() && ratio <= (double) std::numeric_limits<float>::max()))
    {
        linkRatio = 1.0f;
        linkAngle = 0.0f;
        return;
    }

    linkRatio = (float) ratio;
    linkAngle = (float) (std::atan2 (n.y, n.x) - std::atan2 (-p.y, -p.x));
}

void Canvas2dTangent::followNegative()
{
    const auto n = negative.toVec2();

    if (n.x != 0.0f && n.y != 0.0f)
        positive.setVec2 (rotateInCanvas (n, juce::MathConstants<float>::pi - linkAngle) / linkRatio);
}

void Canvas2dTangent::followPositive()
{
    const auto p = positive.toVec2();

    if (p.x != 0.0f && p.y != 0.0f)
        negative.setVec2 (rotateInCanvas (p, juce::MathConstants<float>::pi + linkAngle) * linkRatio);
}

//==============================================================================
bool Canvas2dTangent::load (zek::ObjectImporter& importer)
{
    const auto result = zek::Object::load (importer);

    if (linked.getValue())
        updateLink();

    return result;
}

zek::Object* Canvas2dTangent::getComponent (int index)
{
    return index < 2 ? negative.getComponent (index) : positive.getComponent (index - 2);
}

void Canvas2dTangent::variableChanged (zek::Object& variable, zek::Object&)
{
    if (linked.getValue() && ! isInSilentUpdate() && linkRatio != 0.0f)
    {
        // The move of the other handle comes back here in silent update and measures the link again.
        const zek::ScopedLoadingState loading (*this);

        if (&variable == &negative)
            followNegative();
        else if (&variable == &positive)
            followPositive();

        return;
    }

    if (&variable == &negative || &variable == &positive)
        updateLink();
}

Canvas2dTangentClass::Canvas2dTangentClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Canvas2dTangent, negative, "Canvas2dPosition", false),
                      ZEK_VARIABLE (Canvas2dTangent, positive, "Canvas2dPosition", false),
                      ZEK_VARIABLE (Canvas2dTangent, linked, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace palvo
