/*
 * Registers an abstract identity type without variables, so that locators can refer to identifiers
 * whose content concrete kinds define.
 */
#include "PalvoSDK/Project/Stage/LocatorIdentifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

LocatorIdentifier::LocatorIdentifier() = default;
LocatorIdentifier::~LocatorIdentifier() = default;

PALVO_DEFINE_STATIC_CLASS (LocatorIdentifier)

LocatorIdentifierClass::LocatorIdentifierClass()
    : CppClassOf ({ "Object", true })
{
}

} // namespace palvo
