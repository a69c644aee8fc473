#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

#include <map>
#include <memory>
#include <vector>

namespace graphics
{
class GraphicsContext;
}

namespace palvo
{

class BlendingModeTechnique;
class BRDFIntegrationMapTexture;
class EmptyDepthMap;
class FullGeometryMask;
class FrameBufferRenderer;
class FullMaskTexture;
class Geometry;
class OwnedBufferArrayGeometry;
class OwnedGeometryGenerator;
class PlaneGeometry;
class RenderToUVVertexModifier;
class SphereGeometry;
class SphericalToCartesianVertexModifier;
class Texture;
class Transform2dVertexModifier;
class UniformColorizer;
class UniformTexture;
class UVTexture;

//==============================================================================
/**
    The standard textures, meshes and blending techniques of one graphics context, which renderers
    and elements draw with instead of building their own. The rendering service makes one per
    context once the context exists, initialises it, and releases it before the context goes; the
    dummy renderer keeps one more of its own.

    The constructor builds every member, in the order of the accessors below; the technique cache
    and the helper meshes grow as draws ask for them. The two-dimensional and spherical vertex
    modifiers, the three uniform textures, the full mask texture, the empty depth map and the full
    geometry mask have the resources as their parent; the other members have none. Everything runs
    on the thread of the rendering service that owns the resources.
*/
class GraphicsStandardResources : public zek::Object
{
public:
    GraphicsStandardResources();
    ~GraphicsStandardResources() override;

    /** The resources of the rendering service whose thread is the calling thread; null on a thread
        no rendering service runs, or before that service has made them. */
    static GraphicsStandardResources* get();

    /** Binds the resources to context (made current by the caller). True. */
    bool initialize (graphics::GraphicsContext& context);
    /** Gives back what was made on context (current) with releaseGraphicsResources and unbinds the
        resources; nothing when they belong to another context or to none. */
    void release (graphics::GraphicsContext& context);
    /** Called at shutdown with context current: every helper mesh's generator is detached from its
        engine and deleted (its entry stays, empty, so that the class is not searched again), then
        each cached blending technique frees what it holds on context and goes (the next request
        for a mode makes a new one), and last the BRDF integration map's frame buffer is given back. */
    void releaseGraphicsResources (graphics::GraphicsContext& context);

    //==============================================================================
    /** The split-sum table of image-based lighting as an image: the texture that computes it and the
        frame-buffer renderer it is drawn into once. Neither has a parent. */
    struct BrdfIntegrationMap
    {
        BrdfIntegrationMap();
        ~BrdfIntegrationMap();

        std::unique_ptr<BRDFIntegrationMapTexture> texture;
        std::unique_ptr<FrameBufferRenderer> renderer;

        JUCE_DECLARE_NON_COPYABLE (BrdfIntegrationMap)
    };

    /** Renders the BRDF integration map on context (current) into a 512 × 512 half-float colour
        target of the map's renderer, at rendering gamma 1.0; the renderer's first output texture
        then holds it. The rendering service calls it once, after initialize. A second call renders
        again into the same target. */
    void prepareBrdfIntegrationMap (graphics::GraphicsContext& context);
    /** The map, prepared or not (the dummy renderer's resources never prepare theirs). */
    BrdfIntegrationMap& getBrdfIntegrationMap() const noexcept             { return *brdfIntegrationMap; }
    /** The side of the map's square target. */
    static constexpr int brdfIntegrationMapSize = 512;

    //==============================================================================
    /** The technique of a blending mode (a BlendingMode value), made on first use with the
        resources as its parent and owned by them. Null, with nothing cached, for a value without
        technique ("passThrough", or outside 1 to 29) or whose technique class is not registered:
        the renderer then draws nothing. */
    BlendingModeTechnique* getBlendingModeTechnique (int mode);
    /** A new technique of the class that carries out mode, without parent; null for a value
        without technique, or when the class registry does not know its class. */
    static std::unique_ptr<BlendingModeTechnique> createBlendingModeTechnique (int mode);
    /** How many blending-mode values the technique cache has room for: one past the highest value
        asked for since the last release, whether its technique is made or not. */
    int getNumBlendingModeTechniqueEntries() const noexcept    { return (int) blendingModeTechniques.size(); }

