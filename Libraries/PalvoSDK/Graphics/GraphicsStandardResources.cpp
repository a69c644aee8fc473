/*
 * Builds the meshes, vertex modifiers, textures and masks that draws on one graphics context
 * share, and keeps two caches that fill on demand: blending techniques by mode and helper meshes
 * by class. The constructor makes the fixed members without needing a context. After that,
 * initialize binds the context, prepareBrdfIntegrationMap draws the lookup map on it, and draws
 * then call getBlendingModeTechnique and getHelperGeometry. The release method must run with the
 * same context before destruction, as it frees the context's objects and clears the binding that
 * the destructor checks. Separately, the meta-class at the end publishes the shared shader sources
 * as class attributes.
 */
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"

#include "Graphics/Context/GraphicsContext.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/Graphics/BlendingMode.h"
#include "PalvoSDK/Graphics/BlendingModeTechnique.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/FileFormat.h"
#include "PalvoSDK/Graphics/Geometry/BufferArrayGeometry.h"
#include "PalvoSDK/Graphics/Geometry/GeometryPrimitive.h"
#include "PalvoSDK/Graphics/Geometry/PlaneGeometry.h"
#include "PalvoSDK/Graphics/Geometry/RenderToUVVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/SphereGeometry.h"
#include "PalvoSDK/Graphics/Geometry/SphericalToCartesianVertexModifier.h"
#include "PalvoSDK/Graphics/Geometry/Transform2dVertexModifier.h"
#include "PalvoSDK/Graphics/ConcreteGraphicsRenderer.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Graphics/Texture/BRDFIntegrationMapTexture.h"
#include "PalvoSDK/Graphics/Texture/DepthMap.h"
#include "PalvoSDK/Graphics/Texture/UVTexture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Graphics/UniformColorizer.h"
#include "PalvoSDK/Layer/Geometry/FullGeometryMask.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/Layer/Texture/FullMaskTexture.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/PixelComponents.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Graphics/Type/RenderTargetType.h"

#include "Common.pglsl.h"
#include "CreateReferential.pglsl.h"
#include "HSL.pglsl.h"
#include "HSLBlending.pglsl.h"
#include "MatrixUtilities.pglsl.h"
#include "NoiseCommon.pglsl.h"
#include "PBRUtilities.pglsl.h"
#include "QuaternionUtilities.pglsl.h"
#include "Random.pglsl.h"
#include "SdfUtilities.pglsl.h"

namespace palvo
{

namespace
{
    // Kept in double so that the circle angles are computed at that precision; only the resulting
    // sines and cosines are narrowed to float.
    constexpr double standardResourcesPi = 3.14159265358979323846;

    std::unique_ptr<OwnedBufferArrayGeometry> makeStandardPoint()
    {
        auto geometry = std::make_unique<OwnedBufferArrayGeometry>();
        geometry->reserveVertices (1, false, false, false);
        geometry->addVertex ({ 0.0f, 0.0f, 0.0f }, {}, {});
        return geometry;
    }

    std::unique_ptr<OwnedBufferArrayGeometry> makeStandardUnitSegment()
    {
        auto geometry = std::make_unique<OwnedBufferArrayGeometry>();
        geometry->reserveVertices (2, false, false, false);
        geometry->addVertex ({ 0.0f, 0.0f, 0.0f }, {}, {});
        geometry->addVertex ({ 1.0f, 0.0f, 0.0f }, {}, {});
        return geometry;
    }

    std::unique_ptr<OwnedBufferArrayGeometry> makeStandardTriangle()
    {
        auto geometry = std::make_unique<OwnedBufferArrayGeometry>();
        const glm::vec3 normal (0.0f, 0.0f, 1.0f);
        geometry->reserveVertices (3, false, false, false);
        // The texture coordinates equal x and y, as on the grids, so a texture lies the same way
        // on the triangle as on the matching half of the unit square.
        geometry->addVertex ({ 0.0f, 1.0f, 0.0f }, normal, { 0.0f, 1.0f });
        geometry->addVertex ({ 1.0f, 0.0f, 0.0f }, normal, { 1.0f, 0.0f });
        geometry->addVertex ({ 0.0f, 0.0f, 0.0f }, normal, { 0.0f, 0.0f });
        geometry->addPrimitive ("Triangle", graphics::PrimitiveType::triangles, 3);

        for (juce::uint32 i = 0; i < 3; ++i)
            geometry->addIndex (i);

        return geometry;
    }

