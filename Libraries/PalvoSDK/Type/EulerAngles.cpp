/*
 * Turns three angles, applied in one of six axis orders, into a rotation matrix and back, and
 * keeps the rotation vector axisAngle in step with them. toMatrix composes the axis rotations;
 * setFromMatrix takes them off again, last applied first, and both read the same order table.
 * variableChanged routes an edit: a new order or axisAngle goes through setFromMatrix, an edited
 * angle through updateAxisAngle. previousOrder remembers which order the angles were expressed in,
 * because by the time an order change is reported the old value is already overwritten.
 */
#include "PalvoSDK/Type/EulerAngles.h"

#include "Zek/Atomic/Real.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_interpolation.hpp>

#include <cmath>

namespace palvo
{

namespace
{
    const glm::vec3 unitAxes[] = { { 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, { 0.0f, 0.0f, 1.0f } };

    /** The axes (0 = x, 1 = y, 2 = z) of the orders, first applied first. */
    const int orderAxes[6][3] = { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } };

    bool isKnownOrder (int order) noexcept     { return order >= 0 && order < 6; }
    // Even orders are the cyclic ones (xyz, yzx, zxy), whose axes form a right-handed triple; in
    // the others a positive turn runs the opposite way, so setFromMatrix flips its sign tests.
    bool isEvenOrder (int order) noexcept      { return order == 0 || order == 3 || order == 4; }

    /** Below this, the first axis lies on the third one up to single-precision rounding. */
    constexpr float gimbalLockLimit = 1.0e-6f;

    /** The rotation about a unit axis, through the quaternion of the half angle. */
    glm::mat4 axisRotation (int axis, float angle)
    {
        const float half = angle * 0.5f;
        const glm::vec3 v = unitAxes[axis] * std::sin (half);
        // The constructor takes w first. A quarter turn about z gives w = 0.707 and z = 0.707.
        return glm::mat4_cast (glm::quat (std::cos (half), v.x, v.y, v.z));
    }
}

//==============================================================================
EulerAngles::EulerAngles (double xValue, double yValue, double zValue, int initialOrder)
    : axisAngle (zek::RealClass::getInstance(), 0.0, 0.0, 0.0), previousOrder (initialOrder)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &x, &y, &z, &order, &axisAngle })
        variable->setParent (this);

    x.setValue (xValue, zek::Notify::no);
    y.setValue (yValue, zek::Notify::no);
    z.setValue (zValue, zek::Notify::no);
    // The same value went into previousOrder, so a later order change is converted from the order
    // these angles are in.
    order.setValue (initialOrder, zek::Notify::no);
}

EulerAngles::~EulerAngles() = default;

EulerAnglesClass* EulerAngles::getStaticClass() noexcept   { return EulerAnglesClass::getInstance(); }

//==============================================================================
glm::mat4 EulerAngles::toMatrix() const
{
    const int current = (int) order.getValue();

    if (! isKnownOrder (current))
        return glm::mat4 (1.0f);

    // Indexed by axis, not by position in the order: for order 1 (x, z, y) the product below is Ry
    // * Rz * Rx, each with its own angle.
    const float angles[] = { (float) x.getValue(), (float) y.getValue(), (float) z.getValue() };
    const auto* axes = orderAxes[current];

    // Column vectors: the first axis is the rightmost factor.
    return axisRotation (axes[2], angles[axes[2]]) * axisRotation (axes[1], angles[axes[1]]) * axisRotation (axes[0], angles[axes[0]]);
}

