#include "Flox/Utilities/SkinnedBorder.h"

namespace flox
{

SkinnedBorder::SkinnedBorder()
{
    skin.setParent (this);
}

SkinnedBorderClass::SkinnedBorderClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (SkinnedBorder, skin, "SkinBitmap", false) } })
{
}

} // namespace flox
