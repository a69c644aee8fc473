/*
 * Passes the three per-channel gammas to a vector in red, green, blue order as they are, without
 * applying them to any colour.
 */
#include "Graphics/Type/GammaCorrectionToVector3d.h"

namespace graphics
{

bool GammaCorrectionToVector3d::convertTyped (zek::ExecutionContext&, zek::GammaCorrection& source, Vector3d& target)
{
    target.setComponents (source.red.getValue(), source.green.getValue(), source.blue.getValue());
    return true;
}

GammaCorrectionToVector3dClass::GammaCorrectionToVector3dClass()
    : CppClassOf ({ "Converter({source=GammaCorrection, target=Vector3d})" })
{
}

} // namespace graphics
