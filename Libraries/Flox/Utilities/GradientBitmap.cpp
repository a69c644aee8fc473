#include "Flox/Utilities/GradientBitmap.h"

namespace flox
{

GradientBitmap::GradientBitmap (const juce::String& path)
    : bitmapPath (path)
{
    bitmapPath.setParent (this);
}

GradientBitmapClass::GradientBitmapClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (GradientBitmap, bitmapPath, "String", false) } })
{
}

} // namespace flox
