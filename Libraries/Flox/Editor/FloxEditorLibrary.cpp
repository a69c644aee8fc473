#include "Flox/Editor/FloxEditorLibrary.h"

namespace flox
{

// The module's classes are registered here, in a table of registrations, as they are written.
FloxEditorLibrary::FloxEditorLibrary() = default;

FloxEditorLibrary::~FloxEditorLibrary() = default;

} // namespace flox
