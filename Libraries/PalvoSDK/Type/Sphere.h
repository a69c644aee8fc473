#pragma once

#include "PalvoSDK/Type/Position3d.h"
#include "Zek/Atomic/Real.h"

#include <glm/mat4x4.hpp>

namespace palvo
{

class SphereClass;

//==============================================================================
/** A sphere in space: a center and a radius in meters, with presets of the radius. */
class Sphere : public zek::Object
{
public:
    explicit Sphere (double radius = 1.0);
    /** A copy of the center, with its class. */
    Sphere (const Position3d& center, double radius);
    ~Sphere() override;

    Position3d center;
    zek::PositiveMeters radius;

    /** The translation by the center times the uniform scaling by the radius. */
    glm::mat4 getMatrix() const;

    static SphereClass* getStaticClass() noexcept;

    /** The center's x, y, z, then the radius (any other index). */
    int getNumComponents() const override       { return 4; }
    zek::Object* getComponent (int index) override;
    bool copyTo (zek::Object& target) const override;
    bool equals (const zek::Object& other) const override;
    /** The center's text, a space, the radius. */
    juce::String toString() const override;
    /** True for a graphics::Vector4d; else the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** A graphics::Vector4d takes (x, y, z, radius). */
    bool assignTo (zek::Object& target) const override;
};

/** (r·sin θ·sin φ, r·cos θ, r·sin θ·cos φ) of (r, φ, θ): the convention of Direction3d. */
glm::vec3 sphericalToCartesian (const glm::vec3& radiusPhiTheta);

/** "Sphere": center (Position3d), radius (PositiveMeters); presets of the radius. */
class SphereClass : public zek::CppClassOf<Sphere, SphereClass>
{
public:
    SphereClass();
};

} // namespace palvo