    //==============================================================================
    /**
        The helper mesh that elements of cls draw: loaded once from "Standard Pack/Helper/" + class
        name + ".fbx" in the data root of the resources, the file of cls or else of its nearest base
        class that has one, through the first file format that makes a layer of it. Null for a null
        class, and for a class without such a file or whose file makes no layer: the answer is kept
        either way, so each class is searched for once.
    */
    Geometry* getHelperGeometry (zek::Class* cls);

    //==============================================================================
    /** The context the resources were initialised on and not yet released from, or null. */
    graphics::GraphicsContext* getContext() const noexcept    { return boundContext; }

    /** One vertex at the origin, no primitive. */
    OwnedBufferArrayGeometry& getPoint() const noexcept                     { return *point; }
    /** The vertices (0, 0, 0) and (1, 0, 0), no primitive. */
    OwnedBufferArrayGeometry& getUnitSegment() const noexcept               { return *unitSegment; }
    /** The primitive "Triangle": (0, 1, 0), (1, 0, 0), (0, 0, 0), facing +z. */
    OwnedBufferArrayGeometry& getTriangle() const noexcept                  { return *triangle; }
    /** The unit square as lattices of n × n cells (n = 1, 4, 20, 32, 100, 250): the primitive "Grid"
        (a triangle strip per row of cells) and the primitive "Wireframe" (a line strip per row and
        per column of vertices). grid1 is the unit quad of full-frame passes. */
    OwnedBufferArrayGeometry& getGrid1() const noexcept                     { return *grid1; }
    OwnedBufferArrayGeometry& getGrid4() const noexcept                     { return *grid4; }
    OwnedBufferArrayGeometry& getGrid20() const noexcept                    { return *grid20; }
    OwnedBufferArrayGeometry& getGrid32() const noexcept                    { return *grid32; }
    OwnedBufferArrayGeometry& getGrid100() const noexcept                   { return *grid100; }
    OwnedBufferArrayGeometry& getGrid250() const noexcept                   { return *grid250; }
    /** A sphere geometry with its defaults. */
    SphereGeometry& getSphere() const noexcept                              { return *sphere; }
    /** 360 vertices at (i / 359, 1, 0), which the spherical vertex modifier bends into an arc. */
    OwnedBufferArrayGeometry& getArc() const noexcept                       { return *arc; }
    /** The unit circles around the three axes, as the polylines "x", "y" and "z" of 100 points. */
    OwnedBufferArrayGeometry& getAxisCircles() const noexcept               { return *axisCircles; }
    /** The unit disc as the triangle fan "Plain Circle" of 31 sectors. */
    OwnedBufferArrayGeometry& getPlainCircle() const noexcept               { return *plainCircle; }
    /** A plane geometry with its defaults and a precision of 1 × 1. */
    PlaneGeometry& getPlane() const noexcept                                { return *plane; }
    /** A uniform colour shader of opaque white. */
    UniformColorizer& getColorizer() const noexcept                         { return *colorizer; }

    /** The vertex modifier that moves vertices through a 2D transform (its defaults: no transform),
        whose parent is the resources. Renderers point it at a transform for one draw. */
    Transform2dVertexModifier& getTransform2dVertexModifier() const noexcept                    { return *transform2dVertexModifier; }
    /** The modifier that reads positions as spherical coordinates; parent: the resources. */
    SphericalToCartesianVertexModifier& getSphericalToCartesianVertexModifier() const noexcept  { return *sphericalToCartesianVertexModifier; }
    /** The modifier that places vertices at their texture coordinates, with its defaults. */
    RenderToUVVertexModifier& getRenderToUVVertexModifier() const noexcept                      { return *renderToUVVertexModifier; }

