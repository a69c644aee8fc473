/*
 * Builds the meta-class of the texture-coordinate mappings: it pairs their shader snippet with an
 * abstract Element description, so instances come from derived mappings.
 */
#include "PalvoSDK/Layer/Geometry/Mapping3d.h"

#include "PalvoSDK/StaticClass.h"

#include "Mapping3d.pglsl.h"

namespace palvo
{

Mapping3d::Mapping3d() = default;
Mapping3d::~Mapping3d() = default;

PALVO_DEFINE_STATIC_CLASS (Mapping3d)

Mapping3dClass::Mapping3dClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Mapping3d),
                     { "Element", true, { { "friendlyName", "\"3D Mapping\"" }, { "nameForFriendlyNames", "\"3dMapping\"" } } })
{
}

} // namespace palvo
