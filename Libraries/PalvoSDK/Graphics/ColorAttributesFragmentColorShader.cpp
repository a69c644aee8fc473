/*
 * Binds a fragment colour shader without state of its own to its snippet, and passes its class
 * attribute to the shared shader-class base as the text "false", not as a boolean.
 */
#include "PalvoSDK/Graphics/ColorAttributesFragmentColorShader.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "ColorAttributesFragmentColorShader.pglsl.h"

namespace palvo
{

ColorAttributesFragmentColorShader::ColorAttributesFragmentColorShader() = default;

PALVO_DEFINE_STATIC_CLASS (ColorAttributesFragmentColorShader)

ColorAttributesFragmentColorShaderClass::ColorAttributesFragmentColorShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ColorAttributesFragmentColorShader), { "FragmentColorShader", false, { { "creatableInteractively", "false" } } })
{
}

} // namespace palvo
