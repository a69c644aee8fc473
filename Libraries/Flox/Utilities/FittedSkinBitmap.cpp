#include "Flox/Utilities/FittedSkinBitmap.h"

namespace flox
{

FittedSkinBitmap::FittedSkinBitmap (juce::int64 type, int borderSize)
    : fittingType (type), slicedSkinBorderSize (borderSize)
{
    fittingType.setParent (this);
    slicedSkinBorderSize.setParent (this);
}

FittedSkinBitmapClass::FittedSkinBitmapClass()
    : CppClassOf ({ "SkinBitmap", false, {},
                    { ZEK_VARIABLE (FittedSkinBitmap, fittingType, "SkinFittingType", false),
                      ZEK_VARIABLE (FittedSkinBitmap, slicedSkinBorderSize, "StrictlyPositiveInteger", false,
                                    { { "default", "50" } }) } })
{
}

} // namespace flox
