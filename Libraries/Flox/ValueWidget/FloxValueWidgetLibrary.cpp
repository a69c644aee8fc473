#include "Flox/ValueWidget/FloxValueWidgetLibrary.h"

namespace flox
{

// The module's classes are registered here, in a table of registrations, as they are written.
FloxValueWidgetLibrary::FloxValueWidgetLibrary() = default;

FloxValueWidgetLibrary::~FloxValueWidgetLibrary() = default;

} // namespace flox
