/*
 * Registers the abstract light shader and a directional one whose vector holds reals.
 */
#include "PalvoSDK/Layer/LightShader.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Atomic/Real.h"

namespace palvo
{

LightShader::LightShader() = default;

DefaultLightShader::DefaultLightShader()
    : direction (zek::RealClass::getInstance(), 0.0, 0.0, -1.0)
{
}

PALVO_DEFINE_STATIC_CLASS (LightShader)
PALVO_DEFINE_STATIC_CLASS (DefaultLightShader)

LightShaderClass::LightShaderClass() : CppClassOf ({ "Element", true, {}, {} }) {}

// The variable is declared without a default attribute; (0, 0, -1) comes from the constructor
// alone.
DefaultLightShaderClass::DefaultLightShaderClass()
    : CppClassOf ({ "LightShader", false, {},
                    { ZEK_VARIABLE (DefaultLightShader, direction, "Vector3d(Real)", false) } })
{
}

} // namespace palvo
