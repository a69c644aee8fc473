/*
 * Swaps the root and fallback of a local element space, emptying it before either changes.
 */
#include "PalvoSDK/Engine/LocalElementObjectSpace.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

void LocalElementObjectSpace::setRootElement (zek::Object* element, zek::ObjectSpace* fallbackSpace)
{
    clear();
    // As its own fallback, the space would pass unknown identifiers back to itself.
    setParentSpace (fallbackSpace == this ? nullptr : fallbackSpace);
    setRootObject (element, false);
}

void LocalElementObjectSpace::clearLocalSpace()
{
    clear();
    setParentSpace (nullptr);
}

PALVO_DEFINE_STATIC_CLASS (LocalElementObjectSpace)

LocalElementObjectSpaceClass::LocalElementObjectSpaceClass() : CppClassOf ({ "ObjectSpace", false, {}, {} }) {}

} // namespace palvo
