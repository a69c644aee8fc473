#pragma once

#include "Flox/Utilities/SkinBitmap.h"

namespace flox
{

//==============================================================================
/** A skin bitmap holding the characters of an alphabet, one per frame, all of one size. */
class FixedSizeAlphabetBitmap : public SkinBitmap
{
public:
    explicit FixedSizeAlphabetBitmap (const juce::String& path = {}) : SkinBitmap (path) {}
};

/** The meta-class "FixedSizeAlphabetBitmap": no variables beyond bitmapPath. */
class FixedSizeAlphabetBitmapClass : public zek::CppClassOf<FixedSizeAlphabetBitmap, FixedSizeAlphabetBitmapClass>
{
public:
    FixedSizeAlphabetBitmapClass() : CppClassOf ({ "SkinBitmap" }) {}
};

} // namespace flox
