#pragma once

#include "PalvoSDK/Graphics/GeometryBasedHitTestable.h"
#include "PalvoSDK/Layer/Geometry/GeometryGenerator.h"
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/UVMapping.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/Surface3dMappingFragmentColorShader.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

class SurfaceSide;

//==============================================================================
/**
    A piece of the stage that receives projected or mapped content (a wall, a screen, a sculpture):
    a stage display whose shape comes from its `geometry` generator (none when new) and whose lit
    look comes from its `renderer` (a new PBRSurfaceGeometryRenderer when that class is present).
    Its `shader`, pointed at its `uvMapping`, draws a texture on its own coordinates; neither is
    saved. In preview it shows its source's pixelized picture on its texture coordinates; in
    simulation and illumination its renderer draws it under the stage's lights. Older documents'
    "calibrationElements" answer to `locators`, their "side" goes to the renderer, a
    "SurfaceGeometryRenderer" among their "renderables" becomes the renderer, and their
    "targetIlluminance" is dropped. Rendering thread, except editing.
*/
class Surface : public StageDisplay,
                public GeometryBasedHitTestable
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
    /** The side of the renderer: its first SurfaceSide variable, front without renderer or side; a
        reference renderer answers the side of the renderer it references (front for none). */
    int getSide() override;
    /** The changes of the `geometry` pointer, plus the generator's change count and 166451 when
        there is one. */
    juce::int64 getGeometryVersion() override;

    /** The hit-test geometry: getGeometry, placed by the placement's matrix. */
    Geometry* getGeometry (glm::mat4& placementMatrix) override;

    /** Draws the geometry under the world matrix: plain white with the context's geometryOnly,
        white on its side with depthOnly, else as the mode asks (preview: the source's pixelized
        picture blended normally, and the generator's helpers; simulation and illumination: through
        the renderer, lit); then the display's locators and helpers. */
    int renderOnStage (GraphicsRenderer& graphicsRenderer, StageRenderingContext& context) override;
    /** Draws the geometry with texture on its own coordinates through `shader`, under the world
        matrix times matrix; false without geometry. */
    bool renderWithTexture (GraphicsRenderer& graphicsRenderer, Texture& texture, const glm::mat4& matrix);

    /** Set `geometry` and `renderer`, with a change. */
    void setGeometryGenerator (GeometryGenerator* generator);
    void setRenderer (GeometryLayerUser* user);

    /** "Surface " and the target name of the content area it shows; else the element's. */
    juce::String getDefaultName() const override;
    /** The source, what its target declares, then the element's. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;

    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** Also answers the older name of `locators`. */
    zek::Object* findVariable (const juce::String& name) const override;

    static zek::Class* getStaticClass() noexcept;

private:
    /** The side of user by the rule of getSide. */
    static int getSideOf (GeometryLayerUser* user);
    /** The first variable of user that is a side, or null. */
    static SurfaceSide* findSideVariable (GeometryLayerUser* user);
    /** Loads the first entry of the stored list whose object is of the plug-in surface renderer's
        class as `renderer`; true when none is. */
    bool loadLegacyRenderer (zek::ObjectImporter& importer);
    void drawFull (GraphicsRenderer& graphicsRenderer, StageRenderingContext& context, Geometry& drawn);
};

/** The meta-class "Surface": base "StageDisplay", secondValue "geometry"; geometry
    (OwnedPointer(GeometryGenerator), geometryType "triangles", parametersSection), renderer
    (OwnedPointer(GeometryLayerUser), "=> 'PBRSurfaceGeometryRenderer void", parametersSection). */
class SurfaceClass : public zek::CppClassOf<Surface, SurfaceClass>
{ public: SurfaceClass(); };

} // namespace palvo
