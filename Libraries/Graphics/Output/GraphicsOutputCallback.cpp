/*
 * Registers an abstract meta-class with the base "Object" and no variables.
 */
#include "Graphics/Output/GraphicsOutputCallback.h"

namespace graphics
{

GraphicsOutputCallbackClass::GraphicsOutputCallbackClass()
    : CppClassOf ({ "Object", true })
{
}

} // namespace graphics
