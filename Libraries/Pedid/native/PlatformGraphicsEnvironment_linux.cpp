/*
 * Creates the Linux back-end; the caller owns it and still has to initialise it.
 */
#include "Pedid/native/PlatformGraphicsEnvironment.h"

#include "Pedid/native/LinuxConcreteGraphicsEnvironment.h"

namespace pedid
{

std::unique_ptr<ConcreteGraphicsEnvironment> createPlatformGraphicsEnvironment()
{
    return std::make_unique<LinuxConcreteGraphicsEnvironment>();
}

} // namespace pedid
