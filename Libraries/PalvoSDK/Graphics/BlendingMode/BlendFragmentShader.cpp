/*
 * Declares the abstract base of the blend shaders, with its snippet and three variables: a weak
 * pointer to a colour shader, a selection of fragment modifiers and a clamp flag that defaults to
 * true. The constructor parents all three to the shader.
 */
#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"

#include "PalvoSDK/Layer/Texture/FragmentModifier.h"
#include "PalvoSDK/StaticClass.h"

#include "BlendFragmentShader.pglsl.h"

namespace palvo
{

FragmentModifierSelection::FragmentModifierSelection() = default;

juce::String FragmentModifierSelection::getClassName() const
{
    return zek::getTypedFormClassName (*this);
}

// Instantiates the Selection template over FragmentModifier's class, the same form the variable
// table below spells as "Selection(FragmentModifier)"; the two must agree.
zek::Class* FragmentModifierSelection::computeClass()
{
    return zek::getTemplateClass ("Selection", FragmentModifier::getStaticClass());
}

BlendFragmentShader::BlendFragmentShader()
{
    colorShader.setParent (this);
    fragmentModifiers.setParent (this);
    clampColor.setParent (this);
}

BlendFragmentShader::~BlendFragmentShader() = default;

PALVO_DEFINE_STATIC_CLASS (BlendFragmentShader)

BlendFragmentShaderClass::BlendFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (BlendFragmentShader), { "FragmentShader", true, {},
                    { ZEK_VARIABLE (BlendFragmentShader, colorShader, "WeakPointer(FragmentColorShader)", false),
                      ZEK_VARIABLE (BlendFragmentShader, fragmentModifiers, "Selection(FragmentModifier)", false),
                      ZEK_VARIABLE (BlendFragmentShader, clampColor, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace palvo
