// Video rasterizers: a composition's defaults and its older States, the change count that only the
// resolution moves, the empty resolution and the quality warning, the canvas in pixels they give and
// the quality a composition inside another one renders with, the composition's layers drawn for the
// pipeline, and the picture of a processor composition on its way to its monitor.

#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Compo.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Network/SuccessStatus.h"

#include <functional>

namespace palvo
{
namespace
{

/** A modifier that leaves its texture alone and counts how often it was applied. */
class RasterizerTestModifier : public TextureModifier
{
public:
    // Returns true without touching the texture, so the counter is the only trace that the
    // modifier was reached.
    bool modifyTexture (TextureGenerationResult&) override     { ++applied; return true; }
    int applied = 0;
};

class RasterizerTestModifierClass : public zek::CppClassOf<RasterizerTestModifier, RasterizerTestModifierClass>
{ public: RasterizerTestModifierClass() : CppClassOf ({ "TextureModifier", false, {}, {} }) {} };

class PalvoSDKVideoRasterizerTest : public layertest::LayerTest
{
protected:
    // The name registered here is the one used both by make and by the State text that mentions
    // this modifier.
    const enginetest::ScopedTestClasses rasterizerClasses { "VideoRasterizerTests",
        { zek::registerClass<RasterizerTestModifierClass> ("RasterizerTestModifier") } };

    /** A compo rasterizer read from text; what the reading reported goes to reported. */
    static std::unique_ptr<CompoVideoRasterizer> load (const juce::String& text, juce::String& reported)
    {
        // Reading and importing share this context, so messages from either end up in reported,
        // and a test can require that there were none.
        zek::ToStringExecutionContext context (reported);
        auto state = zek::State::readFromText (context, text, "VideoRasterizerTests");
        // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in
        // a function that returns one.
        EXPECT_NE (state, nullptr) << reported;
        std::unique_ptr<CompoVideoRasterizer> rasterizer (make<CompoVideoRasterizer> ("CompoVideoRasterizer"));
        // The import goes onto a rasterizer that already has its defaults, so a value absent from
        // the text shows what the defaults and the State's version make of it.
        zek::ObjectImporter importer (context, state, false);
        EXPECT_TRUE (importer.importObject (*rasterizer)) << reported;
        return rasterizer;
    }
};

TEST_F (PalvoSDKVideoRasterizerTest, ACompoRasterizerRendersHalfFloatsLinearlyUnlessItsStateIsOlder)
{
    std::unique_ptr<CompoVideoRasterizer> made (make<CompoVideoRasterizer> ("CompoVideoRasterizer"));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->quality.pixelType.getValue(), graphics::PixelType::hdr16Bits);
    EXPECT_DOUBLE_EQ (made->quality.gammaValue.getValue(), 1.0);
    EXPECT_TRUE (made->alphaLayer.getValue());
    EXPECT_TRUE (made->isCompoRasterizer());
    // The current version is 1, which makes the #1 texts below current States and the #0 texts
    // older ones.
    EXPECT_EQ (made->getClass()->getVersion(), 1);
    EXPECT_EQ (zek::findClass ("VideoRasterizer")->createObject(), nullptr) << "abstract";

    // The same text gives 8 clamped bits at 2.2 under #0 and 16-bit floats at 1.0 under #1. The
    // third row shows that values written in an older State win over its old defaults: 32 bits and
    // 1.8 are kept.
    struct Case { const char* text; juce::int64 pixelType; double gamma; };
    const Case cases[] = {
        { "#0 {alphaLayer = true}", graphics::PixelType::clamped8Bits, 2.2 },
        { "#1 {alphaLayer = true}", graphics::PixelType::hdr16Bits, 1.0 },
        { "#0 {quality = {pixelType = \"hdr32Bits\", gammaValue = 1.8}}", graphics::PixelType::hdr32Bits, 1.8 },
    };

    for (const auto& c : cases)
    {
        juce::String reported;
        auto loaded = load (c.text, reported);
        EXPECT_EQ (loaded->quality.pixelType.getValue(), c.pixelType) << c.text;
        EXPECT_DOUBLE_EQ (loaded->quality.gammaValue.getValue(), c.gamma) << c.text;
    }

