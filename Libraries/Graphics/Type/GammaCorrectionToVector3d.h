#pragma once

#include "Graphics/Type/Vector3d.h"
#include "Zek/Standard/GammaCorrection.h"
#include "Zek/Core/ObjectConverter.h"

namespace graphics
{

//==============================================================================
/** Converts a gamma correction into a 3D vector of its red, green and blue gammas. Accepts every source and always succeeds. */
class GammaCorrectionToVector3d : public zek::Converter<zek::GammaCorrection, Vector3d>
{
public:
    bool convertTyped (zek::ExecutionContext& context, zek::GammaCorrection& source, Vector3d& target) override;
};

/** The meta-class "GammaCorrectionToVector3d": base "Converter({source=GammaCorrection, target=Vector3d})". */
class GammaCorrectionToVector3dClass : public zek::CppClassOf<GammaCorrectionToVector3d, GammaCorrectionToVector3dClass>
{
public:
    GammaCorrectionToVector3dClass();
};

} // namespace graphics