// Solves for the angles k, j, i in turn, each from a matrix column once the later rotations are
// undone. The matrix must be a pure rotation: only the first step normalizes its column, and the
// translation is not read.
void EulerAngles::setFromMatrix (const glm::mat4& m, int newOrder)
{
    const zek::ScopedLoadingState loading (*this);
    order.setValue (newOrder);

    if (isKnownOrder (newOrder))
    {
        const int i = orderAxes[newOrder][0], j = orderAxes[newOrder][1], k = orderAxes[newOrder][2];
        const float s = isEvenOrder (newOrder) ? 1.0f : -1.0f;
        zek::Angle* angles[] = { &x, &y, &z };

        // Rotation i leaves its own axis in place, so column i depends on the angles j and k
        // alone.
        const glm::vec3 ci (m[i]), cj (m[j]);
        const auto a = glm::normalize (ci);
        // When the first axis is carried onto the third (gimbal lock), what remains of it in the
        // plane of the first two axes is rounding alone: the third angle is then 0.
        const float l = std::sqrt (a[j] * a[j] + a[i] * a[i]);
        // Example in order 0: x = 50°, y = 90°, z = 20° carries the x axis onto -z, so l is about
        // 0. z becomes 0 and x takes the whole remainder, 30°.
        const bool locked = l <= gimbalLockLimit;
        float angleK = locked ? 0.0f : std::acos (glm::clamp (a[i] / l, -1.0f, 1.0f));

        // acos gives only 0 to π; the component along j supplies the sign. In order 5, a quarter
        // turn about x takes z to -y, so a[j] = -1 and s = -1 leave the angle positive.
        if (! locked && s * a[j] < 0.0f)
            angleK = -angleK;

        angles[k]->setValue ((double) angleK);
        // Read back so that the next steps undo the angle as stored, not as computed; the same
        // holds for angle j.
        angleK = (float) angles[k]->getValue();

        const auto undoK = axisRotation (k, -angleK);
        const glm::vec3 r (undoK * glm::vec4 (ci, 0.0f));
        // Undoing k leaves r[i] at or above 0 up to rounding, so angle j stays within a quarter
        // turn either way. In order 0, y = 120° alone comes back as y = 60° with half turns about
        // x and z.
        float angleJ = std::acos (glm::clamp (r[i], -1.0f, 1.0f));

        // The test is reversed compared with the other two: a positive turn about j moves axis i
        // towards -k in an even order.
        if (s * r[k] >= 0.0f)
            angleJ = -angleJ;

        angles[j]->setValue ((double) angleJ);
        angleJ = (float) angles[j]->getValue();

        // With k and j undone only rotation i remains, and column j shows its cosine along j and
        // its sine along k.
        const glm::vec3 rj (axisRotation (j, -angleJ) * undoK * glm::vec4 (cj, 0.0f));
        float angleI = std::acos (glm::clamp (rj[j], -1.0f, 1.0f));

        if (s * rj[k] < 0.0f)
            angleI = -angleI;

        angles[i]->setValue ((double) angleI);
    }

    // A vector the user is typing keeps its text.
    auto isSignalling = [] (zek::Object& o) { return o.hasFlag (zek::Object::notifying); };

    if (! isSignalling (axisAngle) && ! isSignalling (*axisAngle.getX())
         && ! isSignalling (*axisAngle.getY()) && ! isSignalling (*axisAngle.getZ()))
        updateAxisAngle();
}

void EulerAngles::setFromQuaternion (const glm::quat& rotation)
{
    setFromMatrix (glm::mat4_cast (rotation));
}

void EulerAngles::setAngles (const glm::vec3& angles)
{
    const zek::ScopedLoadingState loading (*this);
    x.setValue ((double) angles.x);
    y.setValue ((double) angles.y);
    z.setValue ((double) angles.z);
    updateAxisAngle();
}

void EulerAngles::updateAxisAngle()
{
    // Through the rotation's quaternion, whose vector part is the axis times the sine of half the
    // angle (glm's axisAngle answers a quarter turn for every rotation away from its special cases).
    auto rotation = glm::quat_cast (toMatrix());

    // A quaternion and its negation are the same rotation; w >= 0 selects the turn of at most π.
    // For 200° about z, w is about -0.17, and negating gives 160° about -z.
    if (rotation.w < 0.0f)
        rotation = -rotation;

    const glm::vec3 imaginary (rotation.x, rotation.y, rotation.z);
    const float sine = glm::length (imaginary);
    // No turn has no axis, so a zero sine yields the zero vector instead of a division by zero.
    const auto v = sine > 0.0f ? imaginary / sine * (2.0f * std::atan2 (sine, rotation.w)) : glm::vec3 (0.0f);
    axisAngle.setComponents ((double) v.x, (double) v.y, (double) v.z);
}

void EulerAngles::getOrderAxes (int orderValue, glm::vec3& first, glm::vec3& second, glm::vec3& third)
{
    if (! isKnownOrder (orderValue))
        return;

    // For example, order 3 gives y, z, x.
    first = unitAxes[orderAxes[orderValue][0]];
    second = unitAxes[orderAxes[orderValue][1]];
    third = unitAxes[orderAxes[orderValue][2]];
}

