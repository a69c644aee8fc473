/*
 * Sets up a light shader that combines other lights under one intensity. The constructor prepares
 * the values, and the meta-class ties them to the snippet, which does the summing.
 */
#include "PalvoSDK/Layer/Geometry/GroupLightShader.h"

#include "PalvoSDK/StaticClass.h"

#include "GroupLightShader.pglsl.h"

namespace palvo
{

GroupLightShader::GroupLightShader()
{
    // Matches the "1.0" default declared in the meta-class; change both together.
    intensity.setValue (1.0, zek::Notify::no);
    intensity.setParent (this);
    lights.setParent (this);
}

GroupLightShader::~GroupLightShader() = default;

PALVO_DEFINE_STATIC_CLASS (GroupLightShader)

GroupLightShaderClass::GroupLightShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (GroupLightShader),
                     { "LightShader", false, {},
                       { ZEK_VARIABLE (GroupLightShader, intensity, "Percentage", false, { { "default", "1.0" } }),
                         ZEK_VARIABLE (GroupLightShader, lights, "Selection(LightShader)", false) } })
{
}

} // namespace palvo
