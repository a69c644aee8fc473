/*
 * Ties the full mask to its shader snippet and to the base class "GeometryMask"; there is no C++
 * logic beyond construction.
 */
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"

#include "PalvoSDK/StaticClass.h"

#include "FullGeometryMask.pglsl.h"

namespace palvo
{

FullGeometryMask::FullGeometryMask() = default;
FullGeometryMask::~FullGeometryMask() = default;

PALVO_DEFINE_STATIC_CLASS (FullGeometryMask)

FullGeometryMaskClass::FullGeometryMaskClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (FullGeometryMask), { "GeometryMask", false })
{
}

} // namespace palvo
