#pragma once

#include "Graphics/Type/Vector3d.h"
#include "Zek/Standard/Color.h"
#include "Zek/Core/ObjectConverter.h"

namespace graphics
{

//==============================================================================
/** Converts a colour into a 3D vector of its red, green and blue, unchanged (no gamma conversion). Accepts every source and always succeeds. */
class ColorToVector3d : public zek::Converter<zek::Color, Vector3d>
{
public:
    bool convertTyped (zek::ExecutionContext& context, zek::Color& source, Vector3d& target) override;
};

/** The meta-class "ColorToVector3d": base "Converter({source=Color, target=Vector3d})". */
class ColorToVector3dClass : public zek::CppClassOf<ColorToVector3d, ColorToVector3dClass>
{
public:
    ColorToVector3dClass();
};

} // namespace graphics
