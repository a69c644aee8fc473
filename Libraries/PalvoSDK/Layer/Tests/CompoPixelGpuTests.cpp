// Compositions drawn on llvmpipe and read back: the background alone, a 2D layer where it is placed,
// a textured plane where the default camera's perspective puts it, the alpha the output keeps, one
// render per frame and none for an unchanged frame, a degenerate camera, a resolution no frame
// buffer holds, and a composition's frames read back into memory one call late or at once.

#include "Graphics/Type/ColorRenderTargetParameters.h"
#include "Graphics/Type/PixelFormat.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Geometry/FieldOfViewPerspectiveFrustum.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Tests/CompoGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/Single3dTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Type/FrameDownloader.h"
#include "Zek/Network/Service.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace palvo
{
namespace
{

using Pixel = std::array<juce::uint8, 4>;

/** A generator of the texture it is given, at the resolution it is given. */
class CompoPixelGenerator : public TextureGenerator
{
public:
    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return resolution; }
    bool produceTexture (TextureGenerationResult& result) override  { result.texture = texture; return texture != nullptr; }

    Texture* texture = nullptr;
    glm::vec2 resolution { 64.0f, 64.0f };
};

class CompoPixelGeneratorClass : public zek::CppClassOf<CompoPixelGenerator, CompoPixelGeneratorClass>
{ public: CompoPixelGeneratorClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };

/** A compo of width × height at the root of the data space of a rendering service current on the
    thread, attached to the service's engine, whose frames the test steps; drawing on context with
    resources, which the service lends to whatever else draws meanwhile. */
class EngineCompo
{
public:
    EngineCompo (graphics::GraphicsContext* context, GraphicsStandardResources* resources, int width, int height)
    {
        service.standardResources.set (resources, false);
        service.engineSpace.setRootObject (engine, true);
        service.dataSpace.setRootObject (compo, true);
        compo->attachToEngine (engine, false);
        compo->rasterizer.resolution.setSize (width, height);
        compo->getFrameBufferRenderer().initialize (context, compo, "CompoPixel", false);
        compo->getFrameBufferRenderer().getGraphicsRenderer()->setStandardResources (resources);
    }

    ~EngineCompo()
    {
        compo->getFrameBufferRenderer().releaseFrameBuffer();
        service.dataSpace.clear();
        service.engineSpace.clear();
        service.standardResources.release();
    }

    /** The engine's next frame. */
    void nextFrame()
    {
        auto& frame = engine->renderingContext.frameInformation;
        frame.number.setValue (frame.number.getValue() + 1);
    }

    RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    Engine* engine = new Engine();
    Compo* compo = layertest::makeLayerTestObject<Compo> ("Compo");
};

class PalvoSDKCompoPixelGpuTest : public layertest::CompoGpuTest
{
protected:
    /** A texture layer of compo whose generator gives texture at resolution, drawn by renderer (or
        the layer's own single renderer when null). */
    TextureLayer& addLayer (Compo& compo, Texture& texture, glm::vec2 resolution, TextureRenderer* renderer = nullptr)
    {
        auto* layer = make<TextureLayer> ("TextureLayer");
        auto* generator = make<CompoPixelGenerator> ("CompoPixelGenerator");
        generator->texture = &texture;
        generator->resolution = resolution;
        layer->generator.set (generator, true);

        if (renderer != nullptr)
            layer->setRenderer (renderer);

        compo.layers.append (layer, true);
        return *layer;
    }

    static bool firstTargetHasAlpha (Compo& compo)
    {
        auto& targets = compo.getFrameBufferRenderer().getFrameBufferParameters().renderTargets;
        auto* colour = targets.getNumElements() > 0 ? dynamic_cast<graphics::ColorRenderTargetParameters*> (targets.getElement (0)) : nullptr;
        return colour != nullptr && colour->toPixelFormat()->hasAlpha();
    }

    template <class T>
    static T* make (const juce::String& className)                 { return layertest::makeLayerTestObject<T> (className); }

    const enginetest::ScopedTestClasses pixelClasses { "CompoPixelGpuTests",
        { zek::registerClass<CompoPixelGeneratorClass> ("CompoPixelGenerator") } };

    UniformTexture red { 1.0, 0.0, 0.0, 1.0 };
    const Pixel blue { 0, 0, 255, 255 };
    const Pixel redPixel { 255, 0, 0, 255 };
};

//==============================================================================
TEST_F (PalvoSDKCompoPixelGpuTest, AnEmptyCompoIsItsBackgroundAndA2dLayerLandsWherePlaced)
{
    auto& compo = makeCompo (64, 64, { 0.0f, 0.0f, 1.0f, 1.0f });
    auto pixels = render (compo);
    ASSERT_EQ (pixels.size(), (size_t) (64 * 64));

    for (const auto& pixel : pixels)
        ASSERT_TRUE (near (pixel, blue)) << (int) pixel[0] << " " << (int) pixel[1] << " " << (int) pixel[2] << " " << (int) pixel[3];

    // A red layer at half scale from the canvas origin: that quarter red (the canvas's y runs down
    // the picture, whose rows are stored from the bottom), the rest the background. (Another compo:
    // without an engine every generate is of the same frame, which renders once.)
    auto& layered = makeCompo (64, 64, { 0.0f, 0.0f, 1.0f, 1.0f });
    auto& layer = addLayer (layered, red, { 64.0f, 64.0f });
    auto& placement = dynamic_cast<Parametric2dPlacement&> (*dynamic_cast<SingleTextureRenderer&> (*layer.getRenderer()).placement.get());
    placement.anchor.setVec2 ({ 0.0f, 0.0f });
    placement.position.setVec2 ({ 0.0f, 0.0f });
    placement.scale->setScaleFactor ({ 0.5f, 0.5f });
    pixels = render (layered);
    ASSERT_EQ (pixels.size(), (size_t) (64 * 64));

    for (int row = 0; row < 64; ++row)
        for (int x = 0; x < 64; ++x)
            ASSERT_TRUE (near (pixels[(size_t) (row * 64 + x)], x < 32 && row >= 32 ? redPixel : blue)) << x << ", " << row << ": " << (int) pixels[(size_t) (row * 64 + x)][0] << " " << (int) pixels[(size_t) (row * 64 + x)][2];
}

TEST_F (PalvoSDKCompoPixelGpuTest, ThePlaneInFrontOfTheDefaultCameraCoversWhatItsPerspectivePredicts)
{
    constexpr int width = 160, height = 90;
    auto& compo = makeCompo (width, height, { 0.0f, 0.0f, 1.0f, 1.0f });
    auto* renderer = make<Single3dTextureRenderer> ("Single3dTextureRenderer");
    ASSERT_NE (renderer, nullptr);

    // 192 × 108 texture pixels of 10 mm: a 1.92 m × 1.08 m plane standing at the origin.
    addLayer (compo, red, { 192.0f, 108.0f }, renderer);
    FrameInformation frame;
    compo.postUpdateContent (frame);
    const auto pixels = render (compo);
    ASSERT_EQ (pixels.size(), (size_t) (width * height));

    // glm's perspective of the default frustum, and the look-at from the default camera's eye.
    const auto world = compo.defaultCamera.getWorldMatrix();
    EXPECT_NEAR (glm::length (glm::vec3 (world * glm::vec4 (0.0f, 0.0f, 0.0f, 1.0f))), 3.5f, 1.0e-4f);
    const auto corners = projectThroughDefaultCamera (compo, { { -0.96f, -0.54f, 0.0f }, { 0.96f, -0.54f, 0.0f },
                                                               { 0.96f, 0.54f, 0.0f }, { -0.96f, 0.54f, 0.0f } }, width, height);
    const auto covered = expectQuadCovers (pixels, width, height, corners, redPixel, blue);

    // About a quarter of the width and of the height, seen a little from the side.
    EXPECT_GT (covered, 600);
}

TEST_F (PalvoSDKCompoPixelGpuTest, TheOutputKeepsAlphaOnlyWhenTheBackgroundIsNotOpaque)
{
    auto& opaque = makeCompo (8, 8, { 0.0f, 0.0f, 1.0f, 1.0f });
    auto pixels = render (opaque);
    ASSERT_FALSE (pixels.empty());
    EXPECT_FALSE (firstTargetHasAlpha (opaque));
    EXPECT_TRUE (near (pixels.front(), blue));

    auto& translucent = makeCompo (8, 8, { 0.0f, 0.0f, 1.0f, 0.5f });
    pixels = render (translucent);
    ASSERT_FALSE (pixels.empty());
    EXPECT_TRUE (firstTargetHasAlpha (translucent));
    EXPECT_TRUE (near (pixels.front(), { 0, 0, 128, 128 })) << (int) pixels.front()[2] << " " << (int) pixels.front()[3];
}

TEST_F (PalvoSDKCompoPixelGpuTest, ACompoRendersOnceAFrameAndNotAtAllWhenNothingChanged)
{
    EngineCompo running (gpu->context.get(), resources.get(), 8, 8);
    auto* compo = running.compo;
    auto* layer = make<layertest::TestLayer> ("LayerTestLayer");
    layer->twoDimensional = true;
    compo->layers.append (layer, true);
    auto nextFrame = [&running] { running.nextFrame(); };

    TextureGenerationResult first, second;
    nextFrame();
    ASSERT_TRUE (compo->generate (first));
    ASSERT_TRUE (compo->generate (second));
    EXPECT_EQ (layer->draws, 1);
    EXPECT_NE (first.texture, nullptr);
    EXPECT_EQ (first.texture, second.texture);

    // The next frame, nothing changed: no draw, and the compo says it rendered nothing.
    nextFrame();
    compo->frameProfileRendered.setValue (true);
    TextureGenerationResult unchanged;
    ASSERT_TRUE (compo->generate (unchanged));
    EXPECT_EQ (layer->draws, 1);
    EXPECT_FALSE (compo->frameProfileRendered.getValue());
    EXPECT_EQ (unchanged.texture, first.texture);

    // A change of the background renders the next frame again.
    compo->background.red.setValue (0.5);
    nextFrame();
    TextureGenerationResult changed;
    ASSERT_TRUE (compo->generate (changed));
    EXPECT_EQ (layer->draws, 2);
}

TEST_F (PalvoSDKCompoPixelGpuTest, ACompositionsFramesAreReadBackOneCallLateOrAtOnce)
{
    // The encoders draw with the standard resources of the rendering service running the thread.
    EngineCompo running (gpu->context.get(), resources.get(), 8, 4);
    auto* compo = running.compo;

    FrameDownloader downloader;
    downloader.setSources (compo, gpu->context.get());
    const graphics::PixelFormat rgba (graphics::PixelColorSpace::rgba, 0, graphics::PixelSubSampling::none, zek::BufferComponentType::uint8);
    ASSERT_TRUE (downloader.configure (rgba, 8, 4, 1.0, FrameDownloader::Mipmaps::no));

    // Each frame the compo shows its background in another colour; what comes back is the first
    // pixel of the one buffer read, or nothing.
    auto downloadFrame = [&] (const glm::vec4& colour, FrameDownloader::Delivery delivery) -> std::optional<Pixel>
    {
        compo->background.red.setValue (colour.r);
        compo->background.green.setValue (colour.g);
        compo->background.blue.setValue (colour.b);
        compo->background.alpha.setValue (colour.a);
        running.nextFrame();
        TextureGenerationResult result;

        if (! compo->generate (result) || result.texture == nullptr)
        {
            ADD_FAILURE() << "the compo gave no picture";
            return std::nullopt;
        }

        const auto buffers = downloader.encodeAndDownload (result.texture, compo->rasterizer.quality.gammaValue.getValue(), delivery);

        if (buffers.empty())
            return std::nullopt;

        Pixel first {};

        if (buffers.size() == 1 && buffers.front() != nullptr)
            if (const auto* bytes = buffers.front()->lockForReading())
            {
                std::copy (bytes, bytes + 4, first.begin());
                buffers.front()->unlockReading (bytes);
            }

        return first;
    };

    using Delivery = FrameDownloader::Delivery;
    EXPECT_FALSE (downloadFrame ({ 1.0f, 0.0f, 0.0f, 1.0f }, Delivery::asynchronous).has_value()) << "nothing read before";

    const auto second = downloadFrame ({ 0.0f, 1.0f, 0.0f, 1.0f }, Delivery::asynchronous);
    ASSERT_TRUE (second.has_value());
    EXPECT_TRUE (near (*second, redPixel)) << "the first frame's pixels: " << (int) (*second)[0] << " " << (int) (*second)[1];

    const auto third = downloadFrame ({ 0.0f, 0.0f, 1.0f, 1.0f }, Delivery::synchronous);
    ASSERT_TRUE (third.has_value());
    EXPECT_TRUE (near (*third, blue)) << "this frame's pixels: " << (int) (*third)[0] << " " << (int) (*third)[2];

    // Asynchronous again: the frame read by the synchronous call, not the one before it.
    const auto fourth = downloadFrame ({ 0.0f, 1.0f, 0.0f, 1.0f }, Delivery::asynchronous);
    ASSERT_TRUE (fourth.has_value());
    EXPECT_TRUE (near (*fourth, blue));
    const auto fifth = downloadFrame ({ 1.0f, 0.0f, 0.0f, 1.0f }, Delivery::synchronous);
    ASSERT_TRUE (fifth.has_value());
    EXPECT_TRUE (near (*fifth, redPixel));

    downloader.release();
}

TEST_F (PalvoSDKCompoPixelGpuTest, ACameraOfNoFiniteProjectionShowsTheBackgroundOnlyAndARatioOfZeroProjectsAsOne)
{
    // A custom ratio of 0 projects as 1:1, so the layers are drawn; a vertical angle of 0 (as a
    // document may hold it: an edit keeps it at 1° at least) makes a projection that is not finite.
    for (const bool zeroRatio : { true, false })
    {
        SCOPED_TRACE (zeroRatio ? "ratio 0" : "angle 0");
        auto& compo = makeCompo (16, 16, { 0.0f, 0.0f, 1.0f, 1.0f });
        addLayer (compo, red, { 192.0f, 108.0f }, make<Single3dTextureRenderer> ("Single3dTextureRenderer"));
        auto* counted = make<layertest::TestLayer> ("LayerTestLayer");
        compo.layers.append (counted, true);
        auto& frustum = dynamic_cast<FieldOfViewPerspectiveFrustum&> (*compo.defaultCamera.frustum.get());

        if (zeroRatio)
        {
            frustum.customAspectRatio.enabled.setValue (true);
            frustum.customAspectRatio.getTypedValue()->p.setValue (0);
        }
        else
        {
            frustum.vertical.setValue (0.0, zek::Notify::no);
        }

        const auto pixels = render (compo);
        ASSERT_EQ (pixels.size(), (size_t) (16 * 16));

        if (zeroRatio)
        {
            EXPECT_TRUE (Frustum::isUsableProjection (compo.defaultCamera.getProjectionMatrix()));
            EXPECT_GT (counted->draws, 0);
            continue;
        }

        for (const auto& pixel : pixels)
            ASSERT_TRUE (near (pixel, blue)) << (int) pixel[0] << " " << (int) pixel[1] << " " << (int) pixel[2] << " " << (int) pixel[3];

        // Nothing is drawn through such a projection: the layers are not walked.
        EXPECT_EQ (counted->draws, 0);
    }
}

TEST_F (PalvoSDKCompoPixelGpuTest, ACompoNoFrameBufferHoldsDrawsNothingAndLeavesTheOthersAlone)
{
    auto& huge = makeCompo (70000, 70000, { 0.0f, 0.0f, 1.0f, 1.0f });
    auto& small = makeCompo (8, 8, { 0.0f, 0.0f, 1.0f, 1.0f });

    bool produced = true;
    EXPECT_TRUE (render (huge, &produced).empty());
    EXPECT_FALSE (produced);
    EXPECT_EQ (huge.getFrameBufferRenderer().getFrameBuffer(), nullptr);
    zek::SuccessStatus status;
    EXPECT_FALSE (huge.checkStatus (status));
    EXPECT_EQ (status.getState(), zek::SuccessState::error);

    const auto pixels = render (small, &produced);
    EXPECT_TRUE (produced);
    ASSERT_FALSE (pixels.empty());
    EXPECT_TRUE (near (pixels.front(), blue));
}

} // namespace
} // namespace palvo
