#pragma once

#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"

namespace palvo
{

//==============================================================================
/** The multiply technique's shader: color0 the premultiplied colour, color1 (the second source of dual-source blending) mix (1, c.rgb, c.a) with alpha c.a, the factor the target is multiplied by. Its snippet "MultiplyBlendFragmentShader.pglsl"; no variables of its own; the class attribute "dualSourceBlending" true, so that color1 is bound as the second source of colour 0. Rendering thread. */
class MultiplyBlendFragmentShader : public BlendFragmentShader
{
public:
    MultiplyBlendFragmentShader();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "MultiplyBlendFragmentShader": base "BlendFragmentShader". */
class MultiplyBlendFragmentShaderClass : public ShaderClassOf<MultiplyBlendFragmentShader, MultiplyBlendFragmentShaderClass>
{ public: MultiplyBlendFragmentShaderClass(); };

} // namespace palvo
