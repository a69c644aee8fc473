#include "Flox/Static/FloxStaticLibrary.h"

namespace flox
{

// The module's classes are registered here, in a table of registrations, as they are written.
FloxStaticLibrary::FloxStaticLibrary() = default;

FloxStaticLibrary::~FloxStaticLibrary() = default;

} // namespace flox
