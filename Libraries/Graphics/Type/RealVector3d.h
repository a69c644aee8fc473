#pragma once

#include "Graphics/Type/Vector3d.h"

namespace graphics
{

//==============================================================================
/** A 3D vector of plain reals: the class "RealVector3d", derived from Vector3d(Real). */
class RealVector3d : public Vector3d
{
public:
    /** (0, 0, 0), with the class RealVector3d. */
    RealVector3d();
    /** Built as a Vector3d of zek::Real components holding the values: its class is Vector3d(Real). */
    RealVector3d (double x, double y, double z);
};

/** The meta-class "RealVector3d": base "Vector3d(Real)", no variables of its own. */
class RealVector3dClass : public zek::CppClassOf<RealVector3d, RealVector3dClass>
{
public:
    RealVector3dClass();
};

} // namespace graphics
