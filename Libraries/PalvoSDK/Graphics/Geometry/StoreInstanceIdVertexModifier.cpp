/*
 * Registers the modifier as a shader class: its meta-class passes ShaderClassOf the source from
 * the included pglsl header, with "VertexModifier" as base, and declares no variables.
 */
#include "PalvoSDK/Graphics/Geometry/StoreInstanceIdVertexModifier.h"

#include "PalvoSDK/StaticClass.h"

#include "StoreInstanceIdVertexModifier.pglsl.h"

namespace palvo
{

StoreInstanceIdVertexModifier::StoreInstanceIdVertexModifier() = default;
StoreInstanceIdVertexModifier::~StoreInstanceIdVertexModifier() = default;

PALVO_DEFINE_STATIC_CLASS (StoreInstanceIdVertexModifier)

StoreInstanceIdVertexModifierClass::StoreInstanceIdVertexModifierClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (StoreInstanceIdVertexModifier), { "VertexModifier", false })
{
}

} // namespace palvo
