/*
 * Registers the OpenGL classes when the library object is built and removes them when it is
 * destroyed; both ends hand over the same array, so a class added there is covered on both sides.
 */
#include "Graphics/OpenGL/GraphicsOpenGLLibrary.h"

#include "Graphics/OpenGL/GLBuffer.h"
#include "Graphics/OpenGL/GLColor2dBuffer.h"

namespace graphics
{

GLColor2dBufferClass::GLColor2dBufferClass() : CppClassOf ({ "Color2dBuffer", true }) {}

namespace
{
    /** In registration order; removal walks them backwards. */
    const zek::LibraryRegistration openGLRegistrations[] =
    {
        zek::registerClass<GLBufferAdapterClass> ("GLBufferAdapter"),
        zek::registerClass<GLColor2dBufferClass> ("GLColor2dBuffer"),
    };
}

GraphicsOpenGLLibrary::GraphicsOpenGLLibrary()
{
    addRegistrations (openGLRegistrations);
}

GraphicsOpenGLLibrary::~GraphicsOpenGLLibrary()
{
    removeRegistrations (openGLRegistrations);
}

} // namespace graphics