    /** The unit square as n × n cells: a triangle strip per row of cells, restart markers between
        them, then a line strip per row and per column of vertices. */
    std::unique_ptr<OwnedBufferArrayGeometry> makeStandardGrid (juce::uint32 n)
    {
        auto geometry = std::make_unique<OwnedBufferArrayGeometry>();
        // Cells and vertices differ by one: n = 4 gives side = 5 and 25 vertices. Vertex (row i,
        // column j) has index i * side + j, and the three index loops below rely on this
        // row-by-row numbering.
        const auto side = n + 1;
        const glm::vec3 normal (0.0f, 0.0f, 1.0f);

        // The cast comes first so that the product is formed in 64 bits. The largest grid built
        // here, n = 250, has 251 * 251 = 63001 vertices.
        geometry->reserveVertices ((juce::uint64) side * side, false, false, false);
        // The count is the two indices per column that the loop below adds for the n rows of
        // cells, restart markers aside: 4 * 5 * 2 = 40 for n = 4.
        geometry->addPrimitive ("Grid", graphics::PrimitiveType::triangleStrip, (juce::uint64) n * side * 2);

        for (juce::uint32 i = 0; i <= n; ++i)
        {
            geometry->nextPolylineRun();

            for (juce::uint32 j = 0; j <= n; ++j)
            {
                // The casts avoid an integer division, which would give 0 everywhere but the last
                // column. n must be at least 1. With n = 4, u runs 0, 0.25, 0.5, 0.75, 1, so
                // neighbouring cells share exact edges and the square ends at 1.
                const auto u = (float) j / (float) n;
                const auto v = (float) i / (float) n;
                geometry->addVertex ({ u, v, 0.0f }, normal, { u, v });

                // The last row of vertices has no cells above it, so it adds vertices but no
                // strip. The other rows zigzag between row i and row i + 1, whose vertices are
                // only added on the next pass. For n = 1 the strip is 0, 2, 1, 3: two triangles
                // that cover the square.
                if (i < n)
                {
                    geometry->addIndex (i * side + j);
                    geometry->addIndex ((i + 1) * side + j);
                }
            }
        }

        geometry->addPrimitive ("Wireframe", graphics::PrimitiveType::lineStrip, (juce::uint64) side * side);

        for (juce::uint32 i = 0; i <= n; ++i)
        {
            geometry->nextPolylineRun();

            for (juce::uint32 k = 0; k <= n; ++k)
                geometry->addIndex (i * side + k);
        }

        // Columns step by side instead of 1: with n = 4, column 2 is 2, 7, 12, 17, 22. Rows and
        // columns reuse the vertices of the triangle strips, so the wireframe lies exactly on the
        // cell edges.
        for (juce::uint32 c = 0; c <= n; ++c)
        {
            geometry->nextPolylineRun();

            for (juce::uint32 k = 0; k <= n; ++k)
                geometry->addIndex (k * side + c);
        }

        return geometry;
    }

    // Dividing by 359 rather than 360 makes x reach both ends, 0 at the first vertex and 1 at the
    // last. The arc therefore includes its start and its end whatever range x is later mapped to.
    std::unique_ptr<OwnedBufferArrayGeometry> makeStandardArc()
    {
        auto geometry = std::make_unique<OwnedBufferArrayGeometry>();
        geometry->reserveVertices (360, false, false, false);

        for (int i = 0; i < 360; ++i)
            geometry->addVertex ({ (float) i / 359.0f, 1.0f, 0.0f }, {}, {});

        return geometry;
    }

