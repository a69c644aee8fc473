/*
 * Attaches the opacity and the light selection to the shader object and declares both next to the
 * lighting snippet; the lighting itself is computed in the shader. `opacity` is declared dynamic
 * with a default of 1.0, while `lights` is declared without attributes.
 */
#include "PalvoSDK/Layer/Geometry/PBRSurfaceColorizer.h"

#include "PalvoSDK/StaticClass.h"

#include "PBRSurfaceColorizer.pglsl.h"

namespace palvo
{

PBRSurfaceColorizer::PBRSurfaceColorizer()
{
    opacity.setParent (this);
    lights.setParent (this);
}

PBRSurfaceColorizer::~PBRSurfaceColorizer() = default;

PALVO_DEFINE_STATIC_CLASS (PBRSurfaceColorizer)

PBRSurfaceColorizerClass::PBRSurfaceColorizerClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (PBRSurfaceColorizer),
                     { "FragmentColorShader", true, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (PBRSurfaceColorizer, opacity, "Percentage", false, { { "default", "1.0" }, { "dynamic", "true" } }),
                         ZEK_VARIABLE (PBRSurfaceColorizer, lights, "LightShaderSelection", false) } })
{
}

} // namespace palvo
