#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "Graphics/Context/GeometryShader.h"

namespace palvo
{

//==============================================================================
/**
    The geometry stage that shades a surface flat: each triangle goes out with one normal, that of
    its plane turned to the side of its vertex normals, and one seed, the mean of its vertices'
    ("FlatShadingGeometryShader.pglsl"). It holds nothing of its own; one object serves any number of
    draws. Rendering thread.
*/
class FlatShadingGeometryShader : public graphics::GeometryShader
{
public:
    FlatShadingGeometryShader();
    ~FlatShadingGeometryShader() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "FlatShadingGeometryShader": base "GeometryShader", its snippet, triangles in and
    out, no variables. */
class FlatShadingGeometryShaderClass : public ShaderClassOf<FlatShadingGeometryShader, FlatShadingGeometryShaderClass>
{ public: FlatShadingGeometryShaderClass(); };

} // namespace palvo
