#include "PalvoSDK/Graphics/ColorAttributesFragmentColorShader.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "ColorAttributesFragmentColorShader.pglsl.h"

namespace palvo
{

ColorAttributesFragmentColorShader::ColorAttributesFragmentColorShader() = default;

PALVO_DEFINE_STATIC_CLASS (ColorAttributesFragmentColorShader)

ColorAttributesFragmentColorShaderClass::ColorAttributesFragmentColorShaderClass()
    : CppClassOf ({ "FragmentColorShader", false })
{
}

void ColorAttributesFragmentColorShaderClass::declareAttributes (zek::ExecutionContext& context)
{
    declareAttribute ("shaderSourceCode", zek::makeState (juce::String (ColorAttributesFragmentColorShaderPglslSource)));
    declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String (ColorAttributesFragmentColorShaderPglslOrigin)));
    declareAttribute (context, "creatableInteractively", "false");
}

} // namespace palvo
