#pragma once

#include "Flox/Utilities/SkinBitmap.h"

namespace flox
{

//==============================================================================
/** A border drawn from a skin image; its variable skin is a SkinBitmap with an empty path at first. */
class SkinnedBorder : public zek::Object
{
public:
    SkinnedBorder();

    SkinBitmap skin;
};

/** The meta-class "SkinnedBorder": one variable, skin (SkinBitmap). */
class SkinnedBorderClass : public zek::CppClassOf<SkinnedBorder, SkinnedBorderClass>
{
public:
    SkinnedBorderClass();
};

} // namespace flox
