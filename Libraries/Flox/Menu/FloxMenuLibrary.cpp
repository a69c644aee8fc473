#include "Flox/Menu/FloxMenuLibrary.h"

namespace flox
{

// The module's classes are registered here, in a table of registrations, as they are written.
FloxMenuLibrary::FloxMenuLibrary() = default;

FloxMenuLibrary::~FloxMenuLibrary() = default;

} // namespace flox