    // The three circles share one vertex array, interleaved: point i of the circles sits at 3 * i,
    // 3 * i + 1 and 3 * i + 2. The polylines below pick their circle by that offset, so the order
    // of the three addVertex calls must not change.
    std::unique_ptr<OwnedBufferArrayGeometry> makeStandardAxisCircles()
    {
        auto geometry = std::make_unique<OwnedBufferArrayGeometry>();
        constexpr juce::uint32 numPoints = 100;
        geometry->reserveVertices (3 * numPoints, false, false, false);

        for (juce::uint32 i = 0; i < numPoints; ++i)
        {
            // The product starts with a double, so i / numPoints is never an integer division;
            // bracketing it would turn every angle into 0. The points are 3.6 degrees apart and
            // the last lies at 356.4, so the first point is not repeated.
            const auto angle = 2.0 * standardResourcesPi * i / numPoints;
            const auto c = (float) std::cos (angle);
            const auto s = (float) std::sin (angle);
            geometry->addVertex ({ c, s, 0.0f }, { 0.0f, 0.0f, 1.0f }, { c, s });
            geometry->addVertex ({ c, 0.0f, s }, { 0.0f, 1.0f, 0.0f }, { c, s });
            geometry->addVertex ({ 0.0f, c, s }, { 1.0f, 0.0f, 0.0f }, { c, s });
        }

        // "x" ends open; "y" and "z" end closed, so that their adjacency wraps around.
        geometry->beginPolyline ("x", numPoints);
        // The names do not give the axis of the circle: "x" lies in the xy plane with normal +z,
        // "y" in the xz plane with normal +y, and "z" in the yz plane with normal +x.
        for (juce::uint32 i = 0; i < numPoints; ++i)
            geometry->addIndex (3 * i);
        geometry->endPolyline();

        geometry->beginPolyline ("y", numPoints);
        for (juce::uint32 i = 0; i < numPoints; ++i)
            geometry->addIndex (3 * i + 1);
        geometry->endClosedPolyline();

        geometry->beginPolyline ("z", numPoints);
        for (juce::uint32 i = 0; i < numPoints; ++i)
            geometry->addIndex (3 * i + 2);
        geometry->endClosedPolyline();

        return geometry;
    }

