#include "Flox/Command/FloxCommandLibrary.h"

namespace flox
{

// The module's classes are registered here, in a table of registrations, as they are written.
FloxCommandLibrary::FloxCommandLibrary() = default;

FloxCommandLibrary::~FloxCommandLibrary() = default;

} // namespace flox
