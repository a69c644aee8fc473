/*
 * Gives the answers a back-end inherits for the optional queries, so that it overrides only those
 * it answers differently.
 */
#include "Pedid/ConcreteGraphicsEnvironment.h"

namespace pedid
{

ConcreteGraphicsEnvironment::~ConcreteGraphicsEnvironment() = default;

bool ConcreteGraphicsEnvironment::getCapabilityA() { return false; }
int ConcreteGraphicsEnvironment::getCode() { return 0; }
bool ConcreteGraphicsEnvironment::getCapabilityB() { return false; }
bool ConcreteGraphicsEnvironment::printDisplays() { return true; }

} // namespace pedid
