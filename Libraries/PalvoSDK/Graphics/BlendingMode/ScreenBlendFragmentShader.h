#pragma once

#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"

namespace palvo
{

//==============================================================================
/** The screen technique's shader: color0 the premultiplied colour, color1 (the second source of dual-source blending) max (0, 1 - color0.rgb) with alpha 1. Its snippet "ScreenBlendFragmentShader.pglsl"; no variables of its own; the class attribute "dualSourceBlending" true, so that color1 is bound as the second source of colour 0. Rendering thread. */
class ScreenBlendFragmentShader : public BlendFragmentShader
{
public:
    ScreenBlendFragmentShader();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ScreenBlendFragmentShader": base "BlendFragmentShader". */
class ScreenBlendFragmentShaderClass : public ShaderClassOf<ScreenBlendFragmentShader, ScreenBlendFragmentShaderClass>
{ public: ScreenBlendFragmentShaderClass(); };

} // namespace palvo
