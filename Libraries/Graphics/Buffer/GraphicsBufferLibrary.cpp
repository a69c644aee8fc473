#include "Graphics/Buffer/GraphicsBufferLibrary.h"

namespace graphics
{

GraphicsBufferLibrary::GraphicsBufferLibrary() = default;
GraphicsBufferLibrary::~GraphicsBufferLibrary() = default;

} // namespace graphics
