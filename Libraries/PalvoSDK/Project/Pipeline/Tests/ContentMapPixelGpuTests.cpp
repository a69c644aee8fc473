// A project's 1920 × 1080 content map rendered on llvmpipe the way an output gets its picture: the
// master scene's pipeline renderer processes the frame and renders the map's rasterizer, whose pass
// draws the scene's 2D layer into the sub-area it targets; the picture is read back through the
// frame downloader. Green where the layer lands inside the area, transparent everywhere else.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/Tests/PipelinePixelReadback.h"
#include "PalvoSDK/Project/Project.h"

namespace palvo
{
namespace
{

constexpr int contentMapPixelWidth = 1920, contentMapPixelHeight = 1080;

/** A generator of an opaque green picture at the resolution it is given. */
class ContentMapPixelGreenGenerator : public TextureGenerator
{
public:
    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return resolution; }
    bool produceTexture (TextureGenerationResult& result) override  { result.texture = &green; return true; }

    glm::vec2 resolution { 1.0f, 1.0f };
    UniformTexture green { 0.0, 1.0, 0.0, 1.0 };
};

class ContentMapPixelGreenGeneratorClass : public zek::CppClassOf<ContentMapPixelGreenGenerator, ContentMapPixelGreenGeneratorClass>
{ public: ContentMapPixelGreenGeneratorClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };

/** A rectangle of the map's picture in pixels, left and top included, right and bottom not. */
struct ContentMapPixelRectangle
{
    int left, top, right, bottom;

    bool contains (int x, int y) const noexcept     { return x >= left && x < right && y >= top && y < bottom; }
};

class PalvoSDKContentMapPixelGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        std::unique_ptr<Project> made (make<Project> ("Project"));
        ASSERT_NE (made, nullptr);
        project = made.get();

        map = make<ContentMap> ("ContentMap");
        ASSERT_NE (map, nullptr);
        map->rasterizer.resolution.setSize (contentMapPixelWidth, contentMapPixelHeight);
        // The picture is sampled without anisotropic filtering: llvmpipe's filter blends each
        // texel with its neighbours even where the picture is read at its own size (a hardware
        // one does not), which would soften every edge by a fifth. The map's own quality, not the
        // pipeline's default one, says so.
        map->rasterizer.quality.automatic.setValue (false);
        map->rasterizer.quality.samplingParameters.anisotropy.setValue (1);
        project->pipeline.contentMaps.append (map, true);

        area = make<ContentArea> ("ContentArea");
        ASSERT_NE (area, nullptr);
        map->rootArea.areas.append (area, true);

        layer = make<TextureLayer> ("TextureLayer");
        ASSERT_NE (layer, nullptr);
        generator = make<ContentMapPixelGreenGenerator> ("ContentMapPixelGreenGenerator");
        ASSERT_NE (generator, nullptr);
        layer->generator.set (generator, true);
        project->masterScene.layers.append (layer, true);
        renderer2d = dynamic_cast<SingleTextureRenderer*> (layer->getRenderer());
        ASSERT_NE (renderer2d, nullptr);
        renderer2d->setTarget (area);

        // A map made through its class has a test pattern, whose monitor needs an engine: the
        // project works for one, held by a rendering service current on the thread (whose standard
        // resources the passes and the downloader's encoders draw with).
        makeRenderingServiceCurrent();
        engine = new Engine();
        service->engineSpace.setRootObject (engine, true);
        service->dataSpace.setRootObject (made.release(), true);
        project->attachToEngine (engine, false);

