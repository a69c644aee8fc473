#pragma once

#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/UVMapping.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/Surface3dMappingFragmentColorShader.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    A piece of the stage that receives projected or mapped content (a wall, a screen, a sculpture):
    a stage display whose shape comes from its `geometry` generator (none when new) and whose lit
    look comes from its `renderer` (a new PBRSurfaceGeometryRenderer when that class is present).
    Its `shader`, pointed at its `uvMapping`, draws a texture on its own coordinates; neither is
    saved. Older documents' "calibrationElements" answer to `locators`, and their
    "targetIlluminance" is dropped. Rendering thread, except editing.
*/
class Surface : public StageDisplay
{
public:
    Surface();
    ~Surface() override;

    zek::OwnedPointer<GeometryGenerator> geometry;
    zek::OwnedPointer<GeometryLayerUser> renderer;

    Surface3dMappingFragmentColorShader shader;
    UVMapping uvMapping;

    /** The geometry of `geometry` for users outside a layer; null without a generator. */
    Geometry* getGeometry() override;
    /** The side of the renderer: its first SurfaceSide variable, front without renderer or side
        (and, until references are followed, for a renderer that references another). */
    int getSide() override;
    /** The changes of the `geometry` pointer, plus the generator's change count and 166451 when
        there is one. */
    juce::int64 getGeometryVersion() override;

    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** Also answers the older name of `locators`. */
    zek::Object* findVariable (const juce::String& name) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Surface": base "StageDisplay", secondValue "geometry"; geometry
    (OwnedPointer(GeometryGenerator), geometryType "triangles", parametersSection), renderer
    (OwnedPointer(GeometryLayerUser), "=> 'PBRSurfaceGeometryRenderer void", parametersSection). */
class SurfaceClass : public zek::CppClassOf<Surface, SurfaceClass>
{ public: SurfaceClass(); };

} // namespace palvo
