// Processor compositions and pipeline sources: the name a compo takes from the first output that
// shows it, what it shows of its inherited variables, its custom post-processor on the way to its
// monitor, the nodes that feed it (extension layers and generators known by their class names,
// compos feeding each other), and what a source pointer names, finds and measures.

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Graphics/Texture/UniformTexture.h"
#include "PalvoSDK/Layer/Tests/LayerTestSupport.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/EnumerateCompoIncomingConnectionsVisitor.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/PipelineSourceWeakPointer.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/Project/Pipeline/VideoPostProcessor.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/StaticClass.h"

#include <gtest/gtest.h>

#include <limits>

namespace palvo
{
namespace
{

//==============================================================================
// Stand-ins for the extension classes, registered under their names for a test's lifetime.

/** A layer that pulls a channel ("Pull3dChannelLayer"). */
class ProcessorCompoTestsChannelLayer : public layertest::TestLayer
{
public:
    // The pointer is a plain member, so the constructor has to hand it its owner. The same member
    // is listed as a variable under the name "channel" in the meta-class below.
    ProcessorCompoTestsChannelLayer()       { channel.setParent (this); }
    zek::WeakPointer<Channel> channel;
    static zek::Class* getStaticClass() noexcept;
};

class ProcessorCompoTestsChannelLayerClass : public zek::CppClassOf<ProcessorCompoTestsChannelLayer, ProcessorCompoTestsChannelLayerClass>
{
public:
    ProcessorCompoTestsChannelLayerClass()
        : CppClassOf ({ "LayerTestLayer", false, {}, { ZEK_VARIABLE (ProcessorCompoTestsChannelLayer, channel, "WeakPointer(Channel)", false) } }) {}
};

/** A layer that shows a stage display ("StageSurfaceLayer") or the whole stage ("StagePreview3dLayer"):
    one type per name, so that each has a meta-class of its own. */
template <int kind>
class ProcessorCompoTestsStageLayer : public layertest::TestLayer
{
public:
    ProcessorCompoTestsStageLayer()         { surface.setParent (this); }
    zek::WeakPointer<Element> surface;
    static zek::Class* getStaticClass() noexcept;
};

// One instantiation per kind gives two distinct meta-classes from the same description. The
// fixture registers kind 0 as the surface layer and kind 1 as the preview layer, so the two differ
// in registered name but not in variables.
template <int kind>
class ProcessorCompoTestsStageLayerClass : public zek::CppClassOf<ProcessorCompoTestsStageLayer<kind>, ProcessorCompoTestsStageLayerClass<kind>>
{
public:
    ProcessorCompoTestsStageLayerClass()
        : zek::CppClassOf<ProcessorCompoTestsStageLayer<kind>, ProcessorCompoTestsStageLayerClass<kind>> (
              { "LayerTestLayer", false, {}, { ZEK_VARIABLE (ProcessorCompoTestsStageLayer<kind>, surface, "WeakPointer(Element)", false) } }) {}
};

template <int kind>
zek::Class* ProcessorCompoTestsStageLayer<kind>::getStaticClass() noexcept    { return ProcessorCompoTestsStageLayerClass<kind>::getInstance(); }

using ProcessorCompoTestsSurfaceLayer = ProcessorCompoTestsStageLayer<0>;
using ProcessorCompoTestsPreviewLayer = ProcessorCompoTestsStageLayer<1>;

/** A generator that shows a pipeline node ("PipelineTextureGenerator"), and one of another name with
    the same variable. */
template <int kind>
class ProcessorCompoTestsSourceGeneratorOf : public TextureGenerator
{
public:
    ProcessorCompoTestsSourceGeneratorOf()  { source.setParent (this); }
    // Answers false without touching the result: the tests look at where source points and never
    // need a picture from this generator.
    bool produceTexture (TextureGenerationResult&) override     { return false; }
    glm::vec2 getSize() const override                          { return {}; }
    glm::vec2 getResolution() const override                    { return {}; }
    zek::WeakPointer<Element> source;
    static zek::Class* getStaticClass() noexcept;
};

// Kind 0 is registered under pluginClassNames::pipelineTextureGenerator, kind 1 under a name of
// the tests' own. As both declare the same "source" variable, a difference in how they are treated
// can come from nothing but the class.
template <int kind>
class ProcessorCompoTestsSourceGeneratorClass
    : public zek::CppClassOf<ProcessorCompoTestsSourceGeneratorOf<kind>, ProcessorCompoTestsSourceGeneratorClass<kind>>
{
public:
    ProcessorCompoTestsSourceGeneratorClass()
        : zek::CppClassOf<ProcessorCompoTestsSourceGeneratorOf<kind>, ProcessorCompoTestsSourceGeneratorClass<kind>> (
              { "TextureGenerator", false, {}, { ZEK_VARIABLE (ProcessorCompoTestsSourceGeneratorOf<kind>, source, "WeakPointer(Element)", false) } }) {}
};

template <int kind>
zek::Class* ProcessorCompoTestsSourceGeneratorOf<kind>::getStaticClass() noexcept   { return ProcessorCompoTestsSourceGeneratorClass<kind>::getInstance(); }

using ProcessorCompoTestsSourceGenerator = ProcessorCompoTestsSourceGeneratorOf<0>;
using ProcessorCompoTestsLookalikeGenerator = ProcessorCompoTestsSourceGeneratorOf<1>;

/** A generator that maps the generator it holds ("MapperTextureGenerator"). */
class ProcessorCompoTestsMapper : public TextureGenerator
{
public:
    ProcessorCompoTestsMapper()             { input.setParent (this); }
    bool produceTexture (TextureGenerationResult&) override     { return false; }
    glm::vec2 getSize() const override                          { return {}; }
    glm::vec2 getResolution() const override                    { return {}; }
    // Holds the inner generator, which is how addSourceLayer() puts a source generator one step
    // further from its layer. Left empty, it stands for a mapper that maps nothing.
    zek::OwnedPointer<TextureGenerator> input;
    static zek::Class* getStaticClass() noexcept;
};

class ProcessorCompoTestsMapperClass : public zek::CppClassOf<ProcessorCompoTestsMapper, ProcessorCompoTestsMapperClass>
{
public:
    ProcessorCompoTestsMapperClass()
        : CppClassOf ({ "TextureGenerator", false, {}, { ZEK_VARIABLE (ProcessorCompoTestsMapper, input, "OwnedPointer(TextureGenerator)", false) } }) {}
};

/** A modifier that pulls a channel's modifier stack ("PullModifierStackTextureModifier"). */
class ProcessorCompoTestsPullModifier : public TextureModifier
{
public:
    ProcessorCompoTestsPullModifier()       { channel.setParent (this); }
    // Answers true and leaves the texture as it came; what counts for the tests is the channel
    // pointer below.
    bool modifyTexture (TextureGenerationResult&) override      { return true; }
    zek::WeakPointer<Channel> channel;
    static zek::Class* getStaticClass() noexcept;
};

class ProcessorCompoTestsPullModifierClass : public zek::CppClassOf<ProcessorCompoTestsPullModifier, ProcessorCompoTestsPullModifierClass>
{
public:
    ProcessorCompoTestsPullModifierClass()
        : CppClassOf ({ "TextureModifier", false, {}, { ZEK_VARIABLE (ProcessorCompoTestsPullModifier, channel, "WeakPointer(Channel)", false) } }) {}
};

/** A post-processor that answers a texture of its own (or nothing) and notes what it was given. */
class ProcessorCompoTestsPostProcessor : public VideoPostProcessor
{
public:
    // Notes the arguments before answering, so a test can check that the compo's own rasterizer
    // and the unprocessed texture arrived. The depth map is ignored. What comes back is whatever
    // the test put into answer, including null.
    Texture* process (VideoRasterizer& rasterizer, Texture* texture, DepthMap*) override
    {
        seenRasterizer = &rasterizer;
        seenTexture = texture;
        ++calls;
        return answer;
    }

