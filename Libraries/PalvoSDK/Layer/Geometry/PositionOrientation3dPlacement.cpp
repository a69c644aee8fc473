/*
 * Builds a matrix from a position, an orientation and the inherited anchor, and recovers the first
 * two from a given matrix. When a target is named, the pre-update step asks it for a rotation in
 * the parent's frame and writes that to the orientation before the base class runs. splitMatrix()
 * stands apart as a static helper, which the sized placement falls back on.
 */
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"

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
    // Read from the right: the anchor moves to the origin, the rotation turns about it, and the
    // anchor ends up at the position.
    return makeTranslation (position) * makeRotation (orientation) * makeInverseTranslation (anchor);
}

void PositionOrientation3dPlacement::splitMatrix (const glm::mat4& matrix, glm::vec3& translation, glm::mat4& rotation,
                                                  glm::vec3& scale)
{
    translation = glm::vec3 (matrix[3]);
    scale = { glm::length (glm::vec3 (matrix[0])), glm::length (glm::vec3 (matrix[1])), glm::length (glm::vec3 (matrix[2])) };

    // Column lengths cannot show a mirroring, so a negative determinant puts the sign on z. A
    // diagonal of (2, 3, -4) has determinant -24 and gives scale (2, 3, -4) with the identity as
    // rotation.
    if (glm::determinant (glm::mat3 (matrix)) < 0.0f)
        scale.z = -scale.z;

    rotation = glm::mat4 (1.0f);

    // A column of length 0 keeps the identity's column, which avoids a division by 0.
    for (int i = 0; i < 3; ++i)
        if (scale[i] != 0.0f)
            rotation[i] = glm::vec4 (glm::vec3 (matrix[i]) / scale[i], 0.0f);
}

void PositionOrientation3dPlacement::setFromMatrix (const glm::mat4& matrix)
{
    // A matrix with a NaN or infinite element leaves the placement as it was.
    if (! isFiniteMatrix (matrix))
        return;

    // Taking the anchor back out: the position is where the matrix puts the anchor.
    const auto anchored = matrix * makeTranslation (anchor);
    orientation.setFromMatrix (anchored);
    position.setVector (glm::vec3 (anchored[3]));
}

void PositionOrientation3dPlacement::setPosition (const glm::vec3& point)
{
    position.setVector (point);
}

void PositionOrientation3dPlacement::setOrientationMatrix (const glm::mat4& rotation)
{
    orientation.setFromMatrix (rotation);
}

//==============================================================================
glm::mat4 PositionOrientation3dPlacement::findParentWorldMatrix() const
{
    auto* matrixClass = graphics::Matrix4dClass::getInstance();
    auto* own = findVariableInAncestors ("worldMatrix", matrixClass);
    auto* owner = own != nullptr ? own->getParent() : nullptr;
    // The search restarts above the owner of the first match; from any lower point it would find
    // that same matrix again.
    auto* above = owner != nullptr && owner->getParent() != nullptr
                    ? owner->getParent()->findVariableInAncestors ("worldMatrix", matrixClass) : nullptr;

    if (auto* parentWorld = dynamic_cast<graphics::Matrix4d*> (above))
        return parentWorld->getMatrix();

    return glm::mat4 (1.0f);
}

bool PositionOrientation3dPlacement::preUpdate (FrameInformation& frame)
{
    if (target.hasTarget())
    {
        // The frame holds the position but not the current orientation, so the rotation set by the
        // last update is not fed back through it.
        const auto rotation = target.computeTargetRotation (findParentWorldMatrix() * makeTranslation (position));

        // The zero matrix is the signal for no change and no rotation equals it, so the exact
        // comparison is enough.
        if (rotation != glm::mat4 (0.0f))
        {
            // The scope has to be alive while the orientation is written, or the change would not
            // count as derived.
            const zek::VolatileTransactionScope derived (target);
            setOrientationMatrix (rotation);
        }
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
