/*
 * Registers the abstract "FixtureType" under "Element", with no variables or behaviour of its own
 * here.
 */
#include "PalvoSDK/Project/Stage/FixtureType.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

FixtureType::FixtureType() = default;
FixtureType::~FixtureType() = default;

PALVO_DEFINE_STATIC_CLASS (FixtureType)

FixtureTypeClass::FixtureTypeClass()
    : CppClassOf ({ "Element", true })
{
}

} // namespace palvo
