#include "PalvoSDK/Engine/Device/StandardAudioDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Element/LocalElementObjectSpace.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Type/Canvas.h"

namespace palvo::enginetest
{
namespace
{

using PalvoSDKEngineTest = EngineModelTest;

TEST_F (PalvoSDKEngineTest, AnyObjectFindsItsEngineItsConfigurationAndItsRenderingContext)
{
    RenderingService service;
    auto* engine = new Engine();
    service.engineSpace.setRootObject (engine, true);
    auto& frame = engine->renderingContext.frameInformation;

    // Below the engine, at any depth; through the current service's space "engine" when parentless.
    EXPECT_EQ (findEngine (frame.rateCurve.values), engine);
    EXPECT_EQ (getEngineConfiguration (frame), &engine->configuration);
    EXPECT_EQ (findEngineConfiguration (frame), &engine->configuration);    // as the media types ask
    EXPECT_EQ (findRenderingContext (frame.time), &engine->renderingContext);

    Engine loose;
    EXPECT_EQ (findEngine (loose.renderingContext), &loose);

    FrameInformation parentless;
    EXPECT_EQ (findEngine (parentless), nullptr);
    EXPECT_EQ (getCurrentGraphicsContext(), nullptr);

    {
        const zek::Service::ScopedCurrent onRendering (&service);
        EXPECT_EQ (findEngine (parentless), engine);
        EXPECT_EQ (getEngineConfiguration (parentless), &engine->configuration);
        EXPECT_TRUE (isRunningInRenderingService());
        EXPECT_EQ (getCurrentGraphicsContext(), nullptr);    // no context made yet
    }

    EXPECT_FALSE (isRunningInRenderingService());

    // In the data space: a direct child of the session has no rendering context; an object deeper
    // below it has the engine's.
    const zek::Service::ScopedCurrent onRendering (&service);
    auto* dataRoot = new DataRootDirectory();
    service.dataSpace.setRootObject (dataRoot, true);
    auto* session = new Session();
    dataRoot->session.set (session, true);
    auto* server = new SessionServer();
    session->servers.append (server, true);

    EXPECT_EQ (findRenderingContext (session->projectFile), nullptr);
    EXPECT_EQ (findRenderingContext (session->servers, engine), nullptr);
    EXPECT_EQ (findEngine (server->hostName), engine);
    EXPECT_EQ (findRenderingContext (*server), &engine->renderingContext);
    EXPECT_EQ (findRenderingContext (server->hostName), &engine->renderingContext);
}

TEST_F (PalvoSDKEngineTest, ALocalSpaceTakesItsOwnersRenderingContextOrGoesOnFromTheOwnersParent)
{
    Engine engine;

    // An owner that declares a rendering context: an element of its local space takes that one.
    Engine owner;
    owner.setParent (&engine);
    LocalElementObjectSpace withContext;
    withContext.setParent (&owner);
    auto* element = new FrameInformation();
    withContext.setRootElement (element, nullptr);
    EXPECT_EQ (findRenderingContext (*element, &engine), &owner.renderingContext);

    // An owner without one: the search goes on from its parent, forgetting the engine given.
    FrameInformation plainOwner;
    plainOwner.setParent (&engine.renderingContext.frameInformation);
    LocalElementObjectSpace withoutContext;
    withoutContext.setParent (&plainOwner);
    auto* other = new FrameInformation();
    withoutContext.setRootElement (other, nullptr);
    Engine given;
    EXPECT_EQ (findRenderingContext (*other, &given), &engine.renderingContext);

    // An owner that is no one's: none.
    LocalElementObjectSpace orphan;
    auto* lost = new FrameInformation();
    orphan.setRootElement (lost, nullptr);
    EXPECT_EQ (findRenderingContext (*lost, &engine), nullptr);

    withContext.clearLocalSpace();
    withoutContext.clearLocalSpace();
    orphan.clearLocalSpace();
}

TEST_F (PalvoSDKEngineTest, CurrentFrameNamesTheFrameInformationAndTheTimeBaseIsTheRequestedRate)
{
    Engine engine;
    EXPECT_EQ (engine.findVariable ("currentFrame"), &engine.renderingContext.frameInformation);
    EXPECT_EQ (engine.findVariableIndex ("currentFrame"), -1);
    EXPECT_EQ (engine.findVariable ("configuration"), &engine.configuration);

    engine.configuration.general.requestedFrameRate.p.setValue (25);
    EXPECT_DOUBLE_EQ (engine.renderingContext.frameInformation.time.getFrameRate(), 25.0);
    EXPECT_EQ (&engine.getGraphicsContextConfiguration(), &engine.configuration.general.graphicsContextConfiguration);

    // Its frame timing locks on 40 ms frames.
    auto& frame = engine.renderingContext.frameInformation;
    EXPECT_DOUBLE_EQ (frame.getRequestedFrameDuration(), 0.04);

    for (int n = 0; n < 7; ++n)
        frame.computeFrameTime (nullptr, false, 1000.0 + 40.0 * n + (n % 2) * 3.0);

    EXPECT_TRUE (frame.clockSync.getValue());
    // Locked from the sixth frame on the fifth's reading (1.160 s), 40 ms a frame.
    EXPECT_DOUBLE_EQ (frame.time.getValue(), 1.160 + 2 * 0.04);
}

TEST_F (PalvoSDKEngineTest, AClockSourceChangedOnTheRenderingThreadRestartsTheFrameTiming)
{
    Engine engine;
    auto& frame = engine.renderingContext.frameInformation;

    for (int n = 0; n < 8; ++n)
        frame.computeFrameTime (nullptr, false, 1000.0 + 20.0 * n);

    ASSERT_TRUE (frame.clockSync.getValue());
    auto& source = engine.configuration.general.renderingClockAdvancedParameters.externalClockSource;

    // From another thread: nothing.
    source.deviceName.set ("Clock 1");
    EXPECT_TRUE (frame.clockSync.getValue());
    EXPECT_EQ (frame.number.getValue(), 8);

    RenderingService service;
    const zek::Service::ScopedCurrent onRendering (&service);
    source.deviceName.set ("Clock 2");
    EXPECT_FALSE (frame.clockSync.getValue());
    EXPECT_EQ (frame.number.getValue(), 0);

    // Other settings leave it alone.
    frame.computeFrameTime (nullptr, false, 3000.0);
    engine.configuration.general.renderingClockAdvancedParameters.useImperfectClock.setValue (true);
    EXPECT_EQ (frame.number.getValue(), 1);
}

//==============================================================================
class SortTestAudio : public StandardAudioDevice {};
class SortTestVideo : public VideoOutputDevice
{
public:
    void sendFrame (GraphicsRenderer&, Texture&) override {}
};

class SortTestAudioClass : public zek::CppClassOf<SortTestAudio, SortTestAudioClass>
{ public: SortTestAudioClass() : CppClassOf ({ "AudioDevice", false, {}, {} }) {} };
class SortTestVideoClass : public zek::CppClassOf<SortTestVideo, SortTestVideoClass>
{ public: SortTestVideoClass() : CppClassOf ({ "VideoOutputDevice", false, {}, {} }) {} };


TEST_F (PalvoSDKEngineTest, DevicesAreKeptGroupedByKindAndAnOrderedListIsLeftAlone)
{
    const ScopedTestClasses classes ("EngineSortTestDevices", { zek::registerClass<SortTestAudioClass> ("SortTestAudio"),
                                                                zek::registerClass<SortTestVideoClass> ("SortTestVideo") });
    {
        Engine engine;
        auto* audio = new SortTestAudio();
        auto* video = new SortTestVideo();

        engine.devices.append (audio, true);
        auto changes = engine.devices.getNumChanges();
        engine.devices.append (video, true);

        // Grouped by kind, the greater kind name first: the video output goes before the audio device.
        ASSERT_EQ (engine.devices.getNumElements(), 2);
        EXPECT_EQ (engine.devices.getElement (0), video);
        EXPECT_EQ (engine.devices.getElement (1), audio);
        EXPECT_EQ (engine.devices.getNumChanges() - changes, 2);    // the addition and the sort

        // Already in order: the addition alone.
        auto* secondAudio = new SortTestAudio();
        changes = engine.devices.getNumChanges();
        engine.devices.append (secondAudio, true);
        EXPECT_EQ (engine.devices.getNumChanges() - changes, 1);
        EXPECT_EQ (engine.devices.getElement (2), secondAudio);

        // Found by identifier: a null identifier equals a null one.
        EXPECT_EQ (engine.findDevice (nullptr), video);
        EXPECT_EQ (engine.findDeviceFactory ("Standard Video Output"), nullptr);
    }
}

} // namespace
} // namespace palvo::enginetest
