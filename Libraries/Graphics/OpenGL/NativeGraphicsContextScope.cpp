/*
 * Finds the GL function table of the native context current on the calling thread, or null when
 * there is no manager or no current context.
 */
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Context/NativeGraphicsContextManager.h"

namespace graphics
{

GLFunctionTable* currentFunctionTable (GraphicsContext& graphicsContext)
{
    auto* manager = graphicsContext.getNativeContextManager();

    if (manager == nullptr)
        return nullptr;

    auto* context = manager->getThreadCurrentContext();
    return context != nullptr ? &context->getFunctionTable() : nullptr;
}

} // namespace graphics
