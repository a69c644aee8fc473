#pragma once

#include "PalvoSDK/Type/BuiltinHelpersRenderer.h"
#include "Graphics/Type/Vector3d.h"
#include "Zek/Atomic/Angle.h"

namespace palvo
{

class Position3dClass;
class Anchor3dClass;
class Direction3dClass;

//==============================================================================
/** A position in space: a 3D vector whose components are meters, with the presets center and the
    three unit axes. */
class Position3d : public graphics::Vector3d
{
public:
    /** (0, 0, 0) of the class Position3d. */
    Position3d();
    /** (0, 0, 0) of the given class (Anchor3d for an anchor). */
    explicit Position3d (zek::Class* positionClass);
    Position3d (double x, double y, double z);
    explicit Position3d (const glm::vec3& vector);

    /** (k·x, k·y, k·z), in double precision. */
    Position3d operator* (double k) const;
    /** The sum with any 3D vector, in double precision. */
    Position3d operator+ (const graphics::Vector3d& other) const;

    static Position3dClass* getStaticClass() noexcept;
};

/** "Position3d" ("3D Position"): base "Vector3d(Meters)", learnable, presets center, xAxis, yAxis, zAxis. */
class Position3dClass : public zek::CppClassOf<Position3d, Position3dClass>
{
public:
    Position3dClass();
};

//==============================================================================
/** A position that elements tell apart from an ordinary one by its class. */
class Anchor3d : public Position3d
{
public:
    Anchor3d();
};

/** "Anchor3d" ("3D Anchor"): base "Position3d". */
class Anchor3dClass : public zek::CppClassOf<Anchor3d, Anchor3dClass>
{
public:
    Anchor3dClass();
};

//==============================================================================
/** A direction in space: theta is the angle from +y, phi the angle around y from +z towards +x,
    so the direction is (sin phi · sin theta, cos theta, cos phi · sin theta). */
class Direction3d : public zek::Object
{
public:
    Direction3d();
    Direction3d (float theta, float phi);
    /** theta = atan2 (z, x), phi = acos (y / |v|) (0 for the zero vector): a convention of its own,
        which setFromVector does not share. */
    explicit Direction3d (const graphics::Vector3d& vector);
    ~Direction3d() override;

    zek::Angle phi, theta;

    /** The unit vector of the two angles, in single precision. */
    glm::vec3 getVector() const;
    /** The angles whose getVector is the direction of vector (phi in [0, 2π)); the zero vector
        changes nothing. */
    void setFromVector (const glm::vec3& vector);

    static Direction3dClass* getStaticClass() noexcept;

    /** True for any 3D vector; else the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** A 3D vector takes the unit vector; other targets as the object model assigns. */
    bool assignTo (zek::Object& target) const override;
};

/** "Direction3d" ("3D Direction"): phi, theta (Angle). */
class Direction3dClass : public zek::CppClassOf<Direction3d, Direction3dClass>
{
public:
    Direction3dClass();
};

} // namespace palvo
