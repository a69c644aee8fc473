/*
 * Binds the embedded snippet source to the meta-class of an object without state, registered on
 * base "Object"; the work happens in the shader.
 */
#include "PalvoSDK/Graphics/Renderer/VertexToFragmentAttributes.h"

#include "PalvoSDK/StaticClass.h"

#include "VertexToFragmentAttributes.pglsl.h"

namespace palvo
{

VertexToFragmentAttributes::VertexToFragmentAttributes() = default;

PALVO_DEFINE_STATIC_CLASS (VertexToFragmentAttributes)

VertexToFragmentAttributesClass::VertexToFragmentAttributesClass() : ShaderClassOf (PALVO_SHADER_SOURCE (VertexToFragmentAttributes), { "Object", false }) {}

} // namespace palvo
