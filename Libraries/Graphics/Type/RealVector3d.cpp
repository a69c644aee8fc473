#include "Graphics/Type/RealVector3d.h"

#include "Zek/Atomic/Real.h"

namespace graphics
{

RealVector3d::RealVector3d()
{
    // Setting the class makes the three components (plain reals also while the class is not
    // registered).
    setClass (RealVector3dClass::getInstance());
}

RealVector3d::RealVector3d (double xValue, double yValue, double zValue)
    : Vector3d (zek::RealClass::getInstance(), xValue, yValue, zValue)
{
}

RealVector3dClass::RealVector3dClass()
    : CppClassOf ({ "Vector3d(Real)" })
{
}

} // namespace graphics
