#include "Graphics/Type/GraphicsTypeLibrary.h"

namespace graphics
{

GraphicsTypeLibrary::GraphicsTypeLibrary() = default;
GraphicsTypeLibrary::~GraphicsTypeLibrary() = default;

} // namespace graphics
