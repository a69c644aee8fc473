#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"

#include "PalvoSDK/StaticClass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace palvo
{

PositionOrientation3dPlacement::PositionOrientation3dPlacement()
{
    position.setParent (this);
    orientation.setParent (this);
    target.setParent (this);
}

PositionOrientation3dPlacement::~PositionOrientation3dPlacement() = default;

glm::mat4 PositionOrientation3dPlacement::computeMatrix()
{
    return makeTranslation (position) * makeRotation (orientation) * makeInverseTranslation (anchor);
}

void PositionOrientation3dPlacement::splitMatrix (const glm::mat4& matrix, glm::vec3& translation, glm::mat4& rotation,
                                                  glm::vec3& scale)
{
    translation = glm::vec3 (matrix[3]);
    scale = { glm::length (glm::vec3 (matrix[0])), glm::length (glm::vec3 (matrix[1])), glm::length (glm::vec3 (matrix[2])) };

    if (glm::determinant (glm::mat3 (matrix)) < 0.0f)
        scale.z = -scale.z;

    rotation = glm::mat4 (1.0f);

    for (int i = 0; i < 3; ++i)
        if (scale[i] != 0.0f)
            rotation[i] = glm::vec4 (glm::vec3 (matrix[i]) / scale[i], 0.0f);
}

void PositionOrientation3dPlacement::setFromMatrix (const glm::mat4& matrix)
{
    glm::vec3 translation, scale;
    glm::mat4 rotation;
    splitMatrix (matrix, translation, rotation, scale);

    // The anchor's image is where the matrix moves it: the position adds it back.
    const auto anchored = glm::vec3 (rotation * glm::vec4 (anchor.getVector(), 0.0f));
    orientation.setFromMatrix (rotation);
    position.setVector (translation + anchored);
}

void PositionOrientation3dPlacement::setPosition (const glm::vec3& point)
{
    position.setVector (point);
}

//==============================================================================
glm::vec3 PositionOrientation3dPlacement::worldToParent (const glm::vec3& point)
{
    auto* owner = dynamic_cast<Layer*> (getParentElement());

    if (owner == nullptr)
        return point;

    // The owner's world matrix is its parent's times this placement.
    const auto parentWorld = owner->worldMatrix.getMatrix() * glm::inverse (getMatrix());
    return glm::vec3 (glm::inverse (parentWorld) * glm::vec4 (point, 1.0f));
}

void PositionOrientation3dPlacement::turnAxisToward (juce::int64 axis, const glm::vec3& point, const glm::vec3& up)
{
    const auto offset = point - position.getVector();

    if (glm::length (offset) == 0.0f)
        return;

    const auto direction = glm::normalize (offset);
    auto upSide = glm::length (glm::cross (up, direction)) > 1.0e-6f ? up : glm::vec3 (0.0f, 0.0f, 1.0f);

    if (glm::length (glm::cross (upSide, direction)) <= 1.0e-6f)
        upSide = { 1.0f, 0.0f, 0.0f };

    glm::vec3 x, y, z;

    if (axis == Placement3dTargetAxis::xPos || axis == Placement3dTargetAxis::xNeg)
    {
        x = axis == Placement3dTargetAxis::xPos ? direction : -direction;
        z = glm::normalize (glm::cross (x, upSide));
        y = glm::cross (z, x);
    }
    else
    {
        z = axis == Placement3dTargetAxis::zNeg ? -direction : direction;
        x = glm::normalize (glm::cross (upSide, z));
        y = glm::cross (z, x);
    }

    orientation.setFromMatrix (glm::mat4 (glm::vec4 (x, 0.0f), glm::vec4 (y, 0.0f), glm::vec4 (z, 0.0f), glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f)));
}

bool PositionOrientation3dPlacement::preUpdate (FrameInformation& frame)
{
    if (auto* looked = target.targetObject.get())
    {
        const auto point = worldToParent (glm::vec3 (looked->worldMatrix.getMatrix()[3]));
        auto up = glm::vec3 (0.0f, 1.0f, 0.0f);

        if (auto* upLayer = target.upVector.get())
            up = worldToParent (glm::vec3 (upLayer->worldMatrix.getMatrix()[3])) - position.getVector();

        turnAxisToward (target.axis.getValue(), point, up);
    }

    return Placement3d::preUpdate (frame);
}

PALVO_DEFINE_STATIC_CLASS (PositionOrientation3dPlacement)

PositionOrientation3dPlacementClass::PositionOrientation3dPlacementClass()
    : CppClassOf ({ "Placement3d", false, {},
                    { ZEK_VARIABLE (PositionOrientation3dPlacement, position, "Position3d", false,
                                    { { "oftenAnimated", "true" }, { "calibrable", "true" } }),
                      ZEK_VARIABLE (PositionOrientation3dPlacement, orientation, "EulerAngles", false,
                                    { { "oftenAnimated", "true" }, { "calibrable", "true" } }),
                      ZEK_VARIABLE (PositionOrientation3dPlacement, target, "Placement3dTarget", false,
                                    { { "excludeFromPresets", "true" } }) } })
{
}

} // namespace palvo
