/*
 * Registers the abstract sampler type as a shader class, with its source taken from the included
 * PositionSampler.pglsl.h.
 */
#include "PalvoSDK/Layer/Geometry/PositionSampler.h"

#include "PalvoSDK/StaticClass.h"

#include "PositionSampler.pglsl.h"

namespace palvo
{

PositionSampler::PositionSampler() = default;
PositionSampler::~PositionSampler() = default;

PALVO_DEFINE_STATIC_CLASS (PositionSampler)

PositionSamplerClass::PositionSamplerClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PositionSampler), { "AnnotatedElement", true })
{
}

} // namespace palvo
