#pragma once

#include "Graphics/Type/Vector2d.h"
#include "Zek/Atomic/Angle.h"
#include "Zek/Core/ObjectConverter.h"

namespace graphics
{

//==============================================================================
/** Converts an angle into the unit 2D vector of its direction: x = cos, y = sin of the angle in radians. Accepts every source and always succeeds. */
class AngleToVector2d : public zek::Converter<zek::Angle, Vector2d>
{
public:
    bool convertTyped (zek::ExecutionContext& context, zek::Angle& source, Vector2d& target) override;
};

/** The meta-class "AngleToVector2d": base "Converter({source=Angle, target=Vector2d})". */
class AngleToVector2dClass : public zek::CppClassOf<AngleToVector2d, AngleToVector2dClass>
{
public:
    AngleToVector2dClass();
};

} // namespace graphics
