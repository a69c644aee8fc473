#pragma once

#include "Pedid/ConcreteGraphicsEnvironment.h"

#include <memory>

namespace pedid
{

/** The platform's own back-end (the last row of the factory's makers table), not yet initialised.
    Each platform's native/PlatformGraphicsEnvironment_<platform>.cpp defines it. */
std::unique_ptr<ConcreteGraphicsEnvironment> createPlatformGraphicsEnvironment();

} // namespace pedid
