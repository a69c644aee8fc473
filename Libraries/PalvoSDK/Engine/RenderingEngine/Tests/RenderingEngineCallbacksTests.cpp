/*
 * Renders windows through the engine's output callbacks, one call per frame, and checks what
 * reaches the graphics context and the video output devices. A test fills the fake layer and
 * project services, adds devices and a window, calls render, then reads the viewports and clears
 * noted by the context and the frames noted in a device's sent list. The fake services keep their
 * tables in static members, so the fixture resets them as it is built and a test fills them before
 * rendering. The last test uses a real OpenGL context and reads the viewport and a pixel back from
 * it.
 */
#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "PalvoSDK/Element/Tests/ElementTestSupport.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngineGraphicsOutputCallback.h"
#include "PalvoSDK/Engine/RenderingEngine/Tests/RenderingEngineTestDevices.h"
#include "PalvoSDK/Engine/RenderingEngine/Tests/SurfacelessGraphicsContext.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/LayerServices.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/ProjectServices.h"
#include "Zek/Application/Program.h"

#include <map>

namespace palvo::enginetest
{
namespace
{

using elementtest::ElementTestLeaf;

//==============================================================================
/** A graphics context that records the calls a window callback makes. */
class SpyContext : public graphics::test::InertGraphicsContext
{
public:
    std::vector<graphics::GraphicsRectangle> viewports;
    int resets = 0, clears = 0, flushes = 0;

    void setViewport (const graphics::GraphicsRectangle& viewport) override    { viewports.push_back (viewport); }
    void resetRenderState() override                                            { ++resets; }
    // The colour is checked here, not in the tests, so whichever test uses this context also
    // proves that its clears are opaque black. With no channel below zero, a sum of zero means
    // red, green and blue are all zero.
    void clearColor (const graphics::GraphicsColor& color) override
    {
        EXPECT_EQ (color.alpha, 1.0f);
        EXPECT_EQ (color.red + color.green + color.blue, 0.0f);
        ++clears;
    }
    void flush() override                                                       { ++flushes; }
};

/** What the layer and project modules would lend, answered from tables the test fills. Installed
    while it lives. */
struct FakeLayersAndPipeline
{
    // Layers: the texture, canvas and gamma of any generator; the camera of the one "compo".
    static inline zek::Object* texture = nullptr;
    // A test that must prove where a gamma comes from sets 1.0 here, because the callbacks also
    // send 2.2 when no generator is involved.
    static inline double width = 0.0, height = 0.0, gamma = 2.2;
    static inline zek::Object* compo = nullptr;
    static inline glm::mat4 projection { 1.0f }, view { 1.0f };

    // Project: the one project (its pipeline its own), the rasterizer of each device, the texture of
    // each rasterizer, and whether the project has made its renderer yet.
    static inline Project* project = nullptr;
    // Both tables are read with operator[], so a device or rasterizer that a test did not list
    // yields null instead of failing. That is how a device without a rasterizer is expressed.
    static inline std::map<zek::Object*, zek::Object*> rasterizerOfDevice, textureOfRasterizer;
    // While false, rendererOf answers null, as for a project that has been loaded but has no
    // renderer to ask for textures.
    static inline bool hasPipelineRenderer = true;

    // Frames are not processed here: the texture comes straight from the table, so a test decides
    // the pipeline's result by filling textureOfRasterizer.
    struct FakePipelineRendering : public projectservices::PipelineRendering
    {
        void processFrame (juce::int64, bool) override {}
        zek::Object* getRasterizerTexture (zek::Object& rasterizer) override     { return textureOfRasterizer[&rasterizer]; }
    };

    static inline FakePipelineRendering rendering;