    // Not owned: the test points it at a texture on its own stack. Null plays a post-processor
    // that yields nothing, in which case the compo is expected to go on with the rasterized
    // picture.
    Texture* answer = nullptr;
    VideoRasterizer* seenRasterizer = nullptr;
    Texture* seenTexture = nullptr;
    int calls = 0;
    static zek::Class* getStaticClass() noexcept;
};

class ProcessorCompoTestsPostProcessorClass : public zek::CppClassOf<ProcessorCompoTestsPostProcessor, ProcessorCompoTestsPostProcessorClass>
{ public: ProcessorCompoTestsPostProcessorClass() : CppClassOf ({ "VideoPostProcessor", false, {}, {} }) {} };

/** An element that is a canvas of a given resolution. */
class ProcessorCompoTestsCanvas : public Element, public Canvas
{
public:
    // Returns what the test last assigned, so one canvas can go through many resolutions while a
    // source pointer stays set to it.
    glm::vec2 getResolution() const override            { return resolution; }
    glm::vec2 getSize() const override                  { return {}; }
    zek::Object& asObject() override                    { return *this; }
    glm::vec2 resolution;
};

// Supplies the getStaticClass() that these four types declare. The canvas above has none and is
// not registered either, since the tests construct it directly and not through make().
PALVO_DEFINE_STATIC_CLASS (ProcessorCompoTestsChannelLayer)
PALVO_DEFINE_STATIC_CLASS (ProcessorCompoTestsMapper)
PALVO_DEFINE_STATIC_CLASS (ProcessorCompoTestsPullModifier)
PALVO_DEFINE_STATIC_CLASS (ProcessorCompoTestsPostProcessor)

/** Records every declared variable. */
struct ProcessorCompoTestsDeclarations : public zek::VariableDependenciesDeclarator
{
    // Keeps the order of the calls and any repeats, so a test can ask what was declared first as
    // well as whether something was declared at all.
    void declareDependency (zek::Object& variable) override    { declared.push_back (&variable); }
    // Compares addresses, not values: another variable with equal content does not count.
    bool has (const zek::Object& variable) const               { return std::find (declared.begin(), declared.end(), &variable) != declared.end(); }
    std::vector<zek::Object*> declared;
};

//==============================================================================
class PalvoSDKProcessorCompoTest : public layertest::LayerTest
{
protected:
    // Declared ahead of the pipeline on purpose: members are destroyed in reverse order, so the
    // pipeline and the elements in it go before the class registrations they were made from.
    const enginetest::ScopedTestClasses extensionClasses { "ProcessorCompoTests",
        { zek::registerClass<ProcessorCompoTestsChannelLayerClass> (pluginClassNames::pull3dChannelLayer),
          zek::registerClass<ProcessorCompoTestsStageLayerClass<0>> (pluginClassNames::stageSurfaceLayer),
          zek::registerClass<ProcessorCompoTestsStageLayerClass<1>> (pluginClassNames::stagePreview3dLayer),
          zek::registerClass<ProcessorCompoTestsSourceGeneratorClass<0>> (pluginClassNames::pipelineTextureGenerator),
          zek::registerClass<ProcessorCompoTestsSourceGeneratorClass<1>> ("ProcessorCompoTestsLookalikeGenerator"),
          zek::registerClass<ProcessorCompoTestsMapperClass> (pluginClassNames::mapperTextureGenerator),
          zek::registerClass<ProcessorCompoTestsPullModifierClass> (pluginClassNames::pullModifierStackTextureModifier),
          zek::registerClass<ProcessorCompoTestsPostProcessorClass> ("ProcessorCompoTestsPostProcessor") } };

