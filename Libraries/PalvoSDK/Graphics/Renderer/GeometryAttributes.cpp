/*
 * Hands the embedded vertex-stage attribute snippet to the meta-class, which derives from "Object"
 * and is not abstract.
 */
#include "PalvoSDK/Graphics/Renderer/GeometryAttributes.h"

#include "PalvoSDK/StaticClass.h"

#include "GeometryAttributes.pglsl.h"

namespace palvo
{

GeometryAttributes::GeometryAttributes() = default;

PALVO_DEFINE_STATIC_CLASS (GeometryAttributes)

GeometryAttributesClass::GeometryAttributesClass() : ShaderClassOf (PALVO_SHADER_SOURCE (GeometryAttributes), { "Object", false }) {}

} // namespace palvo
