#pragma once

#include "PalvoSDK/Graphics/Geometry/SurfaceSide.h"
#include "PalvoSDK/Layer/Geometry/GeometryRenderer.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    The base of the renderers that shade triangle surfaces with the physically based colorizer: they
    accept plain triangles only (the class attribute "geometryRequirement" is "triangles"), draw the
    `side` of the triangles it names ("front" by default) and, with `flatShading`, one normal a
    triangle through the flat-shading geometry stage. Declared only: no renderer of the system
    derives from it. Abstract. Rendering thread.
*/
class PBRBasedGeometryRenderer : public GeometryRenderer
{
public:
    PBRBasedGeometryRenderer();
    ~PBRBasedGeometryRenderer() override;

    SurfaceSide side;
    zek::Boolean flatShading;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "PBRBasedGeometryRenderer": abstract, base "GeometryRenderer", geometryRequirement
    "triangles"; side (SurfaceSide, "front"), flatShading (Boolean). */
class PBRBasedGeometryRendererClass : public zek::CppClassOf<PBRBasedGeometryRenderer, PBRBasedGeometryRendererClass>
{ public: PBRBasedGeometryRendererClass(); };

} // namespace palvo
