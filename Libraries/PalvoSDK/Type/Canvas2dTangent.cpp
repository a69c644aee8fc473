#include "PalvoSDK/Type/Canvas2dTangent.h"

#include "PalvoSDK/Type/Homography.h"

#include <glm/geometric.hpp>

#include <cmath>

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

glm::vec2 Canvas2dTangent::rotateInCanvas (const glm::vec2& v, float angle) const
{
    const auto resolution = getCanvasResolution();
    const auto c = std::cos (angle), s = std::sin (angle);

    if (isNonZeroSize (resolution))
    {
        const auto w = resolution.x, h = resolution.y;
        return { (c * w * v.x - s * h * v.y) / w, (s * w * v.x + c * h * v.y) / h };
    }

    return { v.x * c - v.y * s, v.x * s + v.y * c };
}

void Canvas2dTangent::updateLink()
{
    const auto resolution = getCanvasResolution();
    const auto n = resolution * negative.toVec2();
    const auto p = resolution * positive.toVec2();

    if (glm::length (p) < 0.000001f || glm::length (n) < 0.000001f)
    {
        linkRatio = 1.0f;
        linkAngle = 0.0f;
        return;
    }

    linkRatio = glm::length (n) / glm::length (p);
    linkAngle = std::atan2 (n.y, n.x) - std::atan2 (-p.y, -p.x);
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
