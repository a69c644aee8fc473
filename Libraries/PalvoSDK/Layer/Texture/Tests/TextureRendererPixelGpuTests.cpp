// Texture renderers, pixel for pixel, on llvmpipe: a texture layer inside a 64 × 64 composition draws
// its generator's texture where its placement puts it, at its opacity and its group's, and repeats
// it beyond its edges when its wrap modes say so.

#include "PalvoSDK/Graphics/Texture/UVTexture.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/CompoLayerInterpreter.h"
#include "PalvoSDK/Layer/SingleTextureRenderer.h"
#include "PalvoSDK/Layer/Tests/LayerGpuTestSupport.h"
#include "PalvoSDK/Layer/Texture/GroupTextureRenderer.h"
#include "PalvoSDK/Layer/Texture/Parametric2dPlacement.h"
#include "PalvoSDK/Layer/Texture/TextureGenerationResult.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"

#include <cstdlib>

namespace palvo
{
namespace
{

constexpr int pixelCanvas = 64;

/** A generator of the texture it is given, on a 64 × 64 canvas. */
class PixelTestGenerator : public TextureGenerator
{
public:
    glm::vec2 getSize() const override                              { return {}; }
    glm::vec2 getResolution() const override                        { return { (float) pixelCanvas, (float) pixelCanvas }; }
    bool produceTexture (TextureGenerationResult& result) override  { result.texture = texture; return texture != nullptr; }

    Texture* texture = nullptr;
};

class PixelTestGeneratorClass : public zek::CppClassOf<PixelTestGenerator, PixelTestGeneratorClass>
{ public: PixelTestGeneratorClass() : CppClassOf ({ "TextureGenerator", false, {}, {} }) {} };

using Pixel = std::array<juce::uint8, 4>;

class PalvoSDKTextureRendererPixelGpuTest : public layertest::LayerGpuTest
{
protected:
    void SetUp() override
    {
        LayerGpuTest::SetUp();
        compo.reset (make<Compo> ("Compo"));
        compo->rasterizer.resolution.setSize (pixelCanvas, pixelCanvas);
        layer = make<TextureLayer> ("TextureLayer");
        generator = make<PixelTestGenerator> ("TextureRendererPixelGenerator");
        layer->generator.set (generator, true);
        compo->layers.append (layer, true);
        generator->texture = &red;
        makeTarget (pixelCanvas);
    }

    void TearDown() override
    {
        compo.reset();
        LayerGpuTest::TearDown();
    }

    SingleTextureRenderer& single()                                 { return dynamic_cast<SingleTextureRenderer&> (*layer->getRenderer()); }

    static Parametric2dPlacement& placementOf (SingleTextureRenderer& renderer)
    {
        return dynamic_cast<Parametric2dPlacement&> (*renderer.placement.get());
    }

    /** The content's corner at corner, scaled by scale. */
    static void place (SingleTextureRenderer& renderer, const glm::vec2& corner, const glm::vec2& scale)
    {
        auto& placement = placementOf (renderer);
        placement.anchor.setVec2 ({ 0.0f, 0.0f });
        placement.position.setVec2 (corner);
        placement.scale->setScaleFactor (scale);
    }

    /** The layer drawn in a composition pass over clear; its pixels. */
    std::vector<Pixel> drawLayer (const glm::vec4& clear)
    {
        if (! beginPass (clear))
            return {};

        CompoLayerInterpreter pass (nullptr, nullptr, true);
        layer->render (*target->getGraphicsRenderer(), pass);
        target->endRendering (1);
        return readPixels();
    }

    /** The renderer handed the generator's texture at opacityFactor in a composition pass over clear. */
    std::vector<Pixel> drawRenderer (double opacityFactor, const glm::vec4& clear)
    {
        TextureGenerationResult result;

        if (! generator->generate (result) || ! beginPass (clear))
            return {};

        CompoLayerInterpreter pass (nullptr, nullptr, true);
        layer->getRenderer()->render (*target->getGraphicsRenderer(), result, opacityFactor, pass);
        target->endRendering (1);
        return readPixels();
    }

    static const Pixel& at (const std::vector<Pixel>& pixels, int x, int row)
    {
        return pixels[(size_t) (row * pixelCanvas + x)];
    }

    static void expectPixel (const Pixel& actual, const Pixel& expected)
    {
        for (size_t i = 0; i < 4; ++i)
            EXPECT_LE (std::abs ((int) actual[i] - (int) expected[i]), 1)
                << "channel " << i << ": " << (int) actual[0] << " " << (int) actual[1] << " " << (int) actual[2] << " " << (int) actual[3];
    }

    template <class T>
    static T* make (const juce::String& className)                 { return layertest::makeLayerTestObject<T> (className); }

    const enginetest::ScopedTestClasses pixelClasses { "TextureRendererPixelGpuTests",
        { zek::registerClass<PixelTestGeneratorClass> ("TextureRendererPixelGenerator") } };

