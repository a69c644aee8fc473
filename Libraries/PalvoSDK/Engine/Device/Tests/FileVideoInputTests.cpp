// The test plug-in's file-fed video input: frames made with ImageMagick (8-bit RGBA, and UYVY 4:2:2
// fields in pairs) are read by its capture thread, decoded on the rendering thread with their frame
// metadata and the accuracy of their frame numbers, and frames of the wrong size are refused.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "PalvoSDK/Engine/Device/FrameAccuracyStatistics.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputFrameAcquisition.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Frame/FrameInformation.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Tests/FrameMetadataTestPainter.h"
#include "PalvoSDK/Tests/SurfacelessGraphicsContext.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"
#include "Zek/Application/Program.h"

#include <thread>

namespace palvo::enginetest
{
namespace
{

// Plays frame files through the plug-in's file-fed input and checks what reaches the rendering
// side. A test writes its files into a fresh temporary folder, sets the device up by variable name
// and then opens it, which lets the device's capture thread start reading. The test's own thread
// acts as the rendering thread: it waits on the device's frame count or pending status, calls
// processFrame to take a frame, and then looks at the texture, metadata and counters. The tests
// share the one device, its folder and the engine objects that SetUp builds and TearDown takes
// apart in a fixed order.
class PalvoSDKFileVideoInputTest : public EngineModelTest
{
protected:
    void SetUp() override
    {
        program.addService (service);
        service.engineSpace.setRootObject (engine, true);

        gpu = std::make_unique<test::SurfacelessGraphicsContext>();
        ASSERT_TRUE (gpu->isValid()) << "no EGL surfaceless context";
        // release() makes gpu give up its pointer, so from here the context is reached through the
        // service. gpu itself stays until TearDown has cleared the service's pointer.
        service.graphicsContext.set (gpu->context.release(), false);

        juce::String error;
        // The class lookup below finds the device by name only once the plug-in is loaded.
        ASSERT_TRUE (DynamicallyLinkedPluginLibrary::load (*zek::TopLevelLibrary::getInstance(), test::getTestPluginModule(), error)) << error;
        auto* cls = zek::findClass ("FileVideoInputDevice");
        ASSERT_NE (cls, nullptr);
        // The test knows just the base class, so a class of that name with another base gives null
        // and stops the set-up here.
        input = dynamic_cast<Pixel2dBufferVideoInputDevice*> (cls->createObject());
        ASSERT_NE (input, nullptr);
        engine->devices.append (input, true);

        // An unused name keeps frames left by another run out of this one, which matters because
        // the device plays whatever the folder holds.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("FileVideoInput", "");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        // A failed assertion in SetUp still leads here, so input may be null. Closing comes first,
        // while the service, the context and the plug-in's code that the device works with still
        // exist.
        if (input != nullptr)
            input->closeIfOpen();

        // The model goes before the plug-in is unloaded below: the device's code, its destructor
        // included, lives in that module.
        service.engineSpace.clear();
        program.removeService (service);
        service.graphicsContext.set (nullptr, false);
        gpu.reset();

        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            DynamicallyLinkedPluginLibrary::unloadPlugins (*topLevel);

        folder.deleteRecursively();
    }

    /** The plug-in device's variable of that name as a T (the test cannot name the plug-in's class). */
    template <class T>
    T& setting (const char* name)
    {
        // A missing variable and one of another type both give null, and so the same failure
        // naming the variable.
        auto* variable = dynamic_cast<T*> (input->findVariable (name));
        EXPECT_NE (variable, nullptr) << name;
        // With no match, callers get this object, so the test goes on to report its failure
        // instead of dereferencing null. There is one for each T, kept between calls.
        static T none;
        return variable != nullptr ? *variable : none;
    }

