#include "Flox/Window/FloxWindowLibrary.h"

namespace flox
{

// The module's classes are registered here, in a table of registrations, as they are written.
FloxWindowLibrary::FloxWindowLibrary() = default;

FloxWindowLibrary::~FloxWindowLibrary() = default;

} // namespace flox