    std::unique_ptr<Compo> compo;
    TextureLayer* layer = nullptr;
    PixelTestGenerator* generator = nullptr;
    UniformTexture red { 1.0, 0.0, 0.0, 1.0 };
    const glm::vec4 black { 0.0f, 0.0f, 0.0f, 1.0f };
};

//==============================================================================
TEST_F (PalvoSDKTextureRendererPixelGpuTest, ThePlacementPutsTheContentOnlyWhereItLands)
{
    // The whole texture over the whole canvas by default.
    auto pixels = drawLayer (black);
    ASSERT_EQ (pixels.size(), (size_t) (pixelCanvas * pixelCanvas));
    expectPixel (at (pixels, 0, 0), { 255, 0, 0, 255 });
    expectPixel (at (pixels, 63, 63), { 255, 0, 0, 255 });

    // Corner at the canvas origin, half the size: the quarter at the origin alone. The canvas's y runs
    // down the picture, whose rows are stored from the bottom up: the origin's quarter is in the
    // upper rows as stored.
    place (single(), { 0.0f, 0.0f }, { 0.5f, 0.5f });
    pixels = drawLayer (black);
    int coloured = 0;

    for (int row = 0; row < pixelCanvas; ++row)
        for (int x = 0; x < pixelCanvas; ++x)
            if (at (pixels, x, row)[0] > 127)
            {
                ++coloured;
                EXPECT_TRUE (x < 32 && row >= 32) << x << ", " << row;
            }

    EXPECT_EQ (coloured, 32 * 32);
}

TEST_F (PalvoSDKTextureRendererPixelGpuTest, OpacityAndFactorsFadeTheTextureClampedAtFull)
{
    // Opaque red at half opacity, blended normally over opaque black.
    single().opacity.setValue (0.5);
    expectPixel (at (drawLayer (black), 32, 32), { 128, 0, 0, 255 });

    // A factor from above multiplies it: 0.5 × 0.5.
    expectPixel (at (drawRenderer (0.5, black), 32, 32), { 64, 0, 0, 255 });

    // Full opacity twice over is full opacity in 2D: half-red multiplying white gives half-red, where
    // an opacity of 2 would take the white twice as far, to black.
    UniformTexture halfRed (0.5, 0.0, 0.0, 1.0);
    generator->texture = &halfRed;
    single().opacity.setValue (1.0);
    single().blendingMode.setValue (BlendingMode::multiply);
    expectPixel (at (drawRenderer (2.0, { 1.0f, 1.0f, 1.0f, 1.0f }), 32, 32), { 128, 0, 0, 255 });
}

TEST_F (PalvoSDKTextureRendererPixelGpuTest, AGroupDrawsEachChildAtItsOwnOpacityTimesTheFactor)
{
    auto* group = make<GroupTextureRenderer> ("GroupTextureRenderer");
    layer->setRenderer (group);
    group->opacity.setValue (0.5);

    // Two children side by side, each drawing the texture at full opacity on its half.
    for (const auto corner : { glm::vec2 (0.0f, 0.0f), glm::vec2 (0.5f, 0.0f) })
    {
        auto* child = make<SingleTextureRenderer> ("SingleTextureRenderer");
        group->renderers.append (child, true);
        place (*child, corner, { 0.5f, 1.0f });
    }

    auto pixels = drawLayer (black);
    expectPixel (at (pixels, 16, 32), { 128, 0, 0, 255 });
    expectPixel (at (pixels, 48, 32), { 128, 0, 0, 255 });

    pixels = drawRenderer (0.5, black);
    expectPixel (at (pixels, 16, 32), { 64, 0, 0, 255 });
    expectPixel (at (pixels, 48, 32), { 64, 0, 0, 255 });
}

TEST_F (PalvoSDKTextureRendererPixelGpuTest, RepeatingSidesTileThePlacedTextureAndLeaveAWholeFrameAlone)
{
    UVTexture ramp;
    generator->texture = &ramp;
    single().wrapModes.setAll (FrameWrapMode::repeat);

    // Without a placement that moves anything, the ramp is drawn over the whole frame as it is.
    const auto whole = drawLayer (black);
    ASSERT_FALSE (whole.empty());
    EXPECT_LT (at (whole, 8, 16)[0], at (whole, 40, 16)[0]) << "one ramp across the frame";
    single().wrapModes.setAll (FrameWrapMode::transparent);
    const auto plain = drawLayer (black);
    expectPixel (at (whole, 8, 16), at (plain, 8, 16));
    expectPixel (at (whole, 40, 16), at (plain, 40, 16));

    // Half the size at the origin, repeated: the ramp starts again at column 32.
    single().wrapModes.setAll (FrameWrapMode::repeat);
    place (single(), { 0.0f, 0.0f }, { 0.5f, 0.5f });
    const auto tiled = drawLayer (black);
    expectPixel (at (tiled, 8, 16), at (tiled, 40, 16));
    expectPixel (at (tiled, 8, 16), at (tiled, 8, 48));
    EXPECT_GT (at (tiled, 40, 16)[3], 0) << "beyond the placed texture, the repeat shows";
}

} // namespace
} // namespace palvo
