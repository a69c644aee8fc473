#pragma once

#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/RendererDepthSettings.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/ImageResolution.h"

#include <memory>

namespace palvo
{

class FragmentColorShader;

//==============================================================================
/**
    The geometry layer user that actually draws: the concrete renderers (surfaces, lines, points,
    volumes) say how through prepareShader and drawGeometry; the common road around them pushes the
    `blendingMode`, applies the `depthBuffer` settings, hands the renderer's lights to a shader that
    has a `lights` selection, and restores everything afterwards. `autoIlluminate` is the concrete
    renderers' own. A renderer accepts the geometry type that its class attribute
    "geometryRequirement" names ("lines" or "linesAdjacency" for lines) and writes depth when its
    `depthBuffer` does.

    It is also the canvas of the elements below it (the maps of its materials): size not set,
    resolution `defaultMapResolution` (1024 × 1024 unless changed). Their second canvas is asked of the
    provider above it. Abstract. Rendering thread.
*/
class GeometryRenderer : public DefaultCanvasProvider<GeometryLayerUser>,
                         public Canvas
{
public:
    GeometryRenderer();
    ~GeometryRenderer() override;

    BlendingMode blendingMode;
    RendererDepthSettings depthBuffer;
    zek::Percentage autoIlluminate;
    ImageResolution defaultMapResolution;

    //==============================================================================
    /** The object held by an owned pointer "map" that the renderer's class declares (a material
        that reads a map stands for it), when that pointer's target is an element class; else the
        renderer itself. */
    Element* getProxiedElement() const override;
    bool isRenderable() const override                      { return true; }

    /** The geometry of the nearest geometry layer at or above the parent, generated with renderer
        and drawn through this renderer's own road at opacity 1 (colour written, no pipeline);
        nothing when not enabled (the renderer is not selected), or without a layer, a generator or
        a geometry. Timed as the renderer's drawing. */
    void renderBuiltinHelpers (GraphicsRenderer& renderer, bool enabled) override;

    /** The `write` flag of `depthBuffer`. */
    bool writesDepth() override;
    /** Whether the class attribute "geometryRequirement" names geometryType (a graphics::GeometryType
        value): for lines, "lines" or "linesAdjacency"; else that type's element name. False
        without the attribute. */
    bool acceptsGeometryType (juce::int64 geometryType) override;

    //==============================================================================
    // Canvas.
    /** Not set. */
    glm::vec2 getSize() const override                      { return {}; }
    /** The width and height of `defaultMapResolution`. */
    glm::vec2 getResolution() const override;
    zek::Object& asObject() override                        { return *this; }

    /** The renderer itself. The second canvas of a child is asked of the provider above. */
    Canvas* getCanvasOfChild (zek::Object& child) override;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** The common road: prepareShader at opacityFactor times `opacity` (nothing is drawn when it gives
        none), then the blending mode ("passThrough" as "normal") and the depth settings; a shader's
        `lights` selection gets the renderer's lights (its default light when the scene has none),
        except in a depth-only pass (the interpreter skips lights), which empties the selection and
        writes no colour; then drawGeometry, and everything restored in reverse order. */
    void renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                         double opacityFactor) override;

    /** The fragment colour shader of this draw at opacity, or null to draw nothing. */
    virtual FragmentColorShader* prepareShader (GraphicsRenderer& graphicsRenderer, Geometry& geometry, double opacity) = 0;
    /** Issues the draw of geometry with shader (usually through the interpreter's renderGeometry). */
    virtual void drawGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                               FragmentColorShader& shader) = 0;
};

/** A new default user for geometries of geometryType (a graphics::GeometryType value), made by
    class name from the libraries that bring them: "SpritePointsGeometryRenderer" for points ("Default
    Points", not depth-tested; with age, its `sprites` object's `selector` holds a new
    "AgeGeometryMask"), "ThickLinesGeometryRenderer" for lines, "PBRSurfaceGeometryRenderer" for
    triangles, "VolumeMaterial" for volumes, each with its label and colour label. Null for the other
    types and when the class is not registered. The caller owns the result. */
std::unique_ptr<GeometryLayerUser> createDefaultGeometryRenderer (juce::int64 geometryType, bool age);

/** The meta-class "GeometryRenderer": abstract, base "GeometryLayerUser", friendlyName "3D Renderer",
    secondValue "blendingMode"; blendingMode (BlendingMode, "normal"), depthBuffer
    (RendererDepthSettings, advanced), autoIlluminate (Percentage), defaultMapResolution
    (ImageResolution, custom 1024 × 1024, advanced). */
class GeometryRendererClass : public zek::CppClassOf<GeometryRenderer, GeometryRendererClass>
{ public: GeometryRendererClass(); };

} // namespace palvo