    // Tools that older rasterizers kept are passed over without a word.
    juce::String reported;
    // alphaLayer comes after the tools and differs from its default of true, so reading false
    // proves that the import went on past them.
    auto withTools = load ("#1 {tools = {=> 'RasterizerTestModifier void}, alphaLayer = false}", reported);
    EXPECT_TRUE (reported.isEmpty()) << reported;
    EXPECT_FALSE (withTools->alphaLayer.getValue());
}

TEST_F (PalvoSDKVideoRasterizerTest, OnlyTheResolutionMovesTheChangeCountAndAnEmptyOneIsAnError)
{
    std::unique_ptr<CompoVideoRasterizer> rasterizer (make<CompoVideoRasterizer> ("CompoVideoRasterizer"));
    // Chosen to differ from the size in the first row, so that row is a real change.
    rasterizer->resolution.setSize (1920, 1080);

    // Each change runs only when its row is reached, so the count can be taken just before it. The
    // changes add up on one rasterizer. Alpha, gamma and pixel type are moved away from their
    // defaults, so an unmoved count does not come from setting an equal value.
    struct Case { const char* what; std::function<void()> change; bool moves; };
    const Case cases[] = {
        { "resolution", [&] { rasterizer->resolution.setSize (1280, 720); }, true },
        { "alphaLayer", [&] { rasterizer->alphaLayer.setValue (false); }, false },
        { "quality gamma", [&] { rasterizer->quality.gammaValue.setValue (2.2); }, false },
        { "quality pixel type", [&] { rasterizer->quality.pixelType.setValue (graphics::PixelType::hdr32Bits); }, false },
        { "metadata camera", [&] { rasterizer->metadata.cameraId.setValue (3); }, false },
    };

    for (const auto& c : cases)
    {
        const auto before = rasterizer->computeChangeCount();
        c.change();
        EXPECT_EQ (rasterizer->computeChangeCount() != before, c.moves) << c.what;
    }

    zek::SuccessStatus status;
    EXPECT_TRUE (rasterizer->checkStatus (status)) << status.getMessage();

    // One side of zero is enough to count as empty.
    rasterizer->resolution.setSize (0, 1080);
    EXPECT_FALSE (rasterizer->checkStatus (status));
    EXPECT_TRUE (status.isError());
    EXPECT_EQ (status.getMessage(), "Empty resolution");

    // A gamma other than sRGB's on 8 clamped bits is worth a warning only.
    rasterizer->resolution.setSize (64, 64);
    // Both values are set again because the rows above left 32 bits and 2.2 behind; the size is
    // made valid first so that the empty resolution cannot answer instead.
    rasterizer->quality.pixelType.setValue (graphics::PixelType::clamped8Bits);
    rasterizer->quality.gammaValue.setValue (1.0);
    zek::SuccessStatus quality;
    // checkStatus returns false for a warning as well as for an error, so the status has to be
    // asked which of the two it was.
    EXPECT_FALSE (rasterizer->checkStatus (quality));
    EXPECT_TRUE (quality.isWarning());
    EXPECT_TRUE (quality.getMessage().startsWith ("Using a gamma different of sRGB requires a better pixel resolution than ")) << quality.getMessage();
}

TEST_F (PalvoSDKVideoRasterizerTest, ARasterizerIsACanvasInPixelsOfNoPhysicalSize)
{
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    std::unique_ptr<ContentMap> map (make<ContentMap> ("ContentMap"));

    // The base type is spelled out so that the addresses of both rasterizers convert to one
    // element type.
    for (auto* rasterizer : std::initializer_list<VideoRasterizer*> { &compo->rasterizer, &map->rasterizer })
    {
        SCOPED_TRACE (rasterizer->getClassName());
        rasterizer->resolution.setSize (1920, 1080);
        EXPECT_EQ (rasterizer->getSize(), glm::vec2 (0.0f));
        EXPECT_EQ (rasterizer->getMostPreciseUnit(), canvasUnits::pixels);
        EXPECT_FALSE (rasterizer->supportsUnit (canvasUnits::meters));
        EXPECT_DOUBLE_EQ (rasterizer->getAspectRatio(), 1920.0 / 1080.0);
        // The metric size is derived from the pixels although getSize is zero: 1920 pixels at
        // 0.001 m give 1.92 m, and 1080 give 1.08 m.
        EXPECT_NEAR (rasterizer->getMetricSize().x, 1.92f, 1.0e-5f) << "a millimetre a pixel";
        EXPECT_NEAR (rasterizer->getMetricSize().y, 1.08f, 1.0e-5f);
    }

    // The composition is the canvas its rasterizer is.
    EXPECT_EQ (compo->getSize(), glm::vec2 (0.0f));
    EXPECT_FALSE (compo->hasSize());
    EXPECT_EQ (compo->getMostPreciseUnit(), canvasUnits::pixels);
    EXPECT_DOUBLE_EQ (compo->getAspectRatio(), 1920.0 / 1080.0);
    EXPECT_EQ (map->rasterizer.getRenderingParameters(), nullptr) << "a content map's rasterizer names none";
}

TEST_F (PalvoSDKVideoRasterizerTest, ACompoInsideACompoRendersWithTheOuterRasterizersQuality)
{
    std::unique_ptr<Compo> outer (make<Compo> ("Compo"));
    auto* layer = make<TextureLayer> ("TextureLayer");
    outer->layers.append (layer, true);
    auto* inner = make<Compo> ("Compo");
    // The inner compo is the generator of a layer of the outer one, so the outer rasterizer is
    // found by going up from compo to layer to compo.
    layer->generator.set (inner, true);

    // Addresses are compared: the call returns the outer quality object itself and copies nothing.
    // Taking over its values is left to preUpdate.
    EXPECT_EQ (inner->rasterizer.getRenderingParameters(), &outer->rasterizer.quality);
    EXPECT_EQ (outer->rasterizer.getRenderingParameters(), nullptr) << "no composition or pipeline above";

    // An automatic quality takes the outer one's values at each update; a quality of its own stays.
    auto& quality = inner->rasterizer.quality;
    outer->rasterizer.quality.pixelType.setValue (graphics::PixelType::hdr32Bits);
    outer->rasterizer.quality.gammaValue.setValue (1.8);
    outer->rasterizer.quality.multiSampling.setValue (4);
    FrameInformation frame;
    inner->rasterizer.preUpdate (frame);
    EXPECT_EQ (quality.pixelType.getValue(), graphics::PixelType::hdr32Bits);
    EXPECT_DOUBLE_EQ (quality.gammaValue.getValue(), 1.8);
    EXPECT_EQ (quality.multiSampling.getValue(), 4);

    // The inner gamma is 1.8 from the update before. The outer one moves to 2.2, and a further
    // update must leave 1.8 in place.
    quality.automatic.setValue (false);
    outer->rasterizer.quality.gammaValue.setValue (2.2);
    inner->rasterizer.preUpdate (frame);
    EXPECT_DOUBLE_EQ (quality.gammaValue.getValue(), 1.8);
}

// The same lookup with a pipeline above: the kind of composition chooses which of the pipeline's
// two default qualities applies.
TEST_F (PalvoSDKVideoRasterizerTest, InAPipelineAProcessorCompoRendersWithTheProcessorQualityAndAnyOtherWithTheContents)
{
    Pipeline pipeline;
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    std::unique_ptr<ProcessorCompo> processor (make<ProcessorCompo> ("ProcessorCompo"));
    // Only the parent link is set; the compositions stay owned by their pointers. The links are
    // undone at the end, before pipeline and compositions are destroyed.
    compo->setParent (&pipeline);
    processor->setParent (&pipeline);

    EXPECT_EQ (compo->rasterizer.getRenderingParameters(), &pipeline.parameters.defaultContentQuality);
    EXPECT_EQ (processor->rasterizer.getRenderingParameters(), &pipeline.parameters.defaultProcessorQuality);

    // A composition inside another still takes the outer rasterizer's quality.
    auto* layer = make<TextureLayer> ("TextureLayer");
    compo->layers.append (layer, true);
    auto* inner = make<Compo> ("Compo");
    layer->generator.set (inner, true);
    // The pipeline is above the inner compo too, through the outer one, so this shows that the
    // nearest enclosing composition comes first.
    EXPECT_EQ (inner->rasterizer.getRenderingParameters(), &compo->rasterizer.quality);

    compo->setParent (nullptr);
    processor->setParent (nullptr);
}

TEST_F (PalvoSDKVideoRasterizerTest, ACompoRasterizerDrawsItsCompoThroughItsCameraOnlyForAPipeline)
{
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    auto* layer = make<layertest::TestLayer> ("LayerTestLayer");
    layer->twoDimensional = true;
    compo->layers.append (layer, true);
    layer->depth = true;
    EXPECT_TRUE (compo->rasterizer.usesDepthBuffer()) << "its compo's layers use depth";

    layertest::SpyGraphicsRenderer renderer;
    // Without a pipeline the call returns false before any layer is drawn, which the unchanged
    // count confirms.
    EXPECT_FALSE (compo->rasterizer.renderContent (nullptr, renderer)) << "no pipeline";
    EXPECT_EQ (layer->draws, 0);

    PipelineRenderer pipeline (nullptr, nullptr);
    EXPECT_TRUE (compo->rasterizer.renderContent (&pipeline, renderer));
    EXPECT_EQ (layer->draws, 1);
    // The layer saw this very rasterizer during the draw, so the pass was made for the compo's own
    // rasterizer.
    EXPECT_EQ (layer->rasterizerSeen, &compo->rasterizer);
    EXPECT_EQ (renderer.cameraEntries, 1) << "through the compo's camera";

    // Belongs to no compo, so it has no layers to draw or ask: both answers are false even with a
    // pipeline given.
    CompoVideoRasterizer orphan;
    EXPECT_FALSE (orphan.renderContent (&pipeline, renderer));
    EXPECT_FALSE (orphan.usesDepthBuffer());
}

// One processor is used throughout, and the steps build on each other: modifiers that do not act,
// then one that does, then another signal mode. Modifiers appended early stay in place for the
// later calls.
TEST_F (PalvoSDKVideoRasterizerTest, AProcessorCompoHandsItsPictureAtItsOpacityToItsMonitor)
{
    std::unique_ptr<ProcessorCompo> processor (make<ProcessorCompo> ("ProcessorCompo"));
    ASSERT_NE (processor, nullptr);
    auto& rasterizer = processor->rasterizer;
    processor->signalMonitor.testPattern.set (nullptr, true);   // its test pattern would need an engine
    UniformTexture rendered (1.0, 0.0, 0.0, 1.0);

    // Modifiers that do not act leave the pipeline's picture as it is.
    auto* inactive = make<RasterizerTestModifier> ("RasterizerTestModifier");
    // The two ways a modifier can be idle are covered: switched off by its activation, or active
    // with an intensity of zero.
    inactive->activation.setValue (zek::ActivationState::inactive);
    auto* silent = make<RasterizerTestModifier> ("RasterizerTestModifier");
    silent->intensity.setValue (0.0);
    processor->modifiers.append (inactive, true);
    processor->modifiers.append (silent, true);

    // The opacity shown is held between 0 and 1: 1.5 gives 1.0, -0.5 gives 0.0, and 0.25 passes
    // unchanged.
    struct Case { double opacity, shown; };
    const Case cases[] = { { 0.25, 0.25 }, { 1.0, 1.0 }, { 1.5, 1.0 }, { -0.5, 0.0 } };

    for (const auto& c : cases)
    {
        processor->opacity.setValue (c.opacity);
        // The returned texture is the rasterizer's opacity texture, which refers to the rendered
        // picture and carries the opacity; the picture itself is not copied.
        auto* output = rasterizer.postProcessOutput (&rendered, nullptr);
        EXPECT_EQ (output, &rasterizer.getOpacityTexture()) << "the monitor shows the content";
        EXPECT_EQ (rasterizer.getOpacityTexture().texture.get(), &rendered);
        EXPECT_DOUBLE_EQ (rasterizer.getOpacityTexture().opacity.getValue(), c.shown) << c.opacity;
    }

    // The counters only go up, so a sum of zero means that neither modifier was applied in any of
    // the four calls.
    EXPECT_EQ (inactive->applied + silent->applied, 0);

    // A modifier that acts is applied; its pass cannot begin without a graphics context, so the
    // picture stays as the pipeline rendered it.
    auto* acting = make<RasterizerTestModifier> ("RasterizerTestModifier");
    processor->modifiers.append (acting, true);
    rasterizer.postProcessOutput (&rendered, nullptr);
    // One call since it was appended, so one application.
    EXPECT_EQ (acting->applied, 1);
    EXPECT_EQ (rasterizer.getOpacityTexture().texture.get(), &rendered);

    // Any other mode is the monitor's own signal.
    processor->signalMonitor.signalMode.setValue (VideoSignalMode::black);
    EXPECT_NE (rasterizer.postProcessOutput (&rendered, nullptr), &rasterizer.getOpacityTexture());

    // Plain compositions show what the pipeline rendered; a content map fades it to its own opacity.
    std::unique_ptr<Compo> compo (make<Compo> ("Compo"));
    // A plain compo gives back the pointer it was handed, with no opacity texture in between.
    EXPECT_EQ (compo->rasterizer.postProcessOutput (&rendered, nullptr), &rendered);
    std::unique_ptr<ContentMap> map (make<ContentMap> ("ContentMap"));
    map->rasterizer.postProcessOutput (&rendered, nullptr);
    EXPECT_EQ (map->rasterizer.getOpacityTexture().texture.get(), &rendered);
    EXPECT_FALSE (map->rasterizer.isCompoRasterizer());
    EXPECT_FALSE (map->rasterizer.usesDepthBuffer());
}

TEST_F (PalvoSDKVideoRasterizerTest, ARasterizerOutsideACompoIsOpaqueExactlyWithoutAlpha)
{
    std::unique_ptr<ContentMap> map (make<ContentMap> ("ContentMap"));

    for (auto alpha : { true, false })
    {
        map->rasterizer.alphaLayer.setValue (alpha);
        // The fallback passed to callOr is alpha, the opposite of the expected answer. With alpha
        // true the fallback would be true where false is expected, so the check passes only if the
        // service itself answers.
        EXPECT_EQ (layerservices::isOpaqueOutput.callOr (alpha, map->rasterizer), ! alpha);
    }
}

} // namespace
} // namespace palvo
