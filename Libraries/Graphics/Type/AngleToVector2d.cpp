/*
 * Writes the cosine and sine of an angle into a vector's x and y, so an angle of 0 gives (1, 0).
 */
#include "Graphics/Type/AngleToVector2d.h"

#include <cmath>

namespace graphics
{

bool AngleToVector2d::convertTyped (zek::ExecutionContext&, zek::Angle& source, Vector2d& target)
{
    target.x.setValue (std::cos (source.getValue()));
    target.y.setValue (std::sin (source.getValue()));
    return true;
}

AngleToVector2dClass::AngleToVector2dClass()
    : CppClassOf ({ "Converter({source=Angle, target=Vector2d})" })
{
}

} // namespace graphics
