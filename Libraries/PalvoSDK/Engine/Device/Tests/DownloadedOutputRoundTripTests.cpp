// The test plug-in's read-back output on a real graphics context (EGL surfaceless): the content
// comes back from the graphics card in memory, at once or one frame late, and the frame metadata the
// engine gave the output, written into the last rows of the kept frame, reads back as it was sent;
// written as raw frame files, the frames play through the plug-in's file-fed input, metadata and all.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "Graphics/Type/PixelColorSpace.h"
#include "PalvoSDK/Engine/Device/Video/Tests/VideoOutputTestSupport.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Engine/Device/FrameAccuracyStatistics.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"

#include <thread>

namespace palvo::videooutputtest
{
namespace
{

/** The object model with the test plug-in loaded, an engine on a rendering service of the test's
    thread, and a graphics context of its own, current on that thread. */
class PalvoSDKDownloadedOutputRoundTripTest : public enginetest::EngineModelTest
{
protected:
    void SetUp() override
    {
        service.engineSpace.setRootObject (engine, true);
        juce::String error;
        ASSERT_TRUE (DynamicallyLinkedPluginLibrary::load (*zek::TopLevelLibrary::getInstance(), test::getTestPluginModule(), error)) << error;
        // The engine's programs compile on the context, and the service's standard resources give
        // the read-back's full-frame passes their square.
        graphicsContext = std::make_unique<test::ShaderTestGraphicsContext> ("DownloadedOutputRoundTrip", "Common.pglsl",
                                                                             juce::StringArray { "color0", "color1", "color2", "color3" });
        ASSERT_TRUE (graphicsContext->isInitialised()) << "no EGL surfaceless context";
        // llvmpipe reports no video memory: the frame buffers of the read-back need room.
        graphicsContext->properties.videoRamUsage.setBound (8ull << 30);
        auto* resources = new GraphicsStandardResources();
        resources->initialize (*graphicsContext->context);
        service.standardResources.set (resources, false);
    }

    void TearDown() override
    {
        service.engineSpace.clear();
        textures.clear();
        pixels.clear();
        sources.clear();

        if (auto* resources = dynamic_cast<GraphicsStandardResources*> (service.standardResources.get()))
            if (graphicsContext != nullptr && graphicsContext->context != nullptr)
                resources->release (*graphicsContext->context);

        service.standardResources.set (nullptr, false);
        graphicsContext.reset();

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            DynamicallyLinkedPluginLibrary::unloadPlugins (*topLevel);
    }

    /** A width × height RGBA texture on the context, every pixel the bytes r, g, b, 255. */
    Sampler2dTexture& makeContent (int width, int height, juce::uint8 r, juce::uint8 g, juce::uint8 b)
    {
        const graphics::PixelFormat rgba (graphics::PixelColorSpace::rgba, 0, 0, zek::BufferComponentType::uint8);
        // The texture takes its pixels from the source when it is first used: the source stays.
        sources.push_back (std::make_unique<graphics::OwnedColor2dBuffer> (rgba, width, height));
        auto& source = *sources.back();
        auto* bytes = source.lockForWriting();

        for (int i = 0; i < width * height; ++i)
        {
            bytes[i * 4] = r;
            bytes[i * 4 + 1] = g;
            bytes[i * 4 + 2] = b;
            bytes[i * 4 + 3] = 255;
        }

        source.unlockWriting (bytes);
        pixels.push_back (graphicsContext->context->createPixel2dBuffer ({ &source }, 0));
        textures.push_back (std::make_unique<Sampler2dTexture>());
        textures.back()->setPixelBuffer (pixels.back().get());
        return *textures.back();
    }

    /** The plug-in's output, in the engine, open on the context at width × height; null when the
        plug-in has no such class. */
    DownloadedVideoOutputDevice* addOutput (int width, int height)
    {
        auto* cls = zek::findClass ("PluginTestDownloadedOutput");
        auto* device = cls != nullptr ? dynamic_cast<DownloadedVideoOutputDevice*> (cls->createObject()) : nullptr;

        if (device == nullptr)
            return nullptr;

        engine->devices.append (device, true);
        device->resolution.setSize (width, height);
        device->setGraphicsContext (graphicsContext->context.get());
        device->openIfClosed();
        return device;
    }

    /** The frames the output kept, oldest first. */
    static std::vector<graphics::Color2dBuffer*> keptFrames (Device& device)
    {
        std::vector<graphics::Color2dBuffer*> frames;

        if (auto* kept = dynamic_cast<zek::ObjectOwnedVector*> (device.findVariable ("keptFrames")))
            for (int i = 0; i < kept->getNumElements(); ++i)
                frames.push_back (dynamic_cast<graphics::Color2dBuffer*> (kept->getElement (i)));

        return frames;
    }

