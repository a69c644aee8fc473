/*
 * Builds a matrix that stands at one point, looks along -z toward another and rolls about that
 * line. Both directions of the conversion share makeLookRotation(): computeMatrix() multiplies the
 * roll onto it, and setFromMatrix() divides it out of the matrix to find the roll. Position and
 * target must be written before the roll, which is measured against the look they define.
 */
#include "PalvoSDK/Layer/Geometry/PositionTargetRoll3dPlacement.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/EulerAngles.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace palvo
{

PositionTargetRoll3dPlacement::PositionTargetRoll3dPlacement()
{
    position.setParent (this);
    target.setParent (this);
    roll.setParent (this);
}

PositionTargetRoll3dPlacement::~PositionTargetRoll3dPlacement() = default;

glm::mat4 PositionTargetRoll3dPlacement::makeLookRotation (const glm::vec3& direction)
{
    const auto length = glm::length (direction);
    const auto d = direction / length;
    // The horizontal part of the direction. A direction of 0 makes it NaN, which the negated
    // comparison below also rejects.
    const auto level = std::sqrt (d.x * d.x + d.z * d.z);

    // Looking nowhere, or straight up or down, gives no yaw to measure.
    if (! std::isfinite (length) || length == 0.0f || ! (level > 0.0f))
        return glm::mat4 (1.0f);

    // acos covers only half a turn, so the sign comes from x. Direction (1, 0, 0) gives -90
    // degrees, which turns -z onto +x. The clamp keeps rounding from pushing acos out of its
    // domain.
    const auto yaw = (d.x <= 0.0f ? 1.0f : -1.0f) * std::acos (glm::clamp (-d.z / level, -1.0f, 1.0f));
    const auto yawRotation = glm::rotate (glm::mat4 (1.0f), yaw, glm::vec3 (0.0f, 1.0f, 0.0f));

    // What is left once the yaw is undone lies in the yz plane.
    const auto v = glm::vec3 (glm::rotate (glm::mat4 (1.0f), -yaw, glm::vec3 (0.0f, 1.0f, 0.0f)) * glm::vec4 (d, 0.0f));
    const auto vLength = glm::length (v);
    // Positive looks up: direction (0, 1, -1) has yaw 0 and pitch 45 degrees.
    const auto pitch = (v.y / vLength >= 0.0f ? 1.0f : -1.0f) * std::acos (glm::clamp (-v.z / vLength, -1.0f, 1.0f));

    return yawRotation * glm::rotate (glm::mat4 (1.0f), pitch, glm::vec3 (1.0f, 0.0f, 0.0f));
}

namespace
{
    /** Rz (angle), built in double precision. */
    glm::mat4 makeRoll (double angle)
    {
        return glm::mat4 (glm::rotate (glm::dmat4 (1.0), angle, glm::dvec3 (0.0, 0.0, 1.0)));
    }
}

glm::mat4 PositionTargetRoll3dPlacement::computeMatrix()
{
    // The roll stands to the right of the look, so it turns about the object's own z axis and
    // leaves the line of sight unchanged.
    return makeTranslation (position) * makeLookRotation (target.getVector() - position.getVector())
            * makeRoll (roll.getValue()) * makeInverseTranslation (anchor);
}

void PositionTargetRoll3dPlacement::setFromMatrix (const glm::mat4& matrix)
{
    if (! isFiniteMatrix (matrix))
        return;

    // The anchor is a point (w = 1) and takes the translation; the forward axis is a direction (w
    // = 0) and does not.
    const auto from = glm::vec3 (matrix * glm::vec4 (anchor.getVector(), 1.0f));
    const auto forward = glm::vec3 (matrix * glm::vec4 (0.0f, 0.0f, -1.0f, 0.0f));
    // A z axis scaled to 0 has no direction to normalise, so -z stands in.
    const auto ahead = glm::length (forward) > 0.0f ? glm::normalize (forward) : glm::vec3 (0.0f, 0.0f, -1.0f);
    position.setVector (from);
    target.setVector (from + ahead);

    // The roll is what the look at the target leaves of the matrix's rotation, measured against
    // the look alone, not against the roll held so far.
    const auto looking = makeTranslation (position) * makeLookRotation (target.getVector() - position.getVector())
                          * makeInverseTranslation (anchor);
    EulerAngles rest;
    // For a matrix from computeMatrix() the product is T(anchor) · Rz(roll) · T(-anchor), whose
    // rotation is the roll alone.
    rest.setFromMatrix (glm::inverse (looking) * matrix, eulerAnglesOrders::xyz);
    roll.setValue (juce::jlimit (-juce::MathConstants<double>::pi, juce::MathConstants<double>::pi, rest.z.getValue()));
}

PALVO_DEFINE_STATIC_CLASS (PositionTargetRoll3dPlacement)

PositionTargetRoll3dPlacementClass::PositionTargetRoll3dPlacementClass()
    : CppClassOf ({ "Placement3d", false, {},
                    { ZEK_VARIABLE (PositionTargetRoll3dPlacement, position, "Position3d", false, { { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (PositionTargetRoll3dPlacement, target, "Position3d", false, { { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (PositionTargetRoll3dPlacement, roll, "SignedAngle", false, { { "oftenAnimated", "true" } }) } })
{
}

} // namespace palvo
