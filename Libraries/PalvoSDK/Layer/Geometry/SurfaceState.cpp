/*
 * Registers a piece of shader source as a class, so that it can be named like other shader
 * classes.
 */
#include "PalvoSDK/Layer/Geometry/SurfaceState.h"

#include "PalvoSDK/StaticClass.h"

#include "SurfaceState.pglsl.h"

namespace palvo
{

SurfaceState::SurfaceState() = default;
SurfaceState::~SurfaceState() = default;

PALVO_DEFINE_STATIC_CLASS (SurfaceState)

SurfaceStateClass::SurfaceStateClass() : ShaderClassOf (PALVO_SHADER_SOURCE (SurfaceState), { "Object", false }) {}

} // namespace palvo
