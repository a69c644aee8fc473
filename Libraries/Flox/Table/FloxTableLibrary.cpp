#include "Flox/Table/FloxTableLibrary.h"

namespace flox
{

// The module's classes are registered here, in a table of registrations, as they are written.
FloxTableLibrary::FloxTableLibrary() = default;

FloxTableLibrary::~FloxTableLibrary() = default;

} // namespace flox
