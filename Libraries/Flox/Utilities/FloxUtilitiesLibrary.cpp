#include "Flox/Utilities/FloxUtilitiesLibrary.h"

namespace flox
{

// The module's classes are registered here, in a table of registrations, as they are written.
FloxUtilitiesLibrary::FloxUtilitiesLibrary() = default;

FloxUtilitiesLibrary::~FloxUtilitiesLibrary() = default;

} // namespace flox
