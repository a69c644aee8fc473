#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace palvo
{

//==============================================================================
/**
    One colour for every fragment: `color` ("ColorWithAlpha"), its main value. Made through its
    class it is opaque black (the declared default); constructed directly (as a member of another
    object) it is transparent black until its owner sets the colour. Snippet
    "UniformColorizer.pglsl".
*/
class UniformColorizer : public FragmentColorShader
{
public:
    UniformColorizer();

    zek::ColorWithAlpha color;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UniformColorizer": base "FragmentColorShader", `color` (default opaque black),
    "mainValue" "color". */
class UniformColorizerClass : public ShaderClassOf<UniformColorizer, UniformColorizerClass>
{
public:
    UniformColorizerClass();
};

} // namespace palvo
