/*
 * Declares a shader with two variables, a weakly held texture and an opacity. The constructor
 * parents both to the shader, and the meta-class lists the same two members for the shader source.
 */
#include "PalvoSDK/Graphics/TextureFragmentColorShader.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "TextureFragmentColorShader.pglsl.h"

namespace palvo
{

// The opacity's starting value repeats the default declared in the meta-class below, so the two
// must be changed together.
TextureFragmentColorShader::TextureFragmentColorShader()
    : opacity (1.0)
{
    texture.setParent (this);
    opacity.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (TextureFragmentColorShader)

TextureFragmentColorShaderClass::TextureFragmentColorShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (TextureFragmentColorShader), { "FragmentColorShader", false, { { "creatableInteractively", "false" } },
                    { ZEK_VARIABLE (TextureFragmentColorShader, texture, "WeakPointer(Texture)", false),
                      ZEK_VARIABLE (TextureFragmentColorShader, opacity, "PositiveReal", false, { { "default", "1.0" } }) } })
{
}

} // namespace palvo
