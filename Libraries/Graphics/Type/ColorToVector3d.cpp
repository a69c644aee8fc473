/*
 * Passes a colour's channels to a vector in red, green, blue order; the meta-class's base string
 * names both types.
 */
#include "Graphics/Type/ColorToVector3d.h"

namespace graphics
{

bool ColorToVector3d::convertTyped (zek::ExecutionContext&, zek::Color& source, Vector3d& target)
{
    target.setComponents (source.red.getValue(), source.green.getValue(), source.blue.getValue());
    return true;
}

ColorToVector3dClass::ColorToVector3dClass()
    : CppClassOf ({ "Converter({source=Color, target=Vector3d})" })
{
}

} // namespace graphics