    static zek::Object* generate (zek::Object&)                             { return texture; }
    static double renderingGamma (zek::Object&)                             { return gamma; }
    // The size is reported as known even when it is 0 by 0, the value the constructor leaves, so a
    // test that checks sizes has to fill both.
    static bool canvas (zek::Object&, double& w, double& h)                 { w = width; h = height; return true; }
    static bool camera (zek::Object& generator, glm::mat4& p, glm::mat4& v)
    {
        // False means that the generator has no camera, and p and v are left untouched. The
        // callback is then expected to give the devices identity matrices.
        if (&generator != compo)
            return false;

        p = projection;
        v = view;
        return true;
    }
    static zek::Object* rasterizerFor (zek::Object& p, zek::Object& device)
    {
        // The null test has to come first, since the comparison takes the address of a member of
        // project. Only that project's own pipeline gets an answer; a device not in the table
        // gives null.
        return project != nullptr && &p == &project->pipeline ? rasterizerOfDevice[&device] : nullptr;
    }
    static projectservices::PipelineRendering* rendererOf (zek::Object& p)
    {
        // A reference never has a null address, so with no project set the comparison fails and
        // the answer is null.
        return &p == project && hasPipelineRenderer ? &rendering : nullptr;
    }

    // Static members outlive the fixture, so what one test filled would still be there for the
    // next one. The two matrices are not reset: camera hands them out only once compo is set, and
    // the test that sets it fills both before rendering.
    FakeLayersAndPipeline()
    {
        texture = compo = nullptr;
        project = nullptr;
        width = height = 0.0;
        gamma = 2.2;
        hasPipelineRenderer = true;
        rasterizerOfDevice.clear();
        textureOfRasterizer.clear();
    }

    // In place of the layer and project libraries' while the fake lives; theirs come back after.
    zek::ScopedHookReplacement<zek::Object* (zek::Object&)> generateHook { layerservices::generateTexture, &generate };
    zek::ScopedHookReplacement<double (zek::Object&)> gammaHook { layerservices::getRenderingGamma, &renderingGamma };
    zek::ScopedHookReplacement<bool (zek::Object&, double&, double&)> canvasHook { layerservices::getCanvasSize, &canvas };
    zek::ScopedHookReplacement<bool (zek::Object&, glm::mat4&, glm::mat4&)> cameraHook { layerservices::getCameraMatrices, &camera };
    zek::ScopedHookReplacement<zek::Object* (zek::Object&, zek::Object&)> rasterizerHook { projectservices::findVideoRasterizerOfDevice,
                                                                                             &rasterizerFor };
    zek::ScopedHookReplacement<projectservices::PipelineRendering* (zek::Object&)> rendererHook { projectservices::getPipelineRenderer,
                                                                                                    &rendererOf };
};

//==============================================================================
/** A caller-driven rendering service with its engine (ElementTest), the test devices and the
    fake layer and project services. */
class PalvoSDKRenderingEngineCallbacksTest : public elementtest::ElementTest
{
protected:
    TestDeviceClasses testDevices;
    FakeLayersAndPipeline services;
    SpyContext context;

    // The service belongs to the base class and would be destroyed after testDevices, a member of
    // this class. Emptying its spaces in the destructor body, before any member goes, lets the
    // devices be deleted while their classes still exist.
    ~PalvoSDKRenderingEngineCallbacksTest() override
    {
        // The devices go before their classes do.
        service.dataSpace.clear();
        service.engineSpace.clear();
    }

    /** A window of that size with its output switched on or off. */
    static graphics::GraphicsWindow& makeWindow (Engine& owner, int width, int height, bool enabled)
    {
        auto& window = addWindow (owner);
        window.configuration.bounds.size.width.setValue (width);
        window.configuration.bounds.size.height.setValue (height);
        window.configuration.enableOutput.setValue (enabled);
        return window;
    }

    /** An open standard video output of engine. */
    TestRectangleOutput& addOutput (bool initialized = true, bool muted = false)
    {
        // The defaults give a device that is open and not muted, the one state in which the
        // callbacks send to it. Tests pass other arguments to get devices that must receive
        // nothing.
        auto& device = addDevice<TestRectangleOutput> (*engine, "StandardVideoOutputDevice");
        device.setOpenAndMuted (initialized, muted);
        return device;
    }

