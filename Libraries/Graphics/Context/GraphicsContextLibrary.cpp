#include "Graphics/Context/GraphicsContextLibrary.h"

namespace graphics
{

GraphicsContextLibrary::GraphicsContextLibrary() = default;
GraphicsContextLibrary::~GraphicsContextLibrary() = default;

} // namespace graphics
