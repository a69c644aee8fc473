/*
 * Builds the abstract meta-class of Texture3d from its shader source; the C++ side adds no
 * variables and no drawing code.
 */
#include "PalvoSDK/Graphics/Texture/Texture3d.h"

#include "PalvoSDK/StaticClass.h"

#include "Texture3d.pglsl.h"

namespace palvo
{

Texture3d::Texture3d() = default;
Texture3d::~Texture3d() = default;

PALVO_DEFINE_STATIC_CLASS (Texture3d)

Texture3dClass::Texture3dClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (Texture3d), { "Element", true, { { "nameForFriendlyNames", "\"3dTexture\"" } } })
{
}

} // namespace palvo
