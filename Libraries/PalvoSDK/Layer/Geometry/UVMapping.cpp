/*
 * Registers a concrete mapping whose behaviour lies in its shader snippet; the object adds no
 * state to its base.
 */
#include "PalvoSDK/Layer/Geometry/UVMapping.h"

#include "PalvoSDK/StaticClass.h"

#include "UVMapping.pglsl.h"

namespace palvo
{

UVMapping::UVMapping() = default;
UVMapping::~UVMapping() = default;

PALVO_DEFINE_STATIC_CLASS (UVMapping)

UVMappingClass::UVMappingClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (UVMapping), { "Mapping3d", false, { { "creatableInteractively", "false" } } })
{
}

} // namespace palvo
