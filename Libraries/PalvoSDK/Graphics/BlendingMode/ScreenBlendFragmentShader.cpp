/*
 * Describes the screen stage's class with the dual-source attribute, so that its second output can
 * serve as a factor: a premultiplied red of 0.25 gives a second-source red of 0.75.
 */
#include "PalvoSDK/Graphics/BlendingMode/ScreenBlendFragmentShader.h"

#include "Graphics/OpenGL/ShaderEngine.h"
#include "PalvoSDK/StaticClass.h"

#include "ScreenBlendFragmentShader.pglsl.h"

namespace palvo
{

ScreenBlendFragmentShader::ScreenBlendFragmentShader() = default;

PALVO_DEFINE_STATIC_CLASS (ScreenBlendFragmentShader)

ScreenBlendFragmentShaderClass::ScreenBlendFragmentShaderClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ScreenBlendFragmentShader), { "BlendFragmentShader", false, { { graphics::ShaderEngine::dualSourceAttribute, "true" } } })
{
}

} // namespace palvo