    // The centre must stay vertex 0, because a triangle fan takes its first index as the corner
    // shared by all its triangles. With 31 sectors there are 33 vertices: the centre and 32 on the
    // rim.
    std::unique_ptr<OwnedBufferArrayGeometry> makeStandardPlainCircle()
    {
        auto geometry = std::make_unique<OwnedBufferArrayGeometry>();
        constexpr int numSectors = 31;
        const glm::vec3 normal (0.0f, 0.0f, 1.0f);

        geometry->reserveVertices (numSectors + 2, false, false, false);
        geometry->addVertex ({ 0.0f, 0.0f, 0.0f }, normal, { 0.5f, 0.5f });

        // The last rim vertex repeats the first, closing the fan.
        for (int i = 0; i <= numSectors; ++i)
        {
            const auto angle = 2.0 * standardResourcesPi * i / numSectors;
            const auto c = (float) std::cos (angle);
            const auto s = (float) std::sin (angle);
            geometry->addVertex ({ c, s, 0.0f }, normal, { c, s });
        }

        geometry->addPrimitive ("Plain Circle", graphics::PrimitiveType::triangleFan, numSectors + 2);

        for (juce::uint32 i = 0; i < numSectors + 2; ++i)
            geometry->addIndex (i);

        return geometry;
    }
}

GraphicsStandardResources::GraphicsStandardResources()
    : point (makeStandardPoint()),
      unitSegment (makeStandardUnitSegment()),
      triangle (makeStandardTriangle()),
      grid1 (makeStandardGrid (1)),
      grid4 (makeStandardGrid (4)),
      grid20 (makeStandardGrid (20)),
      grid32 (makeStandardGrid (32)),
      grid100 (makeStandardGrid (100)),
      grid250 (makeStandardGrid (250)),
      sphere (std::make_unique<SphereGeometry>()),
      arc (makeStandardArc()),
      axisCircles (makeStandardAxisCircles()),
      plainCircle (makeStandardPlainCircle()),
      plane (std::make_unique<PlaneGeometry>()),
      colorizer (std::make_unique<UniformColorizer>()),
      transform2dVertexModifier (std::make_unique<Transform2dVertexModifier>()),
      sphericalToCartesianVertexModifier (std::make_unique<SphericalToCartesianVertexModifier>()),
      renderToUVVertexModifier (std::make_unique<RenderToUVVertexModifier>()),
      transparentTexture (std::make_unique<UniformTexture> (0.0, 0.0, 0.0, 0.0)),
      whiteTexture (std::make_unique<UniformTexture> (1.0, 1.0, 1.0, 1.0)),
      blackTexture (std::make_unique<UniformTexture> (0.0, 0.0, 0.0, 1.0)),
      uvTexture (std::make_unique<UVTexture>()),
      fullMaskTexture (std::make_unique<FullMaskTexture>()),
      emptyDepthMap (std::make_unique<EmptyDepthMap>()),
      fullGeometryMask (std::make_unique<FullGeometryMask>()),
      brdfIntegrationMap (std::make_unique<BrdfIntegrationMap>())
{
    // One cell is enough for a flat surface; precision is the number of subdivisions.
    plane->precision.set (1, 1, true);
    colorizer->color.setRGBA (1.0, 1.0, 1.0, 1.0);
    renderToUVVertexModifier->halfPixelFix.setValue (false);

    // The parent link does not replace ownership: these objects still belong to the unique_ptr
    // members and are deleted with them.
    transform2dVertexModifier->setParent (this);
    sphericalToCartesianVertexModifier->setParent (this);
    transparentTexture->setParent (this);
    whiteTexture->setParent (this);
    blackTexture->setParent (this);
    fullMaskTexture->setParent (this);
    emptyDepthMap->setParent (this);
    fullGeometryMask->setParent (this);
}

// Resources that were never initialised pass the check too, since the binding starts out null. The
// order below is the one the members would be destroyed in anyway; spelling it out keeps it if the
// declarations move. All three go while the shared meshes and textures still exist and this
// object, the parent of the cached ones, is still whole. The destructor is defined here because
// the header only forward-declares the member types, and unique_ptr needs them complete to delete
// them.
GraphicsStandardResources::~GraphicsStandardResources()
{
    // Releasing needs the context current, which only the owner can arrange: it must have done so.
    jassert (boundContext == nullptr);

    helperGeometries.clear();
    brdfIntegrationMap.reset();
    blendingModeTechniques.clear();
}

GraphicsStandardResources::BrdfIntegrationMap::BrdfIntegrationMap()
    : texture (std::make_unique<BRDFIntegrationMapTexture>()),
      renderer (std::make_unique<FrameBufferRenderer>())
{
}

GraphicsStandardResources::BrdfIntegrationMap::~BrdfIntegrationMap()
{
    // The renderer goes first, since it was given the texture to draw; the texture must not
    // disappear under it.
    renderer.reset();
    texture.reset();
}

// Call it after initialize and with the same context. It does not bind the context itself, and
// release returns early for a context that is not bound, which would leave the map's frame buffer
// unreleased.
void GraphicsStandardResources::prepareBrdfIntegrationMap (graphics::GraphicsContext& context)
{
    auto& renderer = *brdfIntegrationMap->renderer;
    auto& parameters = renderer.getFrameBufferParameters();

    // Half floats: the scale and bias lie in 0 to 1 but need more than 8 bits where they change fast.
    // Rows bottom first, as the renderer draws them (window y down): the first stored row is the
    // bottom one (roughness 0, the row a split-sum lookup by roughness reads first), and a sampler
    // reading the map by texture coordinate sees it the way the map's texture computes it.
    if (parameters.renderTargets.getNumElements() == 0)
    {
        parameters.addColorRenderTarget (graphics::RenderTargetType::pixel2dBuffer, graphics::PixelComponents::color,
                                         graphics::PixelType::hdr16Bits, true, true, graphics::CubeFace::positiveX);
        renderer.setResolution (brdfIntegrationMapSize, brdfIntegrationMapSize);
    }

    renderer.initialize (&context, this, getName() + " brdf integrated map", true);

    // The map is drawn with these resources, whichever service the calling thread runs.
    if (auto* graphicsRenderer = renderer.getGraphicsRenderer())
        graphicsRenderer->setStandardResources (this);

    // The texels are numbers for shading, not colours to display, so a gamma of 1.0 leaves them as
    // the texture computes them.
    renderer.setRenderingGamma (1.0);
    renderer.renderTexture (*brdfIntegrationMap->texture);

    // Over a thousand samples a texel: waited for here, at start, rather than by the first frames.
    context.finish();
}

// Only the address is stored, so the context must outlive the binding. Release the old context
// before binding another: once the binding is overwritten, release ignores the old one and its
// objects stay.
bool GraphicsStandardResources::initialize (graphics::GraphicsContext& context)
{
    boundContext = &context;
    return true;
}

void GraphicsStandardResources::release (graphics::GraphicsContext& context)
{
    // This also makes a repeated call harmless, because the first one leaves the binding null.
    if (boundContext != &context)
        return;

    releaseGraphicsResources (context);
    boundContext = nullptr;
}

void GraphicsStandardResources::releaseGraphicsResources (graphics::GraphicsContext& context)
{
    // The entries stay, empty: a class is never searched for twice, and shutdown asks for no more.
    for (auto& entry : helperGeometries)
    {
        if (auto& generator = entry.second; generator != nullptr)
        {
            // A generator loaded while no rendering engine was current was never attached, so
            // there may be nothing to detach.
            if (generator->getEngine() != nullptr)
                generator->detachFromEngine();

            generator.reset();
        }
    }

    for (auto& technique : blendingModeTechniques)
        if (technique != nullptr)
            technique->releaseContextObjects (context);

    // The techniques are deleted only after they have freed their context objects above, while the
    // context is at hand. Pointers handed out by getBlendingModeTechnique end here.
    blendingModeTechniques.clear();
    // Only the frame buffer goes. The renderer and the texture stay until destruction, so the
    // reference from getBrdfIntegrationMap remains valid.
    brdfIntegrationMap->renderer->releaseFrameBuffer();
}

GraphicsStandardResources* GraphicsStandardResources::get()
{
    return getCurrentStandardResources();
}

// The entry is keyed by the class asked for, not by the base class that lent the file, so two
// classes that borrow from one base each load their own copy. A failed load is stored as null and
// not tried again, whatever the reason. The result is borrowed from the cached generator and must
// not be kept past releaseGraphicsResources, which deletes it.
Geometry* GraphicsStandardResources::getHelperGeometry (zek::Class* cls)
{
    if (cls == nullptr)
        return nullptr;

    auto found = helperGeometries.find (cls);

    if (found == helperGeometries.end())
        found = helperGeometries.emplace (cls, loadHelperGeometry (*cls)).first;

    auto* generator = found->second.get();

    // A helper mesh has neither placement nor modifiers: the mesh itself is drawn, whichever thread asks.
    return generator != nullptr ? &generator->geometry : nullptr;
}

// Every failure returns an empty pointer, which the caller caches as "no mesh": no data root, no
// file in the hierarchy, no matching format, a failed conversion, or a result that is not a layer.
std::unique_ptr<OwnedGeometryGenerator> GraphicsStandardResources::loadHelperGeometry (zek::Class& cls)
{
    auto* dataRoot = getDataRootDirectory (this);

    if (dataRoot == nullptr)
        return {};

    // The nearest class up the hierarchy that has a mesh of its own lends it. Class hierarchies are
    // the program's own and short, but a cap keeps a cycle from turning into an endless search.
    File* file = nullptr;
    // Counts the classes looked at, starting with cls itself. If cls has no file but its base has
    // one, pass 0 leaves file null, pass 1 sets it and the loop stops, so the most specific mesh
    // wins. At most 256 classes are tried.
    int depth = 0;

    // Each folder on the way is brought up to date: the pack may have changed since it was listed.
    for (auto* c = &cls; c != nullptr && file == nullptr && depth < 256; c = c->getBaseClass(), ++depth)
        file = dataRoot->findFile ("Standard Pack/Helper/" + c->getIdentifierName() + ".fbx", nullptr, true, false);

    if (file == nullptr)
        return {};

    auto* format = findLayerFileFormat (*file);

    if (format == nullptr)
        return {};

    zek::ObjectOwnedPointer loaded;
    auto& context = zek::getCurrentExecutionContext();

    if (! format->convert (context, *file, loaded))
        return {};

    // This is a borrowed view of what loaded holds, so loaded must stay in scope until the meshes
    // have been collected.
    auto* layer = dynamic_cast<Layer*> (loaded.get());

    if (layer == nullptr)
        return {};

    auto generator = std::make_unique<OwnedGeometryGenerator>();
    generator->setParent (this);
    // Starting from the identity matrix adds no placement to the collected meshes.
    collectLayerMeshes (*layer, generator->geometry, true, glm::mat4 (1.0f));

    // Attaching is optional: without a rendering service or an engine on this thread, the
    // generator is still returned and its mesh still used.
    if (auto* service = dynamic_cast<RenderingService*> (zek::getCurrentService()))
        if (auto* engine = service->getEngine())
            generator->attachToEngine (engine, false);

    return generator;
}

BlendingModeTechnique* GraphicsStandardResources::getBlendingModeTechnique (int mode)
{
    // The renderer's blending stack never yields a mode without technique; should one come anyway,
    // it gets none (and draws nothing) rather than an entry at a negative or unbounded index.
    if (getBlendingModeTechniqueClassName (mode) == nullptr)
        return nullptr;

    // The vector grows to the highest mode asked for: mode 5 on an empty cache makes six entries,
    // five of them null, and mode 2 later fills its entry without growing. Growth moves the
    // unique_ptrs and not the techniques, so pointers already handed out stay valid. The reference
    // below has to be taken after the resize.
    if ((int) blendingModeTechniques.size() <= mode)
        blendingModeTechniques.resize ((size_t) mode + 1);

    auto& entry = blendingModeTechniques[(size_t) mode];

    if (entry == nullptr)
    {
        // A failed creation leaves the entry null, so unlike a missing helper mesh it is tried
        // again on the next request.
        entry = createBlendingModeTechnique (mode);

        // The parent is set here because the creating function is static and has no resources to
        // offer.
        if (entry != nullptr)
            entry->setParent (this);
    }

    return entry.get();
}

std::unique_ptr<BlendingModeTechnique> GraphicsStandardResources::createBlendingModeTechnique (int mode)
{
    // Checked again, as this function is public and can be called without going through the cache.
    auto* className = getBlendingModeTechniqueClassName (mode);
    auto* cls = className != nullptr ? zek::findClass (className) : nullptr;

    if (cls == nullptr)
        return {};

    // Held as a plain object first, so that an instance of an unexpected type is deleted on the
    // early return.
    std::unique_ptr<zek::Object> created (cls->createObject());
    auto* technique = dynamic_cast<BlendingModeTechnique*> (created.get());

    if (technique == nullptr)
        return {};

    // Ownership passes from the base pointer to the typed one. Without this release both would
    // delete the same object.
    created.release();
    return std::unique_ptr<BlendingModeTechnique> (technique);
}

PALVO_DEFINE_STATIC_CLASS (GraphicsStandardResources)

GraphicsStandardResourcesClass::GraphicsStandardResourcesClass()
    : CppClassOf ({ "Object", true, {} })
{
}

void GraphicsStandardResourcesClass::declareAttributes (zek::ExecutionContext& context)
{
    // The base class declares its attributes first, and the shader includes are added to them.
    CppClassOf::declareAttributes (context);

    // Each include as "shaderInclude" + its name, with its origin beside it; the shader engine makes
    // every such attribute a source named after it ("Common.pglsl"...). "Common.pglsl" comes first.
    struct Include { const char* name; const char* source; const char* origin; };
    // To add an include, add its generated header above and a row here. A name must not be another
    // one followed by "Origin": "CommonOrigin" would collide with the attribute that holds the
    // origin of "Common".
    const Include includes[] =
    {
        { "Common", CommonPglslSource, CommonPglslOrigin },
        { "Random", RandomPglslSource, RandomPglslOrigin },
        { "NoiseCommon", NoiseCommonPglslSource, NoiseCommonPglslOrigin },
        { "HSL", HSLPglslSource, HSLPglslOrigin },
        { "HSLBlending", HSLBlendingPglslSource, HSLBlendingPglslOrigin },
        { "CreateReferential", CreateReferentialPglslSource, CreateReferentialPglslOrigin },
        { "MatrixUtilities", MatrixUtilitiesPglslSource, MatrixUtilitiesPglslOrigin },
        { "QuaternionUtilities", QuaternionUtilitiesPglslSource, QuaternionUtilitiesPglslOrigin },
        { "PBRUtilities", PBRUtilitiesPglslSource, PBRUtilitiesPglslOrigin },
        { "SdfUtilities", SdfUtilitiesPglslSource, SdfUtilitiesPglslOrigin },
    };

    for (auto& include : includes)
    {
        // "Common" gives "shaderIncludeCommon" for the text and "shaderIncludeCommonOrigin" for
        // the path. juce::String expects plain ASCII from a char pointer and asserts otherwise in
        // debug builds, so keep other characters out of the shader sources, their comments
        // included.
        const auto attribute = "shaderInclude" + juce::String (include.name);
        declareAttribute (attribute, zek::makeState (juce::String (include.source)));
        declareAttribute (attribute + "Origin", zek::makeState (juce::String (include.origin)));
    }
}

} // namespace palvo
