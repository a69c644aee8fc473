/*
 * Gives colour shaders their rendering gamma through a provider lookup, hands them to visitors
 * through accept, and registers the abstract class with its shader source.
 */
#include "PalvoSDK/Graphics/FragmentColorShader.h"

#include "Graphics/Type/ColorRenderingGamma.h"
#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

#include "FragmentColorShader.pglsl.h"

namespace palvo
{

FragmentColorShader::FragmentColorShader() = default;
FragmentColorShader::~FragmentColorShader() = default;

double FragmentColorShader::getRenderingGamma() const
{
    // The lookup has to begin above this shader: it is itself a provider, so finding itself here
    // would recurse without end.
    if (auto* provider = graphics::findRenderingGammaProvider (*this))
        return provider->getRenderingGamma();

    return graphics::GammaValue().getValue();
}

void FragmentColorShader::accept (FragmentColorShaderVisitor& visitor)
{
    visitor.visitFragmentColorShader (*this);
}

PALVO_DEFINE_STATIC_CLASS (FragmentColorShader)

FragmentColorShaderClass::FragmentColorShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (FragmentColorShader), { "Element", true, { { "nameForFriendlyNames", "\"Colorizer\"" } } }, ShaderSourcePlace::afterOtherAttributes)
{
}

} // namespace palvo