    /** A generator held as the content of a new document (owned by the caller). */
    std::unique_ptr<Document> makeDocumentWith (ElementTestLeaf*& generator, const juce::String& name)
    {
        auto* documentClass = zek::findClass ("Document(ElementTestLeaf)");
        auto document = std::unique_ptr<Document> (documentClass != nullptr ? dynamic_cast<Document*> (documentClass->createObject()) : nullptr);
        EXPECT_NE (document, nullptr);
        // The generator goes out through the reference parameter while the document's content
        // holds it, so the caller keeps the returned document in scope for as long as it uses the
        // generator.
        generator = make<ElementTestLeaf> ("ElementTestLeaf", name);
        document->content.set (generator, false);
        return document;
    }
};

// The same callback draws the same window twice, first off and then on. The second half shows that
// the first drew nothing because of the switch and not because of the set-up.
TEST_F (PalvoSDKRenderingEngineCallbacksTest, AWindowWithItsOutputOffDrawsNothingAndKeepsItsViewport)
{
    auto& device = addOutput();
    auto& window = makeWindow (*engine, 1280, 720, false);
    RenderingEngineGraphicsOutputCallback callback (*engine);

    callback.render (context, window);
    EXPECT_TRUE (context.viewports.empty());
    EXPECT_EQ (context.resets + context.clears, 0);
    EXPECT_TRUE (device.sent.empty());
    // A null renderer shows that the compo callback was not even started, since drawing through it
    // is what gives it one.
    EXPECT_EQ (callback.compoCallback.getRenderer(), nullptr);

    // Switched on: the default state, a viewport over the window, a black clear, then the devices.
    window.configuration.enableOutput.setValue (true);
    callback.render (context, window);
    ASSERT_EQ (context.viewports.size(), 1u);
    EXPECT_EQ (context.viewports[0], (graphics::GraphicsRectangle { 0, 0, 1280, 720 }));
    EXPECT_EQ (context.resets, 1);
    EXPECT_EQ (context.clears, 1);
    ASSERT_EQ (device.sent.size(), 1u);
    EXPECT_EQ (device.sent[0].texture, nullptr);    // no generator: nothing to show, still called
    EXPECT_EQ (device.sent[0].gamma, 2.2);
}

TEST_F (PalvoSDKRenderingEngineCallbacksTest, AnOversizedWindowIsDrawnAndWarnedAboutOncePerProcess)
{
    // The flag is static and shared by every callback of the process, so an earlier test may have
    // left it set. It is cleared here for the count to start from nothing, and again at the end
    // for later tests.
    RenderingEngineGraphicsOutputCallback::resetOutputLimitWarning();
    zek::Program program ("Palvo");
    graphics::test::ReportCollector report (zek::getCurrentExecutionContext());

    // The sizes probe the limit from both sides: 32768 x 32768 is 1,073,741,824 pixels, or 2^30,
    // and still allowed. The other two hold just 40,000,000 pixels but have one side of 40000, so
    // the side alone is enough to warn, whether it is the width or the height.
    auto& normal = makeWindow (*engine, 32768, 32768, true);
    auto& wide = makeWindow (*engine, 40000, 1000, true);
    auto& other = makeWindow (*engine, 1000, 40000, true);
    RenderingEngineGraphicsOutputCallback first (*engine), second (*engine);

    first.render (context, normal);     // at the side limit, but 2^30 pixels exactly: within
    EXPECT_FALSE (RenderingEngineGraphicsOutputCallback::hasWarnedAboutOutputLimit());
    EXPECT_TRUE (report.warnings.isEmpty());

    first.render (context, wide);
    first.render (context, wide);
    // Another callback and another window: a flag kept per callback or per window would let a
    // second warning through here.
    second.render (context, other);

    EXPECT_EQ (report.warnings, juce::StringArray ("Palvo limits Output to 32768x32768"));
    EXPECT_TRUE (RenderingEngineGraphicsOutputCallback::hasWarnedAboutOutputLimit());

    // Nothing is resized: each frame still covers the whole window.
    ASSERT_EQ (context.viewports.size(), 4u);
    EXPECT_EQ (context.viewports[2], (graphics::GraphicsRectangle { 0, 0, 40000, 1000 }));
    // Drawing leaves the configured size alone. Clamping belongs to configureGraphicsWindows,
    // which is not called here.
    EXPECT_EQ (wide.configuration.bounds.size.width.getValue(), 40000);
    RenderingEngineGraphicsOutputCallback::resetOutputLimitWarning();
}

TEST_F (PalvoSDKRenderingEngineCallbacksTest, TheCompositionGoesToOpenOutputsWithItsGammaSizeAndCamera)
{
    auto& plain = addOutput();
    auto& muted = addOutput (true, true);
    auto& closed = addOutput (false, false);

    UniformTexture texture;
    // The canvas size, the gamma and the frame number below all differ from their defaults and
    // from the 640 x 480 window, so a matching value in the device can only have come from the
    // generator's services or the engine's frame.
    services.texture = &texture;
    services.width = 1920.0;
    services.height = 1080.0;
    services.gamma = 1.0;

    ElementTestLeaf* generator = nullptr;
    auto document = makeDocumentWith (generator, "Generator");
    engine->renderingContext.frameInformation.number.setValue (42);

    RenderCompoGraphicsOutputCallback callback (*engine);
    callback.textureGenerator.set (generator, false);
    auto& window = makeWindow (*engine, 640, 480, true);

    // Not a composition: identity matrices and the generator's frame.
    plain.metadata.projectionMatrix.setMatrix (glm::mat4 (2.0f));
    callback.render (context, window);

    ASSERT_EQ (plain.sent.size(), 1u);
    EXPECT_EQ (plain.sent[0].texture, &texture);
    EXPECT_EQ (plain.sent[0].width, 1920);
    EXPECT_EQ (plain.sent[0].height, 1080);
    EXPECT_EQ (plain.sent[0].gamma, 1.0);
    EXPECT_EQ (plain.metadata.frameNumber.getValue(), 42);
    EXPECT_TRUE (plain.metadata.projectionMatrix.isIdentity());
    EXPECT_TRUE (plain.metadata.viewMatrix.isIdentity());
    EXPECT_EQ (context.clears, 1);

    // Muted or not initialised: nothing, and their metadata stays.
    EXPECT_TRUE (muted.sent.empty());
    EXPECT_TRUE (closed.sent.empty());
    // The current frame is 42, so a 0 here means that the muted device was skipped before its
    // metadata was filled, not just before its output.
    EXPECT_EQ (muted.metadata.frameNumber.getValue(), 0);

    // A composition: its camera's matrices.
    services.compo = generator;
    services.projection = glm::mat4 (3.0f);
    services.view = glm::mat4 (1.0f);
    // glm stores matrices by column, so index 3 is the fourth column, which holds the translation:
    // x 1, y 2, z 3.
    services.view[3] = glm::vec4 (1.0f, 2.0f, 3.0f, 1.0f);     // a translation
    callback.render (context, window);
    EXPECT_EQ (plain.metadata.projectionMatrix.getMatrix(), services.projection);
    EXPECT_EQ (plain.metadata.viewMatrix.getMatrix(), services.view);

    // A generator that yields no texture still goes through the devices.
    services.texture = nullptr;
    callback.render (context, window);
    // One entry for each of the three render calls. Sending a null texture lets a device know that
    // there is nothing to show, instead of leaving it uncalled.
    ASSERT_EQ (plain.sent.size(), 3u);
    EXPECT_EQ (plain.sent[2].texture, nullptr);
}

TEST_F (PalvoSDKRenderingEngineCallbacksTest, TheFirstGraphicsUserUpdatesTheGeneratorAndEveryUseEnds)
{
    ElementTestLeaf* generator = nullptr;
    auto document = makeDocumentWith (generator, "Gen");
    // Starting inactive makes the effect of the first user visible: the generator can be active
    // below only because the render switched it on.
    generator->activation.setValue (zek::ActivationState::inactive);
    auto& window = makeWindow (*engine, 64, 64, true);

    auto first = std::make_unique<RenderCompoGraphicsOutputCallback> (*engine);
    first->textureGenerator.set (generator, false);
    // Taking the calls also empties the log, so what the set-up recorded cannot be mistaken for
    // the update made by the first render.
    elementtest::takeCalls();
    first->render (context, window);

    EXPECT_EQ (first->document.get(), document.get());
    EXPECT_EQ (document->numGraphicsUsers.getValue(), 1);
    EXPECT_EQ (generator->activation.getValue(), zek::ActivationState::active);
    EXPECT_TRUE (elementtest::takeCalls().contains ("preUpdate Gen"));

    // Later frames and a second user: no update of their own.
    first->render (context, window);
    RenderCompoGraphicsOutputCallback second (*engine);
    second.textureGenerator.set (generator, false);
    second.render (context, window);
    EXPECT_EQ (document->numGraphicsUsers.getValue(), 2);
    // The log was emptied after the first frame, so this covers both the repeated frame of the
    // first callback and the first frame of the second one. Another update in either would advance
    // the generator twice.
    EXPECT_FALSE (elementtest::takeCalls().contains ("preUpdate"));

    // Deinitialised, or following no generator: the use ends.
    second.deinitialize (zek::getCurrentExecutionContext());
    EXPECT_EQ (document->numGraphicsUsers.getValue(), 1);
    EXPECT_EQ (second.document.get(), nullptr);

    // A callback that goes without being deinitialised ends its use too.
    first.reset();
    EXPECT_EQ (document->numGraphicsUsers.getValue(), 0);

    RenderCompoGraphicsOutputCallback third (*engine);
    third.textureGenerator.set (generator, false);
    third.render (context, window);
    EXPECT_EQ (document->numGraphicsUsers.getValue(), 1);
    // Clearing the generator is followed by a render, because it is the next frame that compares
    // the generator with the document in use and ends that use.
    third.textureGenerator.set (nullptr, false);
    third.render (context, window);
    EXPECT_EQ (document->numGraphicsUsers.getValue(), 0);
}

TEST_F (PalvoSDKRenderingEngineCallbacksTest, WithAProjectOnlyItsPipelineOutputsAreSent)
{
    // Four devices cover the outcomes: a texture, a null texture from an inactive rasterizer, a
    // null texture for lack of a rasterizer, and no call at all when muted.
    auto& fed = addOutput();
    auto& idle = addOutput();       // its rasterizer is switched off
    auto& unfed = addOutput();      // no rasterizer feeds it
    auto& muted = addOutput (true, true);

    UniformTexture compoTexture, pipelineTexture;
    auto* project = install (make<Project> ("Project", "Project"));
    std::unique_ptr<ElementTestLeaf> activeRasterizer (make<ElementTestLeaf> ("ElementTestLeaf", "A"));
    std::unique_ptr<ElementTestLeaf> idleRasterizer (make<ElementTestLeaf> ("ElementTestLeaf", "B"));
    idleRasterizer->activation.setValue (zek::ActivationState::inactive);

    services.project = project;
    // The muted device shares the active rasterizer and the inactive rasterizer has a texture too.
    // Thus muting alone explains why the one gets no call, and inactivity alone why the other gets
    // a null texture.
    services.rasterizerOfDevice = { { &fed, activeRasterizer.get() }, { &idle, idleRasterizer.get() }, { &muted, activeRasterizer.get() } };
    services.textureOfRasterizer = { { activeRasterizer.get(), &pipelineTexture }, { idleRasterizer.get(), &pipelineTexture } };
    services.texture = &compoTexture;
    // The generator's gamma differs from 2.2 so that the check below can tell that the project
    // path does not take it.
    services.gamma = 1.0;

    // Both a project and a diffused generator.
    ElementTestLeaf* generator = nullptr;
    auto document = makeDocumentWith (generator, "Generator");
    RenderingEngineGraphicsOutputCallback callback (*engine);
    callback.compoCallback.textureGenerator.set (generator, false);
    callback.projectCallback.project.set (project, false);
    auto& window = makeWindow (*engine, 1920, 1080, true);

    // Not updated yet: nothing is sent, the compo callback is not asked either.
    callback.render (context, window);
    EXPECT_TRUE (fed.sent.empty() && idle.sent.empty() && unfed.sent.empty());
    // No graphics user means that the compo callback never took hold of the generator's document:
    // a project that is set but not ready does not fall back to the generator. The window is still
    // cleared, so it shows black meanwhile.
    EXPECT_EQ (document->numGraphicsUsers.getValue(), 0);
    EXPECT_EQ (context.clears, 1);

    // The frame loads and updates the project, which opens the first gate. The pipeline renderer
    // is the second one and is tested on its own next.
    runFrame();
    ASSERT_TRUE (project->isLoaded());
    ASSERT_GE (project->getLastUpdateFrame(), 0);

    // No pipeline renderer yet: still nothing.
    services.hasPipelineRenderer = false;
    callback.render (context, window);
    EXPECT_TRUE (fed.sent.empty());
    services.hasPipelineRenderer = true;

    callback.render (context, window);
    // Exactly one entry also confirms that the two earlier renders sent nothing.
    ASSERT_EQ (fed.sent.size(), 1u);
    EXPECT_EQ (fed.sent[0].texture, &pipelineTexture);
    EXPECT_EQ (fed.sent[0].gamma, 2.2);
    ASSERT_EQ (idle.sent.size(), 1u);
    EXPECT_EQ (idle.sent[0].texture, nullptr);     // called all the same
    ASSERT_EQ (unfed.sent.size(), 1u);
    EXPECT_EQ (unfed.sent[0].texture, nullptr);
    EXPECT_TRUE (muted.sent.empty());
    EXPECT_EQ (document->numGraphicsUsers.getValue(), 0);
    EXPECT_EQ (callback.compoCallback.getRenderer(), nullptr);
    EXPECT_EQ (context.flushes, 0);     // no flush strategy
}

TEST_F (PalvoSDKRenderingEngineCallbacksTest, TheFlushComesBeforeOrAfterEachDevicesOutput)
{
    auto* project = install (make<Project> ("Project", "Project"));
    // The project needs one frame before its callback sends anything, as the previous test shows.
    // No rasterizer is listed here, but the device is still called with a null texture, which is
    // enough to observe the order of flushes.
    runFrame();
    services.project = project;

    auto& device = addOutput();
    RenderProjectGraphicsOutputCallback callback (*engine);
    callback.project.set (project, false);
    auto& window = makeWindow (*engine, 64, 64, true);

    // The second value is the number of flushes already made when the device is called: 1 when the
    // flush comes first, 0 when it comes after. With afterSwap this callback does not flush at
    // all, so the total stays 0 as well.
    for (const auto& [strategyValue, flushesBeforeOutput] : { std::pair { (int) FlushStrategy::beforeGraphicsOutput, 1 },
                                                              std::pair { (int) FlushStrategy::afterGraphicsOutput, 0 },
                                                              std::pair { (int) FlushStrategy::afterSwap, 0 } })
    {
        SCOPED_TRACE (strategyValue);
        engine->configuration.general.flushStrategy.setValue (strategyValue);
        context.flushes = 0;
        device.sent.clear();
        // The device reads the context's counter through this pointer at the moment of its output.
        // The total after the frame could not tell a flush before from a flush after.
        device.flushesAtOutput = &context.flushes;
        callback.render (context, window);
        ASSERT_EQ (device.sent.size(), 1u);
        EXPECT_EQ (device.flushesSeen, flushesBeforeOutput);
        EXPECT_EQ (context.flushes, strategyValue == FlushStrategy::afterSwap ? 0 : 1);
    }
}

TEST_F (PalvoSDKRenderingEngineCallbacksTest, EachWindowGetsOneCallbackWithTheSessionsProjectAndTheDiffusedGenerator)
{
    RenderingEngine rendering;
    // One configuration for two windows: the second has none of its own but must still receive a
    // callback.
    addWindowConfiguration (rendering, { 0, 0, 640, 480 });
    auto& window = addWindow (rendering);
    auto& beyond = addWindow (rendering);

    auto* dataRoot = new DataRootDirectory();
    service.dataSpace.setRootObject (dataRoot, true);
    dataRoot->session.set (new Session(), true);

    // A plain leaf serves as the project, since what is checked is only that the callback points
    // to the content of the session's project file.
    ElementTestLeaf* projectElement = nullptr;
    auto projectDocument = makeDocumentWith (projectElement, "Project");
    dataRoot->getSession()->projectFile.setFile (projectDocument.get());

    ElementTestLeaf* generator = nullptr;
    auto generatorDocument = makeDocumentWith (generator, "Generator");
    rendering.currentlyDiffusedTextureGenerator.set (generator, false);

    rendering.configureGraphicsWindows();

    for (auto* w : { &window, &beyond })
    {
        auto* callback = dynamic_cast<RenderingEngineGraphicsOutputCallback*> (w->callback.get());
        ASSERT_NE (callback, nullptr);
        EXPECT_EQ (callback->engine.get(), &rendering);
        EXPECT_EQ (callback->projectCallback.project.get(), projectElement);
        EXPECT_EQ (callback->compoCallback.textureGenerator.get(), generator);
    }

    // Kept from frame to frame; the project goes with the session's.
    auto* kept = window.callback.get();
    dataRoot->getSession()->projectFile.setFile (nullptr);
    rendering.configureGraphicsWindows();
    EXPECT_EQ (window.callback.get(), kept);
    EXPECT_EQ (dynamic_cast<RenderingEngineGraphicsOutputCallback*> (kept)->projectCallback.project.get(), nullptr);

    // Another kind of callback is replaced.
    window.callback.set (new RenderCompoGraphicsOutputCallback(), true);
    rendering.configureGraphicsWindows();
    EXPECT_NE (dynamic_cast<RenderingEngineGraphicsOutputCallback*> (window.callback.get()), nullptr);
}

//==============================================================================
TEST_F (PalvoSDKRenderingEngineCallbacksTest, OnARealContextAnOffWindowLeavesTheViewportAndAnOnWindowCoversItself)
{
    // Declared before the callback and so destroyed after it: the callback's renderer is tied to
    // this context and must go while the context is still there.
    SurfacelessGraphicsContext surfaceless;
    ASSERT_TRUE (surfaceless.isValid()) << surfaceless.error;
    auto& gl = *surfaceless.gl;
    auto* native = surfaceless.native;

    auto viewport = [&]
    {
        GLint box[4] = {};
        // The driver itself is asked, so the check rests on the state OpenGL really has and not on
        // what the wrapper believes it set.
        native->getFunctionTable().gl().GetIntegerv (GL_VIEWPORT, box);
        return graphics::GraphicsRectangle { box[0], box[1], box[2], box[3] };
    };

    // What the window's own frame buffer would be: 16 x 16 pixels, red to begin with.
    auto& api = native->getFunctionTable().gl();
    GLuint frameBuffer = 0, colour = 0;
    api.GenFramebuffers (1, &frameBuffer);
    api.GenRenderbuffers (1, &colour);
    api.BindRenderbuffer (GL_RENDERBUFFER, colour);
    api.RenderbufferStorage (GL_RENDERBUFFER, GL_RGBA8, 16, 16);
    api.BindFramebuffer (GL_FRAMEBUFFER, frameBuffer);
    api.FramebufferRenderbuffer (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // Red differs from the black of the callback in a way one pixel can show: it stays 255 0 0 255
    // if nothing is drawn and turns to 0 0 0 255 once the window is cleared.
    api.ClearColor (1.0f, 0.0f, 0.0f, 1.0f);
    api.Clear (GL_COLOR_BUFFER_BIT);
    auto firstPixel = [&]
    {
        GLubyte rgba[4] = {};
        api.ReadPixels (0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return juce::String ((int) rgba[0]) + " " + juce::String ((int) rgba[1]) + " " + juce::String ((int) rgba[2])
               + " " + juce::String ((int) rgba[3]);
    };

    auto& output = addOutput();
    auto& window = makeWindow (*engine, 1280, 720, false);
    RenderingEngineGraphicsOutputCallback callback (*engine);

    // These numbers match neither the window nor the frame buffer, so any viewport set by the
    // callback would show.
    gl.setViewport ({ 3, 4, 50, 60 });
    callback.render (gl, window);
    EXPECT_EQ (viewport(), (graphics::GraphicsRectangle { 3, 4, 50, 60 }));
    EXPECT_EQ (firstPixel(), "255 0 0 255");
    EXPECT_TRUE (output.sent.empty());

    window.configuration.enableOutput.setValue (true);
    // The viewport becomes much larger than the 16 x 16 buffer, which OpenGL allows. A clear is
    // not bounded by the viewport, so pixel 0, 0 is covered either way.
    callback.render (gl, window);
    EXPECT_EQ (viewport(), (graphics::GraphicsRectangle { 0, 0, 1280, 720 }));
    ASSERT_EQ (output.sent.size(), 1u);
    ASSERT_NE (callback.compoCallback.getRenderer(), nullptr);
    EXPECT_EQ (callback.compoCallback.getRenderer()->getGraphicsContext(), &gl);
    EXPECT_EQ (firstPixel(), "0 0 0 255");     // cleared to opaque black
    // OpenGL keeps an error until it is asked for, so this one question also covers the calls made
    // inside the callback.
    EXPECT_EQ (api.GetError(), (GLenum) GL_NO_ERROR);

    api.BindFramebuffer (GL_FRAMEBUFFER, 0);
    api.DeleteFramebuffers (1, &frameBuffer);
    api.DeleteRenderbuffers (1, &colour);
}

} // namespace
} // namespace palvo::enginetest
