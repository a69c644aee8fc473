#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"

namespace flox
{

//==============================================================================
/**
    An image of the skin, named by a path relative to the standard skins folder (or absolute). Its
    one declared variable is bitmapPath (String).
*/
class SkinBitmap : public zek::Object
{
public:
    explicit SkinBitmap (const juce::String& path = {});

    zek::StringObject bitmapPath;
};

/** The meta-class "SkinBitmap": one variable, bitmapPath (String); creates a bitmap with an empty path. */
class SkinBitmapClass : public zek::CppClassOf<SkinBitmap, SkinBitmapClass>
{
public:
    SkinBitmapClass();
};

} // namespace flox
