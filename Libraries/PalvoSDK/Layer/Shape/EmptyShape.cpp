/*
 * Registers a concrete shape class with its shader snippet and no variables of its own.
 */
#include "PalvoSDK/Layer/Shape/EmptyShape.h"

#include "PalvoSDK/StaticClass.h"

#include "EmptyShape.pglsl.h"

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (EmptyShape)

EmptyShapeClass::EmptyShapeClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (EmptyShape), { "Shape", false, {}, {} })
{
}

} // namespace palvo
