#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"

namespace flox
{

//==============================================================================
/** A gradient read from an image of the skin (bitmapPath, relative to the standard skins folder). */
class GradientBitmap : public zek::Object
{
public:
    explicit GradientBitmap (const juce::String& path = {});

    zek::StringObject bitmapPath;
};

/** The meta-class "GradientBitmap": one variable, bitmapPath (String). */
class GradientBitmapClass : public zek::CppClassOf<GradientBitmap, GradientBitmapClass>
{
public:
    GradientBitmapClass();
};

} // namespace flox