    /** A frame file of colour made by ImageMagick ("rgba:" or "uyvy:"), width × height. */
    juce::File convert (const juce::String& colour, int width, int height, const juce::String& format, const juce::String& name)
    {
        const auto target = folder.getChildFile (name);
        juce::ChildProcess process;
        // The format prefix, not the file's extension, chooses the encoding. The files are bare
        // pixels: 64 x 32 in RGBA is 8192 bytes, 64 x 16 in UYVY is 2048.
        const juce::StringArray arguments { "convert", "-size", juce::String (width) + "x" + juce::String (height), "xc:" + colour,
                                            "-depth", "8", format + target.getFullPathName() };
        EXPECT_TRUE (process.start (arguments, juce::ChildProcess::wantStdErr)) << arguments.joinIntoString (" ");
        // This blocks until the process has ended, so the exit code and the file are looked at
        // only afterwards.
        const auto output = process.readAllProcessOutput();
        EXPECT_EQ (process.getExitCode(), 0u) << output;
        EXPECT_TRUE (target.existsAsFile()) << arguments.joinIntoString (" ") << "\n" << output;
        return target;
    }

    /** Paints metadata of frame number into an 8-bit RGBA frame file, as a sender embeds it. */
    static void paintFrameNumber (const juce::File& file, int width, int height, juce::int32 number)
    {
        graphics::OwnedColor2dBuffer buffer (graphics::PixelFormat (graphics::PixelColorSpace::rgba, 0, 0, zek::BufferComponentType::uint8),
                                             width, height);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        // Guards the copy below: the file must hold exactly the buffer's bytes, 64 x 32 x 4 = 8192
        // for the frames used here. A failure leaves only this helper, and the calling test runs
        // on.
        ASSERT_EQ (bytes.getSize(), (size_t) buffer.getDataSize());
        auto* pixels = buffer.lockForReadWrite();
        std::memcpy (pixels, bytes.getData(), bytes.getSize());
        buffer.unlockReadWrite (pixels);
        // Camera 4 and a view matrix with 3 on its diagonal are what the RGBA test expects to read
        // back, so change them together.
        ASSERT_TRUE (test::paintFrameMetadataRgba8 (buffer, test::makeFrameMetadataWords (number, 4, glm::mat4 (1.0f), glm::mat4 (3.0f))));
        pixels = buffer.lockForReadWrite();
        ASSERT_TRUE (file.replaceWithData (pixels, bytes.getSize()));
        buffer.unlockReadWrite (pixels);
    }

    /** Waits (10 s at most) until the capture thread has delivered count frames; whether it did. */
    bool waitForFrames (juce::uint64 count)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;

        // The count is a lower bound: the capture thread may read ahead of the frames taken, so
        // more than count may have come.
        while (input->getFrameStatistics().getCount() < count)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            std::this_thread::yield();
        }

        return true;
    }

    /** Waits (10 s at most) until the pending status says text; whether it did. */
    bool waitForStatus (const juce::String& text)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;

        // The whole text must match, counts included; a status that stops at other numbers runs
        // into the deadline.
        while (input->getPendingStatus().message.get() != text)
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            std::this_thread::yield();
        }

        return true;
    }

    // Sets all six settings, so nothing is left from an earlier call. Call it before opening. The
    // height is that of the whole frame even when interlaced: 32 for field files of 16 rows.
    void configure (const juce::String& layout, int width, int height, bool interlaced, bool readMetadata)
    {
        setting<zek::StringObject> ("framesFolder").setValue (folder.getFullPathName());
        setting<zek::StringObject> ("frameLayout").setValue (layout);
        setting<zek::PositiveInteger> ("frameWidth").setValue (width);
        setting<zek::PositiveInteger> ("frameHeight").setValue (height);
        setting<zek::Boolean> ("interlaced").setValue (interlaced);
        setting<zek::Boolean> ("readMetadata").setValue (readMetadata);
    }

    zek::Program program { "File Video Input Tests" };
    RenderingService service { "rendering", { true, {} } };
    // Makes the service current on the test's thread. Declared after the service, it is destroyed
    // before it.
    const zek::Service::ScopedCurrent onRendering { &service };
    Engine* engine = new Engine();
    std::unique_ptr<test::SurfacelessGraphicsContext> gpu;
    // Null until SetUp has created the device. The fixture never deletes it; it is handed to the
    // engine's device list.
    Pixel2dBufferVideoInputDevice* input = nullptr;
    juce::File folder;
    FrameInformation frame;
};

