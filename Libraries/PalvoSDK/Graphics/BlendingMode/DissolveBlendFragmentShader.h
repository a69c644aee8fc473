#pragma once

#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"

namespace palvo
{

//==============================================================================
/** The dissolve technique's shader: each fragment is drawn opaque (c.rgb, 1) with a probability equal to its alpha, by a hash of its place on screen (positionSimpleNoise of its normalised device coordinates, a pattern fixed on screen), else as (0, 0, 0, 0). Its snippet "DissolveBlendFragmentShader.pglsl"; no variables of its own. Rendering thread. */
class DissolveBlendFragmentShader : public BlendFragmentShader
{
public:
    DissolveBlendFragmentShader();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "DissolveBlendFragmentShader": base "BlendFragmentShader". */
class DissolveBlendFragmentShaderClass : public ShaderClassOf<DissolveBlendFragmentShader, DissolveBlendFragmentShaderClass>
{ public: DissolveBlendFragmentShaderClass(); };

} // namespace palvo