    /** The bytes of pixel (x, y) of a kept frame, in memory order, as "r g b a". */
    static juce::String pixelText (graphics::Color2dBuffer& buffer, int x, int y)
    {
        const auto* bytes = buffer.lockForReading();
        const auto* pixel = bytes + (size_t) y * (size_t) buffer.getLineStride() + (size_t) x * 4;
        const auto text = juce::String (pixel[0]) + " " + juce::String (pixel[1]) + " " + juce::String (pixel[2]) + " "
                          + juce::String (pixel[3]);
        buffer.unlockReading (bytes);
        return text;
    }

    static juce::int64 counter (Device& device, const char* name)
    {
        auto* variable = dynamic_cast<zek::PositiveInteger*> (device.findVariable (name));
        return variable != nullptr ? variable->getValue() : -1;
    }

    RenderingService service { "rendering", { true, {} } };
    const zek::Service::ScopedCurrent onRendering { &service };
    Engine* engine = new Engine();
    std::unique_ptr<test::ShaderTestGraphicsContext> graphicsContext;
    std::vector<std::unique_ptr<graphics::OwnedColor2dBuffer>> sources;
    std::vector<std::shared_ptr<graphics::ColorGLPixel2dBuffer>> pixels;
    std::vector<std::unique_ptr<Sampler2dTexture>> textures;
    ListingRenderer renderer;
};

//==============================================================================
TEST_F (PalvoSDKDownloadedOutputRoundTripTest, TheContentComesBackAtOnceOrOneFrameLate)
{
    auto* opened = addOutput (64, 40);
    ASSERT_NE (opened, nullptr);
    auto& output = *opened;
    ASSERT_TRUE (output.isOpen());
    auto& red = makeContent (64, 40, 200, 10, 20);
    auto& blue = makeContent (64, 40, 5, 30, 180);

    output.outputFrame (renderer, &red, 64.0f, 40.0f);
    auto frames = keptFrames (output);
    ASSERT_EQ (frames.size(), 1u);
    ASSERT_NE (frames[0], nullptr);
    EXPECT_EQ (frames[0]->getWidth(), 64);
    EXPECT_EQ (frames[0]->getHeight(), 40);
    EXPECT_EQ (pixelText (*frames[0], 0, 0), "200 10 20 255");
    EXPECT_EQ (pixelText (*frames[0], 63, 39), "200 10 20 255");

    // Asynchronous: the first frame after the switch delivers nothing, the next one the frame before.
    output.asynchronousDownload.setValue (true);
    output.getFrameDownloader().reset();
    output.outputFrame (renderer, &blue, 64.0f, 40.0f);
    EXPECT_EQ (counter (output, "numEmptyDeliveries"), 1);
    EXPECT_EQ (keptFrames (output).size(), 1u);

    output.outputFrame (renderer, &red, 64.0f, 40.0f);
    frames = keptFrames (output);
    ASSERT_EQ (frames.size(), 2u);
    EXPECT_EQ (pixelText (*frames[1], 10, 10), "5 30 180 255") << "the previous frame";
    EXPECT_EQ (counter (output, "numDeliveries"), 3);

    // Muted: nothing is read back.
    output.mute.setValue (true);
    output.outputFrame (renderer, &blue, 64.0f, 40.0f);
    EXPECT_EQ (counter (output, "numDeliveries"), 3);
}

TEST_F (PalvoSDKDownloadedOutputRoundTripTest, TheMetadataWrittenIntoAKeptFrameReadsBackAsSent)
{
    auto* opened = addOutput (64, 40);
    ASSERT_NE (opened, nullptr);
    auto& output = *opened;
    ASSERT_TRUE (output.isOpen());
    auto* metadata = dynamic_cast<VideoFrameMetadata*> (output.findVariable ("metadata"));
    auto* embed = dynamic_cast<zek::Boolean*> (output.findVariable ("embedMetadata"));
    ASSERT_NE (metadata, nullptr);
    ASSERT_NE (embed, nullptr);
    embed->setValue (true);

    glm::mat4 projection (1.0f), view (1.0f);
    projection[0][0] = 1.5f;
    projection[2][3] = -1.0f;
    view[3] = glm::vec4 (0.25f, -2.0f, 10.0f, 1.0f);
    metadata->frameNumber.setValue (123456);
    metadata->cameraId.setValue (3);
    metadata->projectionMatrix.setMatrix (projection);
    metadata->viewMatrix.setMatrix (view);

    output.outputFrame (renderer, &makeContent (64, 40, 90, 90, 90), 64.0f, 40.0f);
    const auto frames = keptFrames (output);
    ASSERT_EQ (frames.size(), 1u);

    // 1120 cells at 64 a row: the last 18 rows; the rows above keep the picture.
    EXPECT_EQ (pixelText (*frames[0], 5, 21), "90 90 90 255");

    VideoFrameMetadata received;
    juce::String error;
    ASSERT_TRUE (received.decodeFromColorBuffer (*frames[0], 0.5f, error)) << error;
    EXPECT_EQ (received.frameNumber.getValue(), 123456);
    EXPECT_EQ (received.cameraId.getValue(), 3);
    EXPECT_EQ (received.projectionMatrix.getMatrix(), projection);
    EXPECT_EQ (received.viewMatrix.getMatrix(), view);

    // Without embedding, the picture reads as no metadata.
    embed->setValue (false);
    output.outputFrame (renderer, &makeContent (64, 40, 90, 90, 90), 64.0f, 40.0f);
    EXPECT_FALSE (received.decodeFromColorBuffer (*keptFrames (output).back(), 0.5f, error));
    EXPECT_EQ (error, "Could not properly decode frame metadata");
}

TEST_F (PalvoSDKDownloadedOutputRoundTripTest, FramesGoFromTheOutputThroughFilesIntoTheInputMetadataIncluded)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("OutputToInput", "");
    ASSERT_TRUE (folder.createDirectory());
    struct FolderRemover { juce::File f; ~FolderRemover() { f.deleteRecursively(); } } remover { folder };

