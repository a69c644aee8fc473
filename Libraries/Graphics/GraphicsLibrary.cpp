#include "Graphics/GraphicsLibrary.h"

namespace graphics
{

GraphicsLibrary::GraphicsLibrary() = default;
GraphicsLibrary::~GraphicsLibrary() = default;

} // namespace graphics
