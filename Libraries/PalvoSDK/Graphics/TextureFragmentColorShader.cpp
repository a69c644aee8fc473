#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "TextureFragmentColorShader.pglsl.h"

namespace palvo
{

TextureFragmentColorShader::TextureFragmentColorShader()
    : opacity (1.0)
{
    texture.setParent (this);
    opacity.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (TextureFragmentColorShader)

TextureFragmentColorShaderClass::TextureFragmentColorShaderClass()
    : CppClassOf ({ "FragmentColorShader", false, {},
                    { ZEK_VARIABLE (TextureFragmentColorShader, texture, "WeakPointer(Texture)", false),
                      ZEK_VARIABLE (TextureFragmentColorShader, opacity, "PositiveReal", false, { { "default", "1.0" } }) } })
{
}

void TextureFragmentColorShaderClass::declareAttributes (zek::ExecutionContext& context)
{
    declareAttribute ("shaderSourceCode", zek::makeState (juce::String (TextureFragmentColorShaderPglslSource)));
    declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String (TextureFragmentColorShaderPglslOrigin)));
    declareAttribute (context, "creatableInteractively", "false");
}

} // namespace palvo
