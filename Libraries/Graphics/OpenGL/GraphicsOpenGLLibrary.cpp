#include "Graphics/OpenGL/GraphicsOpenGLLibrary.h"

namespace graphics
{

GraphicsOpenGLLibrary::GraphicsOpenGLLibrary() = default;
GraphicsOpenGLLibrary::~GraphicsOpenGLLibrary() = default;

} // namespace graphics
