#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"

namespace palvo
{

//==============================================================================
/**
    The interpolated vertex colour of each fragment. Snippet
    "ColorAttributesFragmentColorShader.pglsl"; its class carries "creatableInteractively" false.
*/
class ColorAttributesFragmentColorShader : public FragmentColorShader
{
public:
    ColorAttributesFragmentColorShader();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorAttributesFragmentColorShader": base "FragmentColorShader". */
class ColorAttributesFragmentColorShaderClass
    : public ShaderClassOf<ColorAttributesFragmentColorShader, ColorAttributesFragmentColorShaderClass>
{
public:
    ColorAttributesFragmentColorShaderClass();
};

} // namespace palvo
