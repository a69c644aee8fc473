/*
 * Prepares the variables that lit colour shaders share and binds them to the lighting snippet.
 * Opacity and autoIlluminate are declared dynamic, while the lights selection is not.
 */
#include "PalvoSDK/Layer/Geometry/LightFragmentColorShader.h"

#include "PalvoSDK/StaticClass.h"

#include "LightFragmentColorShader.pglsl.h"

namespace palvo
{

LightFragmentColorShader::LightFragmentColorShader()
{
    // Starts fully opaque, as the meta-class default says. autoIlluminate is given no value here
    // and no default there, so it keeps the initial value of its type.
    opacity.setValue (1.0, zek::Notify::no);
    opacity.setParent (this);
    autoIlluminate.setParent (this);
    lights.setParent (this);
}

LightFragmentColorShader::~LightFragmentColorShader() = default;

PALVO_DEFINE_STATIC_CLASS (LightFragmentColorShader)

LightFragmentColorShaderClass::LightFragmentColorShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (LightFragmentColorShader),
                     { "FragmentColorShader", true, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (LightFragmentColorShader, opacity, "Percentage", false, { { "default", "1.0" }, { "dynamic", "true" } }),
                         ZEK_VARIABLE (LightFragmentColorShader, autoIlluminate, "Percentage", false, { { "dynamic", "true" } }),
                         ZEK_VARIABLE (LightFragmentColorShader, lights, "LightShaderSelection", false) } })
{
}

} // namespace palvo
