/*
 * Ties the otherwise empty class to the shader text of its generated header, under the base
 * "Object" and as a class that can be instantiated.
 */
#include "PalvoSDK/Graphics/Renderer/BaseGeometryAttributes.h"

#include "PalvoSDK/StaticClass.h"

#include "BaseGeometryAttributes.pglsl.h"

namespace palvo
{

BaseGeometryAttributes::BaseGeometryAttributes() = default;

PALVO_DEFINE_STATIC_CLASS (BaseGeometryAttributes)

BaseGeometryAttributesClass::BaseGeometryAttributesClass() : ShaderClassOf (PALVO_SHADER_SOURCE (BaseGeometryAttributes), { "Object", false }) {}

} // namespace palvo
