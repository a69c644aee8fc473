#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"

namespace palvo
{

//==============================================================================
/**
    The mark of the fragment colour shaders made for 3D geometry; it adds no behaviour. Abstract
    ("FragmentColorShader"); its class carries the snippet "Colorizer3d.pglsl" (the interface
    `Colorizer3d : FragmentColorShader`), "nameForFriendlyNames" "3dColorizer" and "friendlyName"
    "3D Colorizer".
*/
class Colorizer3d : public FragmentColorShader
{
public:
    Colorizer3d();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Colorizer3d": abstract, base "FragmentColorShader". */
class Colorizer3dClass : public ShaderClassOf<Colorizer3d, Colorizer3dClass>
{
public:
    Colorizer3dClass();
};

} // namespace palvo
