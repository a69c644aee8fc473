/*
 * Copies the two sides of a pixel size straight into the target vector the caller supplies, with
 * no scaling or range check.
 */
#include "Graphics/Type/PixelSizeToIVector2d.h"

namespace graphics
{

bool PixelSizeToIVector2d::convertTyped (zek::ExecutionContext&, zek::PixelSize& source, IVector2d& target)
{
    target.x.setValue (source.width.getValue());
    target.y.setValue (source.height.getValue());
    return true;
}

PixelSizeToIVector2dClass::PixelSizeToIVector2dClass()
    : CppClassOf ({ "Converter({source=PixelSize, target=IVector2d})" })
{
}

} // namespace graphics
