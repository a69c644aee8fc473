#pragma once

#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"

namespace palvo
{

//==============================================================================
/** Writes the fragment's colour premultiplied (color0 = (c.rgb c.a, c.a)): the replace technique's shader on a premultiplied target or the context's default frame buffer. Its snippet "AlphaPremulBlendFragmentShader.pglsl"; no variables of its own. Rendering thread. */
class AlphaPremulBlendFragmentShader : public BlendFragmentShader
{
public:
    AlphaPremulBlendFragmentShader();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "AlphaPremulBlendFragmentShader": base "BlendFragmentShader". */
class AlphaPremulBlendFragmentShaderClass : public ShaderClassOf<AlphaPremulBlendFragmentShader, AlphaPremulBlendFragmentShaderClass>
{ public: AlphaPremulBlendFragmentShaderClass(); };

} // namespace palvo