    // A fresh pipeline for each test. The helpers below append what they make to it and return
    // plain pointers, which the tests use but never delete.
    std::unique_ptr<Pipeline> pipeline { make<Pipeline> ("Pipeline") };

    // Without a label the compo's name is left to the outputs that show it, or else to its own
    // default; tests that need a fixed name pass one.
    ProcessorCompo* addCompo (const juce::String& label = {})
    {
        auto* compo = make<ProcessorCompo> ("ProcessorCompo");
        compo->label.set (label);
        pipeline->processors.append (compo, false);
        return compo;
    }

    ContentMap* addMap (const juce::String& label)
    {
        auto* map = make<ContentMap> ("ContentMap");
        map->label.set (label);
        pipeline->contentMaps.append (map, false);
        return map;
    }

    // Outputs are appended, so the order of the calls is the order in which a compo looks for the
    // output that names it. A null source is allowed and makes an output that shows nothing.
    VideoOutput* addOutput (const juce::String& label, Element* source)
    {
        auto* output = make<VideoOutput> ("VideoOutput");
        output->label.set (label);
        output->source.set (source, false);
        pipeline->outputs.append (output, false);
        return output;
    }

    /** A 2D layer of compo whose generator shows source (through a mapper with mapped); the generator. */
    ProcessorCompoTestsSourceGenerator* addSourceLayer (ProcessorCompo& compo, Element* source, bool mapped = false)
    {
        auto* layer = make<TextureLayer> ("TextureLayer");
        auto* generator = make<ProcessorCompoTestsSourceGenerator> (pluginClassNames::pipelineTextureGenerator);
        generator->source.set (source, false);

        // With mapped, the layer holds the mapper and the mapper holds the generator, so a visitor
        // has to look through one more level to reach source. The return value is the inner
        // generator in both cases, which lets a test check that its source variable was declared.
        if (mapped)
        {
            auto* mapper = make<ProcessorCompoTestsMapper> (pluginClassNames::mapperTextureGenerator);
            mapper->input.set (generator, false);
            layer->generator.set (mapper, false);
        }
        else
        {
            layer->generator.set (generator, false);
        }

        // Goes to the end of the list, after the layers the compo already has; a test that fetches
        // the new layer by index relies on this.
        compo.layers.append (layer, false);
        return generator;
    }

    // Runs the visitor over the compo and returns the connections it gathered. The variables the
    // visitor reads on its way end up in declarations, so a caller can check both from one walk.
    static std::vector<PipelineConnection> connectionsOf (ProcessorCompo& compo, ProcessorCompoTestsDeclarations& declarations)
    {
        EnumerateCompoIncomingConnectionsVisitor visitor (compo, declarations);
        acceptElement (compo, visitor);
        return visitor.getConnections();
    }

