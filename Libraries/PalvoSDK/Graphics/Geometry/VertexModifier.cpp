/*
 * Defines the static class of the modifiers' base, marked abstract by the `true` beside "Object",
 * with the interface snippet.
 */
#include "PalvoSDK/Graphics/Geometry/VertexModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "VertexModifier.pglsl.h"

namespace palvo
{

VertexModifier::VertexModifier() = default;
VertexModifier::~VertexModifier() = default;

PALVO_DEFINE_STATIC_CLASS (VertexModifier)

VertexModifierClass::VertexModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (VertexModifier), { "Object", true })
{
}

} // namespace palvo
