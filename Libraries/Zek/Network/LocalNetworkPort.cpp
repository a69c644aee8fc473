/*
 * Registers the port class, which narrows "PositiveInteger" through its "maximum" attribute.
 */
#include "Zek/Network/LocalNetworkPort.h"

namespace zek
{

LocalNetworkPortClass::LocalNetworkPortClass()
    : CppClassOf ({ "PositiveInteger", false, { { "maximum", "65535" } } })
{
}

} // namespace zek