    /** A content area three levels below the root area of map. */
    static ContentArea* addDeepArea (ContentMap& map)
    {
        auto* parent = &map.rootArea;

        // Descends by one area per round: "Level 1" goes into the root area, "Level 2" into that,
        // "Level 3" into that. After the third round parent is "Level 3", which is returned, so
        // reaching the map from it means climbing through two areas and the root.
        for (int depth = 0; depth < 3; ++depth)
        {
            auto* area = new ContentArea();
            area->label.set ("Level " + juce::String (depth + 1));
            parent->areas.append (area, false);
            parent = area;
        }

        return parent;
    }
};

}

//==============================================================================
TEST_F (PalvoSDKProcessorCompoTest, ACompoIsNamedAfterTheFirstOutputThatShowsItsRasterizer)
{
    auto* compo = addCompo();
    // The qualified call bypasses virtual dispatch and yields the name Compo itself would give,
    // which is the yardstick for a compo that no output names.
    const auto ownName = compo->Compo::getDefaultName();

    // Outputs of other nodes, or of nothing, leave the compo its own name.
    auto* map = addMap ("Map");
    addOutput ("Other", &map->rasterizer);
    addOutput ("Empty", nullptr);
    EXPECT_EQ (compo->getName(), ownName);

    // X comes before Y in the list and both show the same rasterizer, so the expected "X Compo"
    // shows that the first match wins.
    auto* x = addOutput ("X", &compo->rasterizer);
    addOutput ("Y", &compo->rasterizer);
    EXPECT_EQ (compo->getName(), "X Compo");

    // The compo is not told of the new label; its next getName() must pick it up from the output.
    x->label.set ("Renamed");
    EXPECT_EQ (compo->getName(), "Renamed Compo");

    // With X gone, Y is the first output left that shows the rasterizer. "Other" and "Empty" still
    // stand before it and must still be passed over.
    pipeline->outputs.removeAt (pipeline->outputs.indexOf (x), false);
    EXPECT_EQ (compo->getName(), "Y Compo");

    // An output showing the compo element itself, not its rasterizer, does not name it.
    auto* other = addCompo();
    addOutput ("Z", other);
    EXPECT_EQ (other->getName(), ownName);

    // The name follows the outputs, then the element's own dependencies.
    {
        ProcessorCompoTestsDeclarations declarations;
        compo->declareVariableDependencies (declarations);
        ASSERT_FALSE (declarations.declared.empty());
        // Holds because the recorder keeps the order of declaration: the outputs come first, the
        // label somewhere after them.
        EXPECT_EQ (declarations.declared.front(), &pipeline->outputs);
        EXPECT_TRUE (declarations.has (compo->label));
    }

    // Outside a pipeline: the element's name, and no outputs declared.
    std::unique_ptr<ProcessorCompo> loose (make<ProcessorCompo> ("ProcessorCompo"));
    EXPECT_EQ (loose->getName(), ownName);
    // A new recorder, as the one in the block above already holds the pipeline's outputs and would
    // make the check below meaningless.
    ProcessorCompoTestsDeclarations declarations;
    loose->declareVariableDependencies (declarations);
    EXPECT_FALSE (declarations.has (pipeline->outputs));
}

TEST_F (PalvoSDKProcessorCompoTest, OnlyAProjectorsProcessorHidesTheCameraAndNoneShowsItsMainAnimation)
{
    zek::IgnoreVariableDependenciesDeclarator ignore;
    // The projector and the surface are not added to the pipeline, so the test owns them. Their
    // processors are members and live just as long.
    std::unique_ptr<VideoProjector> projector (make<VideoProjector> ("VideoProjector"));
    std::unique_ptr<Surface> surface (make<Surface> ("Surface"));
    auto* inPipeline = addCompo();

    struct Case { ProcessorCompo* compo; bool cameraShown, stage, ofProjector; };
    // The surface's processor is a stage processor with a visible camera, and so separates the two
    // conditions: being on the stage does not hide currentCamera, belonging to a projector does.
    const Case cases[] = { { inPipeline, true, false, false },
                           { &surface->processor, true, true, false },
                           { &projector->processor, false, true, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.compo->getParentElement()->getClassName());
        EXPECT_EQ (c.compo->isVariableVisible (c.compo->currentCamera, ignore), c.cameraShown);
        EXPECT_FALSE (c.compo->isVariableVisible (c.compo->mainAnimation, ignore));
        // The control: opacity stays visible in all three cases, so the hidden variables are not
        // the result of an answer that is false for everything.
        EXPECT_TRUE (c.compo->isVariableVisible (c.compo->opacity, ignore));
        EXPECT_EQ (c.compo->isStageProcessor(), c.stage);
        EXPECT_EQ (c.compo->getStageElement() != nullptr, c.stage);
        EXPECT_EQ (c.compo->getVideoProjector() != nullptr, c.ofProjector);
    }

    // The loop compares with null alone; these two lines check that the processors lead back to
    // the very elements that hold them.
    EXPECT_EQ (projector->processor.getVideoProjector(), projector.get());
    EXPECT_EQ (surface->processor.getStageElement(), surface.get());
}

TEST_F (PalvoSDKProcessorCompoTest, ThePostProcessorsPictureGoesOnAndNothingFromItKeepsTheRasterizedOne)
{
    auto* compo = addCompo();
    compo->signalMonitor.testPattern.set (nullptr, true);   // its test pattern would need an engine
    auto* postProcessor = make<ProcessorCompoTestsPostProcessor> ("ProcessorCompoTestsPostProcessor");
    compo->customPostProcessor.set (postProcessor, false);
    // Differs from full opacity, so the value read back from the opacity texture further down must
    // have been carried over from the compo.
    compo->opacity.setValue (0.5);

    UniformTexture rendered (1.0, 0.0, 0.0, 1.0), processed (0.0, 0.0, 1.0, 1.0);
    postProcessor->answer = &processed;
    // Traces the whole path: the rasterizer passes rendered to the post-processor, gets processed
    // back, puts it into its opacity texture and returns that. The return value is therefore the
    // wrapper, and the picture has to be read from its texture pointer.
    EXPECT_EQ (compo->rasterizer.postProcessOutput (&rendered, nullptr), &compo->rasterizer.getOpacityTexture());
    // Exactly one call per output; a second would run the post-processor twice on one frame.
    EXPECT_EQ (postProcessor->calls, 1);
    EXPECT_EQ (postProcessor->seenRasterizer, &compo->rasterizer);
    EXPECT_EQ (postProcessor->seenTexture, &rendered);
    EXPECT_EQ (compo->rasterizer.getOpacityTexture().texture.get(), &processed);
    EXPECT_DOUBLE_EQ (compo->rasterizer.getOpacityTexture().opacity.getValue(), 0.5);

    // The opacity texture still holds processed from the step before, so finding rendered in it
    // afterwards proves that it was set anew and not merely left alone.
    postProcessor->answer = nullptr;
    compo->rasterizer.postProcessOutput (&rendered, nullptr);
    EXPECT_EQ (compo->rasterizer.getOpacityTexture().texture.get(), &rendered);

    // Without a post-processor the picture goes on as rendered; the compo owns it and drops it.
    compo->customPostProcessor.set (nullptr, false);
    // This time processed goes in as the input. The step before left rendered in the opacity
    // texture, so passing rendered again could not show a change.
    compo->rasterizer.postProcessOutput (&processed, nullptr);
    EXPECT_EQ (compo->rasterizer.getOpacityTexture().texture.get(), &processed);
}

TEST_F (PalvoSDKProcessorCompoTest, DeactivationLetsTheMonitorsTestPatternGo)
{
    RenderingService service { "rendering", { true, {} } };
    // Makes the service the current one until the end of the test. It is declared after the
    // service, so it is undone before the service is destroyed.
    const zek::Service::ScopedCurrent onRendering { &service };
    auto* engine = new Engine();
    service.engineSpace.setRootObject (engine, true);

    auto* compo = addCompo();
    // The pattern is kept as a plain pointer and asked again after deactivate(), so the test
    // expects the object to survive and just its preloaded state to end.
    auto* pattern = compo->signalMonitor.testPattern.get();
    ASSERT_NE (pattern, nullptr) << "a compo made through its class has a test pattern";
    compo->signalMonitor.attachTestPattern (*engine);
    // Must hold first: without a preloaded pattern the check after deactivate() would pass even if
    // nothing had been let go.
    ASSERT_TRUE (pattern->isPreloaded());

    compo->deactivate();
    EXPECT_FALSE (pattern->isPreloaded());

    // The pipeline is a fixture member and would otherwise outlive the local service and its
    // engine. Dropping it here lets the compo and its monitor go while both still exist; the
    // engine space is emptied after that.
    pipeline.reset();
    service.engineSpace.clear();
}

//==============================================================================
TEST_F (PalvoSDKProcessorCompoTest, ComposFeedingEachOtherAreEnumeratedOnceEach)
{
    auto* a = addCompo ("A");
    auto* b = addCompo ("B");
    auto* map = addMap ("Map");
    // Together with the next line this closes a loop: a shows b and b shows a. The map hangs on b,
    // so a walk that starts at a finds it just by going through b.
    addSourceLayer (*a, &b->rasterizer);
    addSourceLayer (*b, &a->rasterizer);
    addSourceLayer (*b, &map->rootArea, true);

    std::set<ContentMap*> maps;
    std::set<ProcessorCompo*> compos;
    std::set<Channel*> channels;
    // From a the walk meets b; in b it meets a again, where it must stop, and then the map. Since
    // sets drop repeats, the fact that the call returns at all is what shows that the loop ends.
    enumerateCompoIncomingConnections (*a, maps, compos, channels);
    // The starting compo is in the set because b shows it, not because the walk began there: a
    // compo that no other one feeds from is not listed, as the test of the pulling elements shows.
    EXPECT_EQ (compos, (std::set<ProcessorCompo*> { a, b }));
    EXPECT_EQ (maps, std::set<ContentMap*> { map });
    EXPECT_TRUE (channels.empty());

    // The walk leaves no mark behind.
    for (auto* compo : { a, b })
        EXPECT_EQ (compo->getFlags() & compoBeingEnumeratedFlags, 0u);

    // A compo that shows itself stops as well.
    auto* self = addCompo ("Self");
    addSourceLayer (*self, &self->rasterizer);
    // Emptied so that a and b cannot remain from the first walk. The maps and channels are not
    // looked at again and may keep what they hold.
    compos.clear();
    enumerateCompoIncomingConnections (*self, maps, compos, channels);
    EXPECT_EQ (compos, std::set<ProcessorCompo*> { self });
}

TEST_F (PalvoSDKProcessorCompoTest, EachPullingElementOfACompoGivesOneConnectionAndDeclaresWhatItRead)
{
    auto* compo = addCompo ("Compo");
    auto* map = addMap ("Map");
    auto* other = addMap ("Other");
    auto* staged = addMap ("Staged");

    // A channel layer on a sub-channel of a sub-channel connects from the outermost channel.
    auto* top = make<Channel3d> ("Channel3d");
    // Builds a chain of three, top over middle over inner, so that the outermost channel, the one
    // pointed at and one in between can be told apart in the results.
    pipeline->channels.append (top, false);
    auto* middle = make<Channel3d> ("Channel3d");
    top->channels.append (middle, false);
    auto* inner = make<Channel3d> ("Channel3d");
    middle->channels.append (inner, false);
    auto* channelLayer = make<ProcessorCompoTestsChannelLayer> (pluginClassNames::pull3dChannelLayer);
    channelLayer->channel.set (inner, false);
    channelLayer->activation.setValue (zek::ActivationState::inactive);   // inactive layers count too
    compo->layers.append (channelLayer, false);

    // A generator behind a mapper showing an area deep in a map connects from the map.
    auto* generator = addSourceLayer (*compo, addDeepArea (*map), true);
    // Index 1, since the channel layer took index 0 and addSourceLayer() appends. The layer itself
    // is needed because the expected connection names it as the holder, not the mapper or the
    // generator inside it.
    auto* mappedLayer = compo->layers.getTypedElement (1);

    // A modifier pulling a channel's stack, on that generator's layer's generator.
    auto* pull = make<ProcessorCompoTestsPullModifier> (pluginClassNames::pullModifierStackTextureModifier);
    // Points at the middle channel, and the connection is expected from middle itself. The channel
    // layer above points at inner and is expected to connect from top, so the two pulling elements
    // climb differently.
    pull->channel.set (middle, false);
    // getGenerator() returns the mapper here, so the modifier sits on the outer generator while
    // the source sits on the inner one. The cast result is used directly because addSourceLayer()
    // makes a TextureLayer.
    dynamic_cast<TextureLayer*> (mappedLayer)->getGenerator()->modifiers.append (pull, false);

    // A surface layer shows the map of the surface's source; a preview layer the maps of the stage's displays.
    auto* surface = make<Surface> ("Surface");
    surface->source.set (&other->rasterizer, false);
    pipeline->stage.elements.append (surface, false);
    auto* stagedSurface = make<Surface> ("Surface");
    // A surface can show an area as well as a rasterizer; this one points three levels into its
    // map and is still expected to connect from the map.
    stagedSurface->source.set (addDeepArea (*staged), false);
    pipeline->stage.elements.append (stagedSurface, false);
    auto* surfaceLayer = make<ProcessorCompoTestsSurfaceLayer> (pluginClassNames::stageSurfaceLayer);
    surfaceLayer->surface.set (surface, false);
    compo->layers.append (surfaceLayer, false);
    // Its surface pointer stays empty. What it connects to is taken from the sources of all
    // surfaces on the stage, here other and staged, which gives this one layer two connections.
    auto* previewLayer = make<ProcessorCompoTestsPreviewLayer> (pluginClassNames::stagePreview3dLayer);
    compo->layers.append (previewLayer, false);

    ProcessorCompoTestsDeclarations declarations;
    const auto connections = connectionsOf (*compo, declarations);
    // Holder, origin and target of each connection. The holder is the layer for layers and for the
    // generators in them, but the modifier itself for a pulled stack.
    const std::vector<PipelineConnection> expected
    {
        { channelLayer, top, compo },
        { pull, middle, compo },
        { mappedLayer, map, compo },
        { surfaceLayer, other, compo },
        { previewLayer, other, compo },
        { previewLayer, staged, compo },
    };

    // The six expected entries differ from one another, so equal sizes plus finding each of them
    // below rule out extras and repeats without fixing an order.
    EXPECT_EQ (connections.size(), expected.size());

    for (const auto& connection : expected)
        EXPECT_NE (std::find (connections.begin(), connections.end(), connection), connections.end())
            << connection.holder->getClassName() << " from " << connection.from->getName();

    // The surfaces' own source pointers are in the list too: changing what a surface shows changes
    // the compo's connections although nothing in the compo changes.
    for (auto* variable : std::initializer_list<zek::Object*> { &compo->layers, &channelLayer->channel, &pull->channel,
                                                                &generator->source, &surfaceLayer->surface, &surface->source,
                                                                &stagedSurface->source })
        EXPECT_TRUE (declarations.has (*variable)) << variable->getName();

    // The sets: the channels' outermost ones and every map.
    std::set<ContentMap*> maps;
    std::set<ProcessorCompo*> compos;
    std::set<Channel*> channels;
    enumerateCompoIncomingConnections (*compo, maps, compos, channels);
    // The map named other is reached twice, by the surface layer and by the preview layer, and
    // appears once.
    EXPECT_EQ (maps, (std::set<ContentMap*> { map, other, staged }));
    // top comes from the channel layer and middle from the pulling modifier; inner, the channel
    // the layer points at, is not listed.
    EXPECT_EQ (channels, (std::set<Channel*> { top, middle }));
    // The compo the walk starts from does not list itself, as nothing among its layers shows a
    // compo.
    EXPECT_TRUE (compos.empty());
}

TEST_F (PalvoSDKProcessorCompoTest, LayersOfOtherClassesOrPointingNowhereConnectNothing)
{
    auto* compo = addCompo ("Compo");
    // Three elements of the right classes whose pointers are all still null: a channel layer, a
    // surface layer and, through the next helper call, a source generator. A walk has to pass them
    // without following the pointer.
    compo->layers.append (make<ProcessorCompoTestsChannelLayer> (pluginClassNames::pull3dChannelLayer), false);
    compo->layers.append (make<ProcessorCompoTestsSurfaceLayer> (pluginClassNames::stageSurfaceLayer), false);
    addSourceLayer (*compo, nullptr);

    // A mapper that maps nothing, and a layer of another class, connect nothing either.
    auto* layer = make<TextureLayer> ("TextureLayer");
    layer->generator.set (make<ProcessorCompoTestsMapper> (pluginClassNames::mapperTextureGenerator), false);
    compo->layers.append (layer, false);
    compo->layers.append (make<layertest::TestLayer> ("LayerTestLayer"), false);

    // A generator of another class with a "source" is no pipeline source.
    auto* map = addMap ("Map");
    auto* lookalikeLayer = make<TextureLayer> ("TextureLayer");
    auto* lookalikeGenerator = make<ProcessorCompoTestsLookalikeGenerator> ("ProcessorCompoTestsLookalikeGenerator");
    // Fails early if the lookalike was not registered under its own name; a layer without a
    // generator would also give no connection and let the test pass for the wrong reason.
    ASSERT_NE (lookalikeGenerator, nullptr);
    // The pointer leads to a real map. Were the class not checked, this would give a connection,
    // so the empty result below depends on the class and not on the variable's name or type.
    lookalikeGenerator->source.set (&map->rasterizer, false);
    lookalikeLayer->generator.set (lookalikeGenerator, false);
    compo->layers.append (lookalikeLayer, false);

    ProcessorCompoTestsDeclarations declarations;
    EXPECT_TRUE (connectionsOf (*compo, declarations).empty());
}

//==============================================================================
TEST_F (PalvoSDKProcessorCompoTest, ASourceNamesItsNode)
{
    auto* map = addMap ("Map");
    auto* deep = addDeepArea (*map);
    auto* compo = addCompo ("Processor");
    // Stays outside the pipeline. Its processor has no label set here, and the source is expected
    // to take the name from the display that holds the processor.
    std::unique_ptr<Surface> display (make<Surface> ("Surface"));
    display->label.set ("Left Wall");
    ProcessorCompoTestsCanvas otherElement;
    otherElement.label.set ("Something");
    // Has no compo around it, so there is no node to name and the text must come out empty.
    CompoVideoRasterizer looseRasterizer;

    struct Case { const char* what; Element* target; juce::String text; };
    const Case cases[] =
    {
        { "nothing", nullptr, {} },
        { "an area", deep, deep->getTargetName() },
        { "a map's rasterizer", &map->rasterizer, "Map" },
        { "a compo's rasterizer", &compo->rasterizer, "Processor" },
        { "a display's processor", &display->processor.rasterizer, "Left Wall" },
        { "another element", &otherElement, "Something" },
        { "a rasterizer of nothing", &looseRasterizer, {} },
    };

    for (const auto& c : cases)
    {
        // A new pointer per case, so that no text can be left over from the case before.
        PipelineSourceWeakPointer source;
        source.set (c.target, false);
        EXPECT_EQ (source.toString(), c.text) << c.what;
    }

    // Gives the area case its worth: as the two names differ, the match above shows that the
    // source uses the target name and not the plain one.
    EXPECT_NE (deep->getTargetName(), deep->getName());
}

TEST_F (PalvoSDKProcessorCompoTest, ASourceFindsItsNodeAndWhatFeedsIt)
{
    auto* map = addMap ("Map");
    auto* deep = addDeepArea (*map);
    auto* fed = addMap ("Fed");
    auto* compo = addCompo ("Processor");
    // Puts a map behind the compo, so that a source on the compo can show that the walk goes on
    // past the first node.
    addSourceLayer (*compo, &fed->rasterizer);
    ProcessorCompoTestsCanvas otherElement;
    CompoVideoRasterizer looseRasterizer;

    struct Case
    {
        const char* what;
        Element* target;
        // What getSourceNode() must return: the map or compo around the target, or null where the
        // target belongs to neither.
        Element* node;
        std::set<ContentMap*> maps;
        std::set<ProcessorCompo*> compos;
    };

    // For a map or an area in it, the node is also the single map found. For the compo's
    // rasterizer the source adds the compo itself and then what feeds it, so the compo and the map
    // named fed both appear.
    const Case cases[] =
    {
        { "nothing", nullptr, nullptr, {}, {} },
        { "an area three levels deep", deep, map, { map }, {} },
        { "the root area", &map->rootArea, map, { map }, {} },
        { "a map's rasterizer", &map->rasterizer, map, { map }, {} },
        { "a compo's rasterizer", &compo->rasterizer, compo, { fed }, { compo } },
        { "another element", &otherElement, nullptr, {}, {} },
        { "a rasterizer of nothing", &looseRasterizer, nullptr, {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PipelineSourceWeakPointer source;
        source.set (c.target, false);
        EXPECT_EQ (source.getSourceNode(), c.node);

        std::set<ContentMap*> maps;
        std::set<ProcessorCompo*> compos;
        std::set<Channel*> channels;
        source.enumerateIncomingConnections (maps, compos, channels);
        EXPECT_EQ (maps, c.maps);
        EXPECT_EQ (compos, c.compos);
        // Holds for all cases because the single compo has one layer, and that shows a map and
        // pulls no channel.
        EXPECT_TRUE (channels.empty());
    }
}

TEST_F (PalvoSDKProcessorCompoTest, ASourcesPixelSizeTruncatesItsCanvasResolution)
{
    ProcessorCompoTestsCanvas canvas;
    PipelineSourceWeakPointer source;
    // An unset source has no canvas, and its size is zero instead of an error.
    EXPECT_EQ (source.getSourceCanvas(), nullptr);
    EXPECT_EQ (source.getSourcePixelSize(), glm::ivec2 (0, 0));

    source.set (&canvas, false);
    EXPECT_EQ (source.getSourceCanvas(), &canvas);

    struct Case { glm::vec2 resolution; glm::ivec2 pixels; };
    // Truncation goes towards zero: 1919.9 gives 1919 where rounding would give 1920, and -3.7
    // gives -3 where rounding down would give -4. The last row pins what a bare cast leaves
    // undefined in C++: not-a-number and a value far beyond the int range both become 0.
    const Case cases[] = { { { 1919.9f, 1080.5f }, { 1919, 1080 } },
                           { { 0.99f, 2.0f }, { 0, 2 } },
                           { { -3.7f, 4.2f }, { -3, 4 } },
                           { { std::numeric_limits<float>::quiet_NaN(), 1.0e30f }, { 0, 0 } } };

    for (const auto& c : cases)
    {
        // The source stays set to the same canvas, so the size must be read from the canvas at
        // each call and not remembered from when the pointer was set.
        canvas.resolution = c.resolution;
        EXPECT_EQ (source.getSourcePixelSize(), c.pixels) << c.resolution.x << " x " << c.resolution.y;
    }

    // A map's rasterizer is a canvas of its pixel resolution; an element that is none has no size.
    auto* map = addMap ("Map");
    map->rasterizer.resolution.setSize (640, 360);
    source.set (&map->rasterizer, false);
    EXPECT_EQ (source.getSourcePixelSize(), glm::ivec2 (640, 360));

    // An output is an element, so the pointer accepts it, but it is no canvas. The size must fall
    // back to zero and not keep the 640 by 360 of the source before.
    std::unique_ptr<VideoOutput> notACanvas (make<VideoOutput> ("VideoOutput"));
    source.set (notACanvas.get(), false);
    EXPECT_EQ (source.getSourceCanvas(), nullptr);
    EXPECT_EQ (source.getSourcePixelSize(), glm::ivec2 (0, 0));
}

} // namespace palvo
