/*
 * Describes the device interface to the object model as an abstract class.
 */
#include "Graphics/Context/GraphicsContext.h"

namespace graphics
{

GraphicsContextClass::GraphicsContextClass()
    : CppClassOf ({ "Object", true })
{
}

} // namespace graphics