    auto* opened = addOutput (64, 40);
    ASSERT_NE (opened, nullptr);
    auto& output = *opened;
    auto* metadata = dynamic_cast<VideoFrameMetadata*> (output.findVariable ("metadata"));
    auto* embed = dynamic_cast<zek::Boolean*> (output.findVariable ("embedMetadata"));
    auto* outputFolder = dynamic_cast<zek::StringObject*> (output.findVariable ("framesFolder"));
    ASSERT_TRUE (metadata != nullptr && embed != nullptr && outputFolder != nullptr);
    embed->setValue (true);
    outputFolder->setValue (folder.getFullPathName());

    // Five frames of different colours whose numbers jump, repeat and go back.
    const juce::int64 numbers[] = { 5, 6, 6, 9, 3 };

    for (int i = 0; i < 5; ++i)
    {
        metadata->frameNumber.setValue (numbers[i]);
        metadata->cameraId.setValue (i);
        output.outputFrame (renderer, &makeContent (64, 40, (juce::uint8) (40 * i), 7, 200), 64.0f, 40.0f);
    }

    EXPECT_EQ (counter (output, "numWrittenFrames"), 5);

    // The input plays the folder.
    auto* inputClass = zek::findClass ("FileVideoInputDevice");
    ASSERT_NE (inputClass, nullptr);
    auto* input = dynamic_cast<Pixel2dBufferVideoInputDevice*> (inputClass->createObject());
    ASSERT_NE (input, nullptr);
    engine->devices.append (input, true);

    const auto setText = [input] (const char* name, const juce::String& text)
    {
        if (auto* variable = dynamic_cast<zek::StringObject*> (input->findVariable (name)))
            variable->setValue (text);
        else
            ADD_FAILURE() << name;
    };

    const auto setNumber = [input] (const char* name, int value)
    {
        if (auto* variable = dynamic_cast<zek::PositiveInteger*> (input->findVariable (name)))
            variable->setValue (value);
        else
            ADD_FAILURE() << name;
    };

    setText ("framesFolder", folder.getFullPathName());
    setText ("frameLayout", "rgba");
    setNumber ("frameWidth", 64);
    setNumber ("frameHeight", 40);
    auto* readMetadata = dynamic_cast<zek::Boolean*> (input->findVariable ("readMetadata"));
    ASSERT_NE (readMetadata, nullptr);
    readMetadata->setValue (true);
    input->openIfClosed();
    ASSERT_TRUE (input->isOpen()) << input->status.message.get();

    // Its capture thread reads ahead at most 4 frames: each frame taken makes room for the next.
    auto* received = dynamic_cast<VideoFrameMetadata*> (input->findVariable ("frameMetadata"));
    auto* accuracy = dynamic_cast<FrameAccuracyStatistics*> (input->findVariable ("frameAccuracy"));
    ASSERT_TRUE (received != nullptr && accuracy != nullptr);

    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        // "Delivered <n> frames, ...": wait (5 s at most) until this frame has come.
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        const auto deliveredCount = [input]
        {
            const auto message = input->getPendingStatus().message.get();
            return message.startsWith ("Delivered ") ? message.fromFirstOccurrenceOf ("Delivered ", false, false).getIntValue() : 0;
        };

        while (deliveredCount() < i + 1 && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::yield();

        ASSERT_GE (deliveredCount(), i + 1) << input->getPendingStatus().message.get();

        Pixel2dBufferVideoInputDevice::FrameBuffers buffers;
        input->getFrameBuffers (buffers, 0);
        ASSERT_EQ (buffers.size(), 1u);
        EXPECT_EQ (pixelText (*buffers[0], 3, 2), juce::String (40 * i) + " 7 200 255");
        EXPECT_EQ (received->frameNumber.getValue(), numbers[i]);
        EXPECT_EQ (received->cameraId.getValue(), i);
    }

    EXPECT_EQ (accuracy->numMissings.getValue(), 1);
    EXPECT_EQ (accuracy->numDrops.getValue(), 1);
    EXPECT_EQ (accuracy->numBackdrops.getValue(), 1);
    input->closeIfOpen();
}

} // namespace
} // namespace palvo::videooutputtest