//==============================================================================
zek::Object* EulerAngles::getComponent (int index)
{
    return index == 0 ? &x : index == 1 ? static_cast<zek::Object*> (&y) : &z;
}

bool EulerAngles::copyTo (zek::Object& target) const
{
    auto* angles = dynamic_cast<EulerAngles*> (&target);

    // Copying onto itself succeeds without touching anything; a target of another type is left to
    // the base class.
    if (angles == nullptr || angles == this)
        return angles == this || zek::Object::copyTo (target);

    if (angles->getClass() == nullptr)
        angles->setClass (const_cast<EulerAngles&> (*this).getClass());

    const zek::ScopedLoadingState loading (*angles);
    const zek::Object* sources[] = { &x, &y, &z, &order };
    zek::Object* targets[] = { &angles->x, &angles->y, &angles->z, &angles->order };

    for (int i = 0; i < 4; ++i)
        sources[i]->copyTo (*targets[i]);

    angles->previousOrder = previousOrder;
    axisAngle.copyTo (angles->axisAngle);
    return true;
}

bool EulerAngles::assignTo (zek::Object& target) const
{
    // The vector receives the raw angles, not axisAngle, and the order is not carried along:
    // assigning back restores the rotation only under the same order.
    if (auto* vector = dynamic_cast<graphics::Vector3d*> (&target))
    {
        vector->setComponents (x.getValue(), y.getValue(), z.getValue());
        return true;
    }

    return zek::Object::assignTo (target);
}

bool EulerAngles::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const graphics::Vector3d*> (&source) != nullptr || zek::Object::canAssignFrom (source);
}

bool EulerAngles::assignFrom (const zek::Object& source)
{
    auto* vector = dynamic_cast<const graphics::Vector3d*> (&source);

    if (vector == nullptr)
        return false;

    setAngles (vector->getVector());
    return true;
}

bool EulerAngles::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<graphics::Vector3d*> (&target) != nullptr || zek::Object::isConvertibleTo (target);
}

bool EulerAngles::load (zek::ObjectImporter& importer)
{
    const auto loaded = zek::Object::load (importer);

    // Also after a load refused part-way: the angles are then expressed in whatever order it left.
    previousOrder = (int) order.getValue();
    const zek::ScopedLoadingState loading (*this);
    updateAxisAngle();
    return loaded;
}

void EulerAngles::exportVariable (zek::ObjectExporter& exporter, int index) const
{
    // Compared by address, so the skip does not depend on the position of axisAngle among the
    // variables.
    if (const_cast<EulerAngles&> (*this).getVariable (index) == &axisAngle)
        return;

    zek::Object::exportVariable (exporter, index);
}

void EulerAngles::variableChanged (zek::Object& variable, zek::Object&)
{
    // Nothing is derived during a silent update, so code writing then has to refresh the other
    // representation itself, as setAngles does.
    if (isInSilentUpdate())
        return;

    const zek::ScopedLoadingState loading (*this);

    if (&variable == &order)
    {
        const int newOrder = (int) order.getValue();

        if (newOrder == previousOrder)
            return;

        // toMatrix reads order, so the old one is put back first. The matrix argument is evaluated
        // before setFromMatrix stores newOrder.
        order.setValue (previousOrder);
        setFromMatrix (toMatrix(), newOrder);
        previousOrder = newOrder;
    }
    else if (&variable == &axisAngle)
    {
        const auto v = axisAngle.getVector();
        const float angle = glm::length (v);
        // A vector this short gives no usable direction to divide out, so it counts as no
        // rotation. (0, 0, π/2) becomes a quarter turn about z.
        const auto m = std::abs (angle) > 1.1920929e-7f ? glm::axisAngleMatrix (v / angle, angle) : glm::mat4 (1.0f);
        setFromMatrix (m);
    }
    else
    {
        updateAxisAngle();
    }
}

EulerAnglesClass::EulerAnglesClass()
    : CppClassOf ({ "Object", false, { { "learnable", "true" } },
                    { ZEK_VARIABLE (EulerAngles, x, "Angle", false),
                      ZEK_VARIABLE (EulerAngles, y, "Angle", false),
                      ZEK_VARIABLE (EulerAngles, z, "Angle", false),
                      ZEK_VARIABLE (EulerAngles, order, "EulerAnglesOrder", false),
                      ZEK_VARIABLE (EulerAngles, axisAngle, "Vector3d(Real)", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
