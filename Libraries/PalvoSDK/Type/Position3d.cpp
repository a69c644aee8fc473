/*
 * Implements positions in meters and directions held as two angles. Positions are built at zero
 * with their class set first, then receive their components, and arithmetic on them returns new
 * positions. Directions convert both ways between angles and unit vectors: setFromVector and
 * getVector are inverses up to rounding and vector length, whereas the constructor taking a vector
 * measures its angles differently. Assigning a direction to a 3D vector goes through getVector.
 */
#include "PalvoSDK/Type/Position3d.h"

#include "Zek/Atomic/Real.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace palvo
{

//==============================================================================
Position3d::Position3d() : Position3d (Position3dClass::getInstance())
{
}

// The vector starts as a plain one in meters and changes class only when a class is given. With
// null it keeps the class that the base constructor gave it.
Position3d::Position3d (zek::Class* positionClass)
    : graphics::Vector3d (zek::MetersClass::getInstance(), 0.0, 0.0, 0.0)
{
    if (positionClass != nullptr)
        setClass (positionClass);
}

Position3d::Position3d (double xValue, double yValue, double zValue) : Position3d()
{
    setComponents (xValue, yValue, zValue);
}

Position3d::Position3d (const glm::vec3& vector) : Position3d()
{
    setComponents ((double) vector.x, (double) vector.y, (double) vector.z);
}

// The result has the class Position3d even when the operand is an Anchor3d, so the anchor's class
// is lost in arithmetic.
Position3d Position3d::operator* (double k) const
{
    return Position3d (k * getXValue(), k * getYValue(), k * getZValue());
}

Position3d Position3d::operator+ (const graphics::Vector3d& other) const
{
    return Position3d (getXValue() + other.getXValue(), getYValue() + other.getYValue(), getZValue() + other.getZValue());
}

Position3dClass* Position3d::getStaticClass() noexcept     { return Position3dClass::getInstance(); }

namespace
{
    const char* const position3dPresets =
        "{\n"
        "center = {x=0.0, y=0.0, z=0.0},\n"
        "xAxis = {x=1.0, y=0.0, z=0.0},\n"
        "yAxis = {x=0.0, y=1.0, z=0.0},\n"
        "zAxis = {x=0.0, y=0.0, z=1.0}\n"
        "}";
}

Position3dClass::Position3dClass()
    : CppClassOf ({ "Vector3d(Meters)", false,
                    { { "friendlyName", "\"3D Position\"" },
                      { "learnable", "true" },
                      { "presets", position3dPresets } }, {} })
{
}

//==============================================================================
Anchor3d::Anchor3d() : Position3d (Anchor3dClass::getInstance())
{
}

Anchor3dClass::Anchor3dClass()
    : CppClassOf ({ "Position3d", false, { { "friendlyName", "\"3D Anchor\"" } }, {} })
{
}

//==============================================================================
Direction3d::Direction3d()
{
    phi.setParent (this);
    theta.setParent (this);
}

Direction3d::Direction3d (float thetaValue, float phiValue) : Direction3d()
{
    theta.setValue ((double) thetaValue);
    phi.setValue ((double) phiValue);
}

// For +x this stores theta 0 and phi π/2, while setFromVector stores π/2 in both, so the two are
// not interchangeable.
Direction3d::Direction3d (const graphics::Vector3d& vector) : Direction3d()
{
    const auto v = vector.getVector();
    const float length = glm::length (v);

    theta.setValue (std::atan2 ((double) v.z, (double) v.x));
    // The zero vector has no length to divide by, so its phi is set to 0 directly.
    phi.setValue (length == 0.0f ? 0.0 : (double) std::acos (v.y / length));
}

Direction3d::~Direction3d() = default;

Direction3dClass* Direction3d::getStaticClass() noexcept   { return Direction3dClass::getInstance(); }

glm::vec3 Direction3d::getVector() const
{
    // A rotation about x by theta, then about y by phi, applied to +y.
    const glm::quat rotation (glm::vec3 ((float) theta.getValue(), (float) phi.getValue(), 0.0f));
    // The fourth component is 0 because this is a direction, not a point. With theta π/2 and phi
    // 0, +y turns into +z.
    const auto rotated = glm::mat4_cast (rotation) * glm::vec4 (0.0f, 1.0f, 0.0f, 0.0f);
    const glm::vec3 direction (rotated);
    // Dividing by the length removes the small error that single-precision rotation leaves.
    return direction / glm::length (direction);
}

void Direction3d::setFromVector (const glm::vec3& vector)
{
    const float length = glm::length (vector);

    if (length == 0.0f)
        return;

    // Rounding can push the ratio slightly past 1 or -1, where acos would give NaN; the clamp
    // prevents that.
    theta.setValue ((double) std::acos (glm::clamp (vector.y / length, -1.0f, 1.0f)));

    // Along the y axis the horizontal length is 0 and would be a divisor below. Any phi describes
    // the same direction there, so 0 is chosen.
    if (vector.x == 0.0f && vector.z == 0.0f)
    {
        phi.setValue (0.0);
        return;
    }

    const float horizontal = std::sqrt (vector.x * vector.x + vector.z * vector.z);
    const float around = std::acos (glm::clamp (vector.z / horizontal, -1.0f, 1.0f));
    // acos covers only 0 to π, so a negative x takes the mirrored angle. For (-1, 0, 0) around is
    // π/2 and phi becomes 3π/2, which getVector turns back into -x.
    phi.setValue (vector.x >= 0.0f ? (double) around : 2.0 * juce::MathConstants<double>::pi - (double) around);
}

// The vector test here must match the one in assignTo, so that a target announced as convertible
// is one that can be filled.
bool Direction3d::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<graphics::Vector3d*> (&target) != nullptr || zek::Object::isConvertibleTo (target);
}

bool Direction3d::assignTo (zek::Object& target) const
{
    // The cast also accepts classes derived from Vector3d, so a Position3d can receive a
    // direction.
    auto* vector = dynamic_cast<graphics::Vector3d*> (&target);

    if (vector == nullptr)
        return zek::Object::assignTo (target);

    vector->setVector (getVector());
    return true;
}

Direction3dClass::Direction3dClass()
    : CppClassOf ({ "Object", false, { { "friendlyName", "\"3D Direction\"" } },
                    { ZEK_VARIABLE (Direction3d, phi, "Angle", false),
                      ZEK_VARIABLE (Direction3d, theta, "Angle", false) } })
{
}

} // namespace palvo