    /** Uniform textures of (0, 0, 0, 0), (1, 1, 1, 1) and (0, 0, 0, 1); parent: the resources. */
    UniformTexture& getTransparentTexture() const noexcept                  { return *transparentTexture; }
    UniformTexture& getWhiteTexture() const noexcept                        { return *whiteTexture; }
    UniformTexture& getBlackTexture() const noexcept                        { return *blackTexture; }
    /** A texture of the texture coordinates, with its defaults. */
    UVTexture& getUvTexture() const noexcept                                { return *uvTexture; }
    /** The mask that keeps everything; parent: the resources. */
    FullMaskTexture& getFullMaskTexture() const noexcept                    { return *fullMaskTexture; }
    /** A depth map without depth, both matrices identity; parent: the resources. */
    EmptyDepthMap& getEmptyDepthMap() const noexcept                        { return *emptyDepthMap; }
    /** The geometry mask that keeps everything; parent: the resources. */
    FullGeometryMask& getFullGeometryMask() const noexcept                  { return *fullGeometryMask; }

    static zek::Class* getStaticClass() noexcept;

private:
    graphics::GraphicsContext* boundContext = nullptr;

    // Built by the constructor in this order and destroyed in the reverse one.
    std::unique_ptr<OwnedBufferArrayGeometry> point, unitSegment, triangle;
    std::unique_ptr<OwnedBufferArrayGeometry> grid1, grid4, grid20, grid32, grid100, grid250;
    std::unique_ptr<SphereGeometry> sphere;
    std::unique_ptr<OwnedBufferArrayGeometry> arc, axisCircles, plainCircle;
    std::unique_ptr<PlaneGeometry> plane;
    std::unique_ptr<UniformColorizer> colorizer;
    std::unique_ptr<Transform2dVertexModifier> transform2dVertexModifier;
    std::unique_ptr<SphericalToCartesianVertexModifier> sphericalToCartesianVertexModifier;
    std::unique_ptr<RenderToUVVertexModifier> renderToUVVertexModifier;
    std::unique_ptr<UniformTexture> transparentTexture, whiteTexture, blackTexture;
    std::unique_ptr<UVTexture> uvTexture;
    std::unique_ptr<FullMaskTexture> fullMaskTexture;
    std::unique_ptr<EmptyDepthMap> emptyDepthMap;
    std::unique_ptr<FullGeometryMask> fullGeometryMask;

    /** Indexed by blending-mode value; an entry is empty until its mode is asked for. */
    std::vector<std::unique_ptr<BlendingModeTechnique>> blendingModeTechniques;
    /** Made after the technique cache, released after it and the helper meshes. */
    std::unique_ptr<BrdfIntegrationMap> brdfIntegrationMap;
    /** The helper mesh generator of each class searched for; null when it has none. */
    std::map<zek::Class*, std::unique_ptr<OwnedGeometryGenerator>> helperGeometries;

    std::unique_ptr<OwnedGeometryGenerator> loadHelperGeometry (zek::Class& cls);
};

/** The meta-class "GraphicsStandardResources" (base "Object", abstract: each rendering service makes
    its own, never by name). It carries the engine's shared shader includes, each as the class
    attribute "shaderInclude" + name (its text) and "shaderInclude" + name + "Origin" (its path in the
    source tree), which any snippet includes as name + ".pglsl", in this order: "Common" (constants,
    luminance, straight-alpha blends, wrap modes, feathering, sRGB and gamma conversion; the
    rendering service's common source), "Random" (hashes and pseudo-random values), "NoiseCommon"
    (the building blocks of gradient noises), "HSL" (hue, saturation, lightness), "CreateReferential"
    (an orthonormal frame around a direction), "MatrixUtilities" (translation, rotation and scale
    matrices for row vectors), "QuaternionUtilities", "PBRUtilities" (the sampling and shadowing terms
    of image-based lighting) and "SdfUtilities" (distances to segments and Bézier curves, with the
    signs of inside tests). */
class GraphicsStandardResourcesClass : public zek::CppClassOf<GraphicsStandardResources, GraphicsStandardResourcesClass>
{
public:
    GraphicsStandardResourcesClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

} // namespace palvo