//==============================================================================
TEST_F (PalvoSDKFileVideoInputTest, RgbaFramesArriveInOrderWithTheirMetadataAndFrameAccuracy)
{
    // After 5 and 6 come one repeat (6, 6), one jump (6 to 9) and one step back (9 to 3). Each of
    // the three counters is expected to be 1, so the jump counts once although it skips both 7 and
    // 8.
    const juce::int32 numbers[] = { 5, 6, 6, 9, 3 };
    const char* colours[] = { "red", "lime", "blue", "white", "gray" };

    for (int i = 0; i < 5; ++i)
    {
        const auto file = convert (colours[i], 64, 32, "rgba:", "frame" + juce::String (i) + ".rgba");
        paintFrameNumber (file, 64, 32, numbers[i]);
    }

    configure ("rgba", 64, 32, false, true);
    input->openIfClosed();
    ASSERT_TRUE (input->isOpen()) << input->status.getMessage();

    auto& metadata = setting<VideoFrameMetadata> ("frameMetadata");
    auto& accuracy = setting<FrameAccuracyStatistics> ("frameAccuracy");

    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        // Waiting and taking alternate, because a capture thread that reads ahead only so far
        // needs frames taken before it can deliver all five.
        ASSERT_TRUE (waitForFrames ((juce::uint64) i + 1)) << input->getPendingStatus().message.get();
        input->processFrame (frame);
        EXPECT_EQ (input->size.toString(), "64x32");

        auto* texture = input->getFrameTexture (false, 0);
        ASSERT_NE (texture, nullptr);
        auto& set = input->getFrameAcquisition()->getDecoderSetA();
        // A progressive frame needs no deinterlacing, so the texture handed out is set A's decoder
        // itself.
        EXPECT_EQ (texture, set.getDecoderTexture());
        EXPECT_EQ (set.getDecoderTexture()->getClass()->getClassExpressionText(), "ApplyColorMatrix");
        auto* upload = set.getSamplerInputs().front()->pixelBuffer.get();
        ASSERT_NE (upload, nullptr);
        EXPECT_EQ (upload->getWidth(), 64u);
        // Later frames may already have been captured, so this shows that the metadata belongs to
        // the frame just taken, not to the newest one read.
        EXPECT_EQ (metadata.frameNumber.getValue(), numbers[i]);
        EXPECT_EQ (metadata.cameraId.getValue(), 4);
    }

    // The last delivery can be counted before the capture thread reports the end of the folder,
    // hence another wait.
    EXPECT_TRUE (waitForStatus ("Delivered 5 frames, refused 0, done"));
    EXPECT_EQ (accuracy.numMissings.getValue(), 1);
    EXPECT_EQ (accuracy.numDrops.getValue(), 1);
    EXPECT_EQ (accuracy.numBackdrops.getValue(), 1);
    EXPECT_FLOAT_EQ (metadata.viewMatrix.getMatrix()[2][2], 3.0f);

    // No new frame: the last one is given again, and its metadata is not counted twice.
    EXPECT_NE (input->getFrameTexture (false, 0), nullptr);
    EXPECT_EQ (accuracy.numMissings.getValue(), 1);

    // With nothing left to take, processFrame must not raise the count.
    input->processFrame (frame);
    EXPECT_EQ (input->frameCountAndRate.count.getValue(), 5);

    input->closeIfOpen();
    EXPECT_EQ (input->size.toString(), "0x0");
    EXPECT_EQ (input->getFrameTexture (false, 0), nullptr);
}

