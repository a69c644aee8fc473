/*
 * Adds the three output classes to the object model when the library object is constructed and
 * takes them out through the same table when it is destroyed, the base GraphicsOutput standing
 * ahead of its derived GraphicsWindow.
 */
#include "Graphics/Output/GraphicsOutputLibrary.h"

#include "Graphics/Output/GraphicsWindow.h"

namespace graphics
{

namespace
{
    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration outputRegistrations[] =
    {
        zek::registerClass<GraphicsOutputCallbackClass> ("GraphicsOutputCallback"),
        zek::registerClass<GraphicsOutputClass> ("GraphicsOutput"),
        zek::registerClass<GraphicsWindowClass> ("GraphicsWindow"),
    };
}

GraphicsOutputLibrary::GraphicsOutputLibrary()
{
    addRegistrations (outputRegistrations);
}

GraphicsOutputLibrary::~GraphicsOutputLibrary()
{
    removeRegistrations (outputRegistrations);
}

} // namespace graphics
