#include "Flox/Utilities/SkinBitmap.h"

namespace flox
{

SkinBitmap::SkinBitmap (const juce::String& path)
    : bitmapPath (path)
{
    bitmapPath.setParent (this);
}

SkinBitmapClass::SkinBitmapClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (SkinBitmap, bitmapPath, "String", false) } })
{
}

} // namespace flox