        pipelineRenderer = std::make_unique<PipelineRenderer> (gpu->context.get(), &project->masterScene);
    }

    void TearDown() override
    {
        pipelineRenderer.reset();

        if (service != nullptr)
        {
            service->dataSpace.clear();
            service->engineSpace.clear();
        }

        LayerGpuTest::TearDown();
    }

    /** Frame number, on air, as the engine runs it: the map's areas updated, the renderer's frame
        step, then the map's picture asked for as an output asks and read back. */
    pipelinetest::ReadbackPicture renderFrame (int number)
    {
        auto& frame = engine->renderingContext.frameInformation;
        frame.number.setValue (number);
        map->preUpdate (frame);
        pipelineRenderer->processFrame (number, true);
        auto* texture = pipelineRenderer->getRasterizerTexture (map->rasterizer, false, true);

        if (texture == nullptr)
        {
            ADD_FAILURE() << "the map gave no picture";
            return {};
        }

        return pipelinetest::downloadPicture (*gpu->context, *texture, map->rasterizer.quality.gammaValue.getValue(),
                                              contentMapPixelWidth, contentMapPixelHeight);
    }

    /** Opaque green inside green, transparent outside, within 1/255: the pixels of each region that
        are not, and the first of them. */
    static void expectGreenOnlyIn (const pipelinetest::ReadbackPicture& picture, const ContentMapPixelRectangle& green)
    {
        ASSERT_EQ (picture.width, contentMapPixelWidth);
        ASSERT_EQ (picture.height, contentMapPixelHeight);

        // Colour does not matter where nothing is drawn: alpha 0 is all that is asked there.
        const auto inside = pipelinetest::countMismatches (picture, [&] (int x, int y)
        {
            return green.contains (x, y) ? pipelinetest::ReadbackPixel { 0, 255, 0, 255 } : picture.at (x, y);
        });
        const auto outside = pipelinetest::countMismatches (picture, [&] (int x, int y)
        {
            auto pixel = picture.at (x, y);

            if (! green.contains (x, y))
                pixel[3] = 0;

            return pixel;
        });

        EXPECT_EQ (inside.count, 0) << "inside: " << inside.first;
        EXPECT_EQ (outside.count, 0) << "outside: " << outside.first;

        // The pixels on either side of each edge and the centre, told one by one when they fail.
        const auto midX = (green.left + green.right) / 2, midY = (green.top + green.bottom) / 2;
        const struct { const char* where; int x, y; bool isGreen; } samples[] =
        {
            { "centre",              midX,            midY,              true },
            { "inside the left",     green.left,      midY,              true },
            { "outside the left",    green.left - 1,  midY,              false },
            { "inside the right",    green.right - 1, midY,              true },
            { "outside the right",   green.right,     midY,              false },
            { "inside the top",      midX,            green.top,         true },
            { "outside the top",     midX,            green.top - 1,     false },
            { "inside the bottom",   midX,            green.bottom - 1,  true },
            { "outside the bottom",  midX,            green.bottom,      false },
        };

        for (const auto& sample : samples)
        {
            if (sample.x < 0 || sample.y < 0 || sample.x >= picture.width || sample.y >= picture.height)
                continue;

            const auto& pixel = picture.at (sample.x, sample.y);
            EXPECT_NEAR (pixel[3], sample.isGreen ? 255 : 0, 1) << sample.where << " (" << sample.x << ", " << sample.y << ")";

            if (sample.isGreen)
                EXPECT_NEAR (pixel[1], 255, 1) << sample.where << " (" << sample.x << ", " << sample.y << ")";
        }
    }

    const enginetest::ScopedTestClasses pixelClasses { "ContentMapPixelGpuTests",
        { zek::registerClass<ContentMapPixelGreenGeneratorClass> ("ContentMapPixelGreenGenerator") } };

    Project* project = nullptr;
    Engine* engine = nullptr;
    ContentMap* map = nullptr;
    ContentArea* area = nullptr;
    TextureLayer* layer = nullptr;
    ContentMapPixelGreenGenerator* generator = nullptr;
    SingleTextureRenderer* renderer2d = nullptr;
    std::unique_ptr<PipelineRenderer> pipelineRenderer;
};

TEST_F (PalvoSDKContentMapPixelGpuTest, AGreenLayerAimedAtASubAreaIsGreenInsideItAndTransparentOutside)
{
    // The area's placement puts its anchor at its position; the layer's is in the area's canvas.
    struct Case
    {
        const char* what;
        glm::vec2 areaAnchor;
        glm::vec2 layerScale;
        ContentMapPixelRectangle green;
    };

    const Case cases[] =
    {
        // Centred at (0.25, 0.25), half the map: its upper-left quarter, filled by the layer.
        { "an area centred at (0.25, 0.25) of half the size", { 0.5f, 0.5f }, { 1.0f, 1.0f }, { 0, 0, 960, 540 } },
        // Its corner at (0.25, 0.25): the middle of the map. The layer is three times the area
        // and covers the whole map: cut at the area's four edges.
        { "a layer larger than its area", { 0.0f, 0.0f }, { 3.0f, 3.0f }, { 480, 270, 1440, 810 } },
        // Half the area at its centre: placed in the area's coordinates, not the map's.
        { "a layer of half its area", { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 720, 405, 1200, 675 } },
    };

    int number = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setParametricPlacement (area->placement, c.areaAnchor, glm::vec2 (0.25f), glm::vec2 (0.5f), PlacementScaleKind::factors);
        setParametricPlacement (renderer2d->placement, glm::vec2 (0.5f), glm::vec2 (0.5f), c.layerScale, PlacementScaleKind::factors);
        generator->resolution = { 960.0f, 540.0f };

        const auto picture = renderFrame (++number);
        ASSERT_FALSE (picture.isEmpty()) << "nothing read back";
        EXPECT_EQ (area->getResolution(), glm::vec2 (960.0f, 540.0f));
        expectGreenOnlyIn (picture, c.green);
    }
}

TEST_F (PalvoSDKContentMapPixelGpuTest, MovingTheAreaMovesTheGreenInTheNextFramesPicture)
{
    setParametricPlacement (area->placement, glm::vec2 (0.5f), glm::vec2 (0.25f), glm::vec2 (0.5f), PlacementScaleKind::factors);
    generator->resolution = { 960.0f, 540.0f };
    expectGreenOnlyIn (renderFrame (1), { 0, 0, 960, 540 });
    expectGreenOnlyIn (renderFrame (2), { 0, 0, 960, 540 });

    // A quarter of the map to the right and down: centred at (0.5, 0.5).
    area->moveBy ({ 0.25f, 0.25f });
    expectGreenOnlyIn (renderFrame (3), { 480, 270, 1440, 810 });

    // Nothing in the map but the layer's target changes: the layer aims at the root area now.
    renderer2d->setTarget (&map->rootArea);
    setParametricPlacement (renderer2d->placement, glm::vec2 (0.5f), glm::vec2 (0.5f), glm::vec2 (1.0f), PlacementScaleKind::factors);
    generator->resolution = { (float) contentMapPixelWidth, (float) contentMapPixelHeight };
    expectGreenOnlyIn (renderFrame (4), { 0, 0, contentMapPixelWidth, contentMapPixelHeight });
}

} // namespace
} // namespace palvo
