#pragma once

#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"

namespace palvo
{

//==============================================================================
/** Writes the fragment's colour straight (color0 = c): the replace technique's shader on a straight-alpha target, and the normal and linear-dodge techniques'. Its snippet "StraightBlendFragmentShader.pglsl"; no variables of its own. Rendering thread. */
class StraightBlendFragmentShader : public BlendFragmentShader
{
public:
    StraightBlendFragmentShader();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StraightBlendFragmentShader": base "BlendFragmentShader". */
class StraightBlendFragmentShaderClass : public ShaderClassOf<StraightBlendFragmentShader, StraightBlendFragmentShaderClass>
{ public: StraightBlendFragmentShaderClass(); };

} // namespace palvo