TEST_F (PalvoSDKFileVideoInputTest, InterlacedUyvyFieldsArriveInPairsAndAFileOfTheWrongSizeIsRefused)
{
    // Two frames of two fields each (64 x 16 pixels of a 64 x 32 frame), and between them a file that
    // is no field.
    convert ("red", 64, 16, "uyvy:", "a-0-odd.uyvy");
    convert ("blue", 64, 16, "uyvy:", "a-1-even.uyvy");
    // One row too many: 64 x 17 x 2 = 2176 bytes instead of 2048. Its name sorts between the two
    // pairs, so the test also shows that a refused file does not shift the pairing of the fields
    // after it.
    convert ("red", 64, 17, "uyvy:", "b-broken.uyvy");
    convert ("lime", 64, 16, "uyvy:", "c-0-odd.uyvy");
    convert ("white", 64, 16, "uyvy:", "c-1-even.uyvy");

    configure ("uyvy422", 64, 32, true, false);
    input->openIfClosed();
    ASSERT_TRUE (input->isOpen()) << input->status.getMessage();
    // Frames count pairs and refusals count files: four good fields make 2 frames, and the broken
    // file makes 1 refusal.
    ASSERT_TRUE (waitForStatus ("Delivered 2 frames, refused 1, done")) << input->getPendingStatus().message.get();

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        input->processFrame (frame);
        auto* texture = input->getFrameTexture (false, 0);
        auto* acquisition = input->getFrameAcquisition();
        ASSERT_NE (acquisition, nullptr);
        // For fields, the texture handed out is the deinterlacer, which draws on the decoders of
        // both sets.
        EXPECT_EQ (texture, &acquisition->getDeinterlacer());

        for (auto* set : { &acquisition->getDecoderSetA(), &acquisition->getDecoderSetB() })
        {
            ASSERT_NE (set->getDecoderTexture(), nullptr);
            EXPECT_EQ (set->getDecoderTexture()->getClass()->getClassExpressionText(), "MuxedUYVY422ToTexture");
            EXPECT_TRUE (set->getPixelFormat().hasFlag (graphics::PixelFormat::flagI));
            auto* upload = set->getSamplerInputs().front()->pixelBuffer.get();
            ASSERT_NE (upload, nullptr);
            EXPECT_EQ (upload->getHeight(), 16u) << "a field holds half the rows";
        }

        // Set A feeds the odd field and set B the even one; swapping them would exchange the
        // frame's rows.
        EXPECT_EQ (acquisition->getDeinterlacer().oddField.get(), acquisition->getDecoderSetA().getDecoderTexture());
        EXPECT_EQ (acquisition->getDeinterlacer().evenField.get(), acquisition->getDecoderSetB().getDecoderTexture());
    }

    input->processFrame (frame);
    EXPECT_EQ (input->frameCountAndRate.count.getValue(), 2);
}

TEST_F (PalvoSDKFileVideoInputTest, AnInputWithoutItsFolderOrWithAnUnknownLayoutDoesNotOpen)
{
    // Each case spoils one setting of an otherwise valid set-up; status is the start of the
    // message expected.
    struct Case { const char* what; std::function<void()> set; const char* status; };
    const Case cases[] =
    {
        { "no folder", [&] { setting<zek::StringObject> ("framesFolder").setValue (folder.getChildFile ("missing").getFullPathName()); },
          "No frames folder" },
        { "a relative folder", [&] { setting<zek::StringObject> ("framesFolder").setValue ("frames"); }, "No frames folder" },
        { "an unknown layout", [&] { setting<zek::StringObject> ("frameLayout").setValue ("bgra"); }, "Unsupported frame" },
        { "no width", [&] { setting<zek::PositiveInteger> ("frameWidth").setValue (0); }, "Unsupported frame" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        configure ("rgba", 64, 32, false, false);
        // Runs after configure, which would otherwise overwrite the bad value. Configuring anew
        // each time also clears the previous case's value, as all cases use the same device.
        c.set();
        input->openIfClosed();
        EXPECT_FALSE (input->isOpen());
        EXPECT_TRUE (input->status.isError());
        EXPECT_TRUE (input->status.getMessage().startsWith (c.status)) << input->status.getMessage();
        // A refused opening must leave no acquisition behind.
        EXPECT_EQ (input->getFrameAcquisition(), nullptr);
    }
}

} // namespace
} // namespace palvo::enginetest
