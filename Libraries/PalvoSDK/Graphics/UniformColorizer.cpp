/*
 * Declares a shader class on an embedded snippet, with one variable that also serves as its main
 * value.
 */
#include "PalvoSDK/Graphics/UniformColorizer.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "UniformColorizer.pglsl.h"

namespace palvo
{

UniformColorizer::UniformColorizer()
{
    color.setParent (this);
}

// The mainValue text below names the variable, so renaming color means changing both.
PALVO_DEFINE_STATIC_CLASS (UniformColorizer)

UniformColorizerClass::UniformColorizerClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (UniformColorizer), { "FragmentColorShader", false, { { "mainValue", "\"color\"" } },
                    { ZEK_VARIABLE (UniformColorizer, color, "ColorWithAlpha", false,
                                    { { "default", "{red=0., green=0., blue=0., alpha=1.}" } }) } })
{
}

} // namespace palvo
