/*
 * Registers the class of host identifiers with nothing but its base, "String".
 */
#include "Zek/Network/HostIdentifier.h"

namespace zek
{

HostIdentifierClass::HostIdentifierClass()
    : CppClassOf ({ "String" })
{
}

} // namespace zek
