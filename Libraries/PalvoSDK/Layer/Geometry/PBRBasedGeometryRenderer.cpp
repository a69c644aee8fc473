/*
 * Sets up the two options of the triangle renderers, `side` and `flatShading`, as children of the
 * renderer and declares them in the meta-class, which is also where `side` gets its default
 * "front"; nothing here draws.
 */
#include "PalvoSDK/Layer/Geometry/PBRBasedGeometryRenderer.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PBRBasedGeometryRenderer::PBRBasedGeometryRenderer()
{
    side.setParent (this);
    flatShading.setParent (this);
}

PBRBasedGeometryRenderer::~PBRBasedGeometryRenderer() = default;

PALVO_DEFINE_STATIC_CLASS (PBRBasedGeometryRenderer)

PBRBasedGeometryRendererClass::PBRBasedGeometryRendererClass()
    : CppClassOf ({ "GeometryRenderer", true, { { "geometryRequirement", "\"triangles\"" } },
                    { ZEK_VARIABLE (PBRBasedGeometryRenderer, side, "SurfaceSide", false, { { "default", "\"front\"" } }),
                      ZEK_VARIABLE (PBRBasedGeometryRenderer, flatShading, "Boolean", false) } })
{
}

} // namespace palvo
