/*
 * Ties a shader snippet, embedded through the generated header, to a concrete class, so that other
 * code can reach it by class.
 */
#include "PalvoSDK/Layer/Geometry/ParticleAttributes.h"

#include "PalvoSDK/StaticClass.h"

#include "ParticleAttributes.pglsl.h"

namespace palvo
{

ParticleAttributes::ParticleAttributes() = default;
ParticleAttributes::~ParticleAttributes() = default;

PALVO_DEFINE_STATIC_CLASS (ParticleAttributes)

ParticleAttributesClass::ParticleAttributesClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ParticleAttributes), { "Object", false })
{
}

} // namespace palvo
