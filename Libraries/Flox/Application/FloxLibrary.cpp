#include "Flox/Application/FloxLibrary.h"

namespace flox
{

FloxLibrary::FloxLibrary() = default;

FloxLibrary::~FloxLibrary() = default;

} // namespace flox
