#pragma once

#include "Graphics/Context/NativeGraphicsContextScope.h"

namespace graphics
{

class GraphicsContext;

/** The function table of the native context current on the calling thread, as graphicsContext's
    manager records it; null when the graphics context has no manager or the thread has no current
    native context (open a NativeGraphicsContextScope first). Any thread. */
GLFunctionTable* currentFunctionTable (GraphicsContext& graphicsContext);

} // namespace graphics
