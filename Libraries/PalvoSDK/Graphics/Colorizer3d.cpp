/*
 * Binds an abstract marker class to its shader interface snippet; the two name attributes carry
 * their own escaped quotes, so the quotes are part of the values.
 */
#include "PalvoSDK/Graphics/Colorizer3d.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "Colorizer3d.pglsl.h"

namespace palvo
{

Colorizer3d::Colorizer3d() = default;

PALVO_DEFINE_STATIC_CLASS (Colorizer3d)

Colorizer3dClass::Colorizer3dClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Colorizer3d),
                     { "FragmentColorShader", true, { { "nameForFriendlyNames", "\"3dColorizer\"" }, { "friendlyName", "\"3D Colorizer\"" } } })
{
}

} // namespace palvo
