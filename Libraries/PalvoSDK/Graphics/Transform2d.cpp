#include "PalvoSDK/Graphics/Transform2d.h"

#include "PalvoSDK/StaticClass.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <cmath>

namespace palvo
{

Transform2d::Transform2d() = default;

bool Transform2d::transformPoint (const glm::vec2&, glm::vec2&) const
{
    return false;
}

bool Transform2d::inverseTransformPoint (const glm::vec2&, glm::vec2&) const
{
    return false;
}

glm::mat4 Transform2d::getMatrix() const
{
    return glm::mat4 (1.0f);
}

bool Transform2d::isIdentity() const
{
    return getMatrix() == glm::mat4 (1.0f);
}

namespace
{
    /** m over (x, y, w), embedded in a 4 × 4 matrix that leaves z alone. */
    glm::mat4 embedHomogeneous (const glm::mat3& m)
    {
        glm::mat4 result (1.0f);
        const int rows[3] = { 0, 1, 3 };

        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                result[rows[column]][rows[row]] = m[column][row];

        return result;
    }

    bool project (const glm::mat3& m, const glm::vec2& point, glm::vec2& result)
    {
        const auto p = m * glm::vec3 (point, 1.0f);
        result = glm::vec2 (p.x, p.y) / p.z;
        return true;
    }
}

Homogeneous2dTransform::Homogeneous2dTransform()
{
    matrix.setParent (this);
}

Homogeneous2dTransform::Homogeneous2dTransform (const glm::mat3& m)
    : matrix (m)
{
    matrix.setParent (this);
}

bool Homogeneous2dTransform::transformPoint (const glm::vec2& point, glm::vec2& result) const
{
    return project (matrix.getMatrix(), point, result);
}

bool Homogeneous2dTransform::inverseTransformPoint (const glm::vec2& point, glm::vec2& result) const
{
    const auto& m = matrix.getMatrix();
    const auto determinant = glm::determinant (m);

    if (determinant == 0.0f || ! std::isfinite (determinant))
        return false;

    return project (glm::inverse (m), point, result);
}

glm::mat4 Homogeneous2dTransform::getMatrix() const
{
    return embedHomogeneous (matrix.getMatrix());
}

juce::String Homogeneous2dTransform::toString() const
{
    return "Homogeneous2dTransform(" + matrix.toString() + ")";
}

PALVO_DEFINE_STATIC_CLASS (Transform2d)
PALVO_DEFINE_STATIC_CLASS (Homogeneous2dTransform)

Transform2dClass::Transform2dClass()
    : CppClassOf ({ "Element", true, { { "nameForFriendlyNames", "\"2dTransform\"" } }, {} })
{
}

Homogeneous2dTransformClass::Homogeneous2dTransformClass()
    : CppClassOf ({ "Transform2d", false, { { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (Homogeneous2dTransform, matrix, "Matrix3d", false) } })
{
}

} // namespace palvo
