/*
 * Holds a center and a radius and offers them as four numbers, a matrix or a Vector4d. Both
 * members have the sphere as parent, and wherever a center is copied its class is set before its
 * value. A free function turns spherical coordinates into Cartesian ones, with y as the polar
 * axis.
 */
#include "PalvoSDK/Type/Sphere.h"

#include "Graphics/Type/Vector4d.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace palvo
{

Sphere::Sphere (double radiusValue) : radius (radiusValue)
{
    center.setParent (this);
    radius.setParent (this);
}

Sphere::Sphere (const Position3d& initialCenter, double radiusValue) : Sphere (radiusValue)
{
    center.setClass (const_cast<Position3d&> (initialCenter).getClass());
    initialCenter.copyTo (center);
}

Sphere::~Sphere() = default;

SphereClass* Sphere::getStaticClass() noexcept     { return SphereClass::getInstance(); }

glm::mat4 Sphere::getMatrix() const
{
    const auto scale = (float) radius.getValue();
    // The scaling acts on a point first, then the translation. With radius 2 and center (5, 0, 0),
    // the point (1, 0, 0) lands at (7, 0, 0); the reverse order would scale the center too and
    // give 12.
    return glm::scale (glm::translate (glm::mat4 (1.0f), center.getVector()), glm::vec3 (scale));
}

zek::Object* Sphere::getComponent (int index)
{
    if (index >= 0 && index < 3)
        return center.getComponent (index);

    return &radius;
}

bool Sphere::copyTo (zek::Object& target) const
{
    auto* sphere = dynamic_cast<Sphere*> (&target);

    if (sphere == nullptr)
        return zek::Object::copyTo (target);

    if (sphere == this)
        return true;

    copyClassTo (*sphere);
    // Makes both centers the same class before the value is copied, as the constructor does.
    sphere->center.setClass (const_cast<Position3d&> (center).getClass());
    center.copyTo (sphere->center);
    radius.copyTo (sphere->radius);
    return true;
}

bool Sphere::equals (const zek::Object& other) const
{
    auto* sphere = dynamic_cast<const Sphere*> (&other);
    return sphere != nullptr && center.equals (sphere->center) && radius.equals (sphere->radius);
}

juce::String Sphere::toString() const
{
    return center.toString() + " " + juce::String (radius.getValue());
}

bool Sphere::isConvertibleTo (zek::Object& target)
{
    return dynamic_cast<graphics::Vector4d*> (&target) != nullptr || zek::Object::isConvertibleTo (target);
}

bool Sphere::assignTo (zek::Object& target) const
{
    if (auto* vector = dynamic_cast<graphics::Vector4d*> (&target))
    {
        vector->setComponents (center.getXValue(), center.getYValue(), center.getZValue(), radius.getValue());
        return true;
    }

    return zek::Object::assignTo (target);
}

glm::vec3 sphericalToCartesian (const glm::vec3& v)
{
    const float r = v.x, phi = v.y, theta = v.z;
    // theta is measured from +y and phi turns around y starting at +z. So theta = 0 gives (0, r,
    // 0) whatever phi is, and r = 2, theta = π/2, phi = 0 gives about (0, 0, 2).
    return { r * std::sin (theta) * std::sin (phi), r * std::cos (theta), r * std::sin (theta) * std::cos (phi) };
}

namespace
{
    // Each preset names the radius alone and says nothing of the center.
    const char* const spherePresets =
        "{\n"
        "unitSphere = {radius=1.0},\n"
        "doubleSphere = {radius=2.0},\n"
        "sphereX10 = {radius=10.0},\n"
        "halfSphere = {radius=0.5},\n"
        "sphereX01 = {radius=0.1}\n"
        "}";
}

SphereClass::SphereClass()
    : CppClassOf ({ "Object", false, { { "presets", spherePresets } },
                    { ZEK_VARIABLE (Sphere, center, "Position3d", false),
                      ZEK_VARIABLE (Sphere, radius, "PositiveMeters", false) } })
{
}

} // namespace palvo
