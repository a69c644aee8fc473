#include "Graphics/Output/GraphicsOutputLibrary.h"

namespace graphics
{

GraphicsOutputLibrary::GraphicsOutputLibrary() = default;
GraphicsOutputLibrary::~GraphicsOutputLibrary() = default;

} // namespace graphics
