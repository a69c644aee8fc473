/*
 * Gives the port's meta-class its upper bound of 65535.
 */
#include "Zek/Network/NetworkPort.h"

namespace zek
{

NetworkPortClass::NetworkPortClass()
    : CppClassOf ({ "StrictlyPositiveInteger", false, { { "maximum", "65535" } } })
{
}

} // namespace zek
