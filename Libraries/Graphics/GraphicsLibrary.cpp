/*
 * Fills the graphics library with its module libraries on construction and takes them out again on
 * destruction.
 */
#include "Graphics/GraphicsLibrary.h"

#include "Graphics/Buffer/GraphicsBufferLibrary.h"
#include "Graphics/Context/GraphicsContextLibrary.h"
#include "Graphics/OpenGL/GraphicsOpenGLLibrary.h"
#include "Graphics/Output/GraphicsOutputLibrary.h"
#include "Graphics/Type/GraphicsTypeLibrary.h"

namespace graphics
{

GraphicsLibrary::GraphicsLibrary()
{
    addLibrary (std::make_unique<GraphicsTypeLibrary>());
    addLibrary (std::make_unique<GraphicsBufferLibrary>());
    addLibrary (std::make_unique<GraphicsContextLibrary>());
    addLibrary (std::make_unique<GraphicsOutputLibrary>());
    addLibrary (std::make_unique<GraphicsOpenGLLibrary>());
}

GraphicsLibrary::~GraphicsLibrary()
{
    // Removal goes by name, so each string must match its module's library name, and a module
    // added above needs an entry here too.
    for (auto* name : { "OpenGL", "Output", "Context", "Buffer", "Type" })
        removeLibrary (name);
}

} // namespace graphics
