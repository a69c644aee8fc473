#include "Flox/Layout/FloxLayoutLibrary.h"

namespace flox
{

// The module's classes are registered here, in a table of registrations, as they are written.
FloxLayoutLibrary::FloxLayoutLibrary() = default;

FloxLayoutLibrary::~FloxLayoutLibrary() = default;

} // namespace flox
