/*
 * Drives exporters for movies, streams and single images from initialisation to finish and checks
 * the files, messages and codec calls that result. Spy codecs derive from the exporter base
 * classes and write what they are asked into one shared record, which the fixture clears before
 * each test. Real output comes from the test plug-in's PPM exporters, so the fixture has to load
 * the plug-in first and destroy the exporters before unloading it. Frames go to a video exporter,
 * which hands them on one call late, so only finishing the export delivers the last one.
 */
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/RenderingEngine/Tests/OfflineTaskTestSupport.h"
#include "PalvoSDK/File/AVFileExporterSettings.h"
#include "PalvoSDK/File/ImageFileExporter.h"
#include "PalvoSDK/File/RasterizedVideoExporter.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include <cstring>
#include <thread>

namespace palvo::exportertest
{
namespace
{

//==============================================================================
/** What the spy codecs below were asked to do, across their lifetimes. */
struct ExporterTestCalls
{
    int initializeCalls = 0, finishCalls = 0;
    // The answers the spies give when they are initialised or finished. A test sets one to false
    // to play a codec that refuses.
    bool initializeResult = true, finishResult = true;
    /** writeFrames of the rasterized spy: the number given and the red of the frame's first pixel
        (-1 for a call without frames). */
    std::vector<std::pair<int, int>> written;

    // One record for the whole process, as the spies are created by class name and cannot be
    // handed one. It also outlives them, so calls made during their destruction can still be
    // counted afterwards.
    static ExporterTestCalls& get()
    {
        static ExporterTestCalls calls;
        return calls;
    }
};

/** A video codec that records its initialisation and end. It does not finish itself as it goes, so
    that only its AV file exporter can end an export left open. */
class ExporterTestVideoSpy : public VideoExporter
{
public:
    bool exportFrame (graphics::Pixel2dBuffer*, int, double, juce::String&) override    { return true; }

protected:
    bool initializeCodec (juce::String& error) override
    {
        // Counts the attempt before answering, so a refused initialisation shows up as well. On
        // success the error is set to an empty text.
        ++ExporterTestCalls::get().initializeCalls;
        error = ExporterTestCalls::get().initializeResult ? juce::String() : juce::String ("video codec refused");
        return ExporterTestCalls::get().initializeResult;
    }

    bool finishCodec (juce::String&) override
    {
        ++ExporterTestCalls::get().finishCalls;
        return ExporterTestCalls::get().finishResult;
    }
};

class ExporterTestVideoSpyClass : public zek::CppClassOf<ExporterTestVideoSpy, ExporterTestVideoSpyClass>
{ public: ExporterTestVideoSpyClass() : CppClassOf ({ "VideoExporter", false }) {} };

/** The same codec declaring a width alignment of 2 and a minimum of 16 x 8. */
class ExporterTestAlignedVideo : public ExporterTestVideoSpy {};

class ExporterTestAlignedVideoClass : public zek::CppClassOf<ExporterTestAlignedVideo, ExporterTestAlignedVideoClass>
{
public:
    // Takes the spy's class as its base and adds limits to it. No height alignment is declared,
    // which the resolution check reports as 1, hence the "2x1" in its message.
    ExporterTestAlignedVideoClass()
        : CppClassOf ({ "ExporterTestVideoSpy", false, { { "widthAlignment", "2" }, { "minimumWidth", "16" }, { "minimumHeight", "8" },
                                                         { "maximumWidth", "4096" }, { "maximumHeight", "2160" } } }) {}
};

/** The same codec declaring alignments of 0 and -4. */
class ExporterTestUnalignedVideo : public ExporterTestVideoSpy {};

class ExporterTestUnalignedVideoClass : public zek::CppClassOf<ExporterTestUnalignedVideo, ExporterTestUnalignedVideoClass>
{
public:
    // Neither value can be a divisor for a size. The resolution check has to treat both as no
    // alignment, and the odd size 1921x1079 shows that it does.
    ExporterTestUnalignedVideoClass()
        : CppClassOf ({ "ExporterTestVideoSpy", false, { { "widthAlignment", "0" }, { "heightAlignment", "-4" } } }) {}
};

/** A movie codec ".mov" of one file, whose own part records its calls. */
class ExporterTestMovie : public AVFileExporter
{
public:
    // The call has to stand in the most derived destructor: once a base class destructor runs, the
    // virtual finishCodec no longer reaches this class. An export left open would then end without
    // its codec hearing of it.
    ~ExporterTestMovie() override                       { finishOnDestruction(); }
    juce::String getFileExtension() override            { return getDeclaredFileExtension (*this); }

protected:
    bool initializeCodec (juce::String& error, const juce::var&) override
    {
        ++ExporterTestCalls::get().initializeCalls;
        error = ExporterTestCalls::get().initializeResult ? juce::String() : juce::String ("movie codec refused");
        return ExporterTestCalls::get().initializeResult;
    }

    // The arguments are ignored: only the number of calls and the prepared result matter to the
    // tests.
    bool finishCodec (const juce::var&) override
    {
        ++ExporterTestCalls::get().finishCalls;
        return ExporterTestCalls::get().finishResult;
    }
};

class ExporterTestMovieClass : public zek::CppClassOf<ExporterTestMovie, ExporterTestMovieClass>
{ public: ExporterTestMovieClass() : CppClassOf ({ "AVFileExporter", false, { { "fileExtension", "\".mov\"" } } }) {} };

/** A rasterized codec taking 8-bit rgb that records what writeFrames is given. */
class ExporterTestRasterizedSpy : public RasterizedVideoExporter
{
public:
    // As with the movie codec, the export must be finished while this class's overrides can still
    // be called.
    ~ExporterTestRasterizedSpy() override               { finishOnDestruction(); }

    void getPixelFormat (graphics::PixelFormat& format) override
    {
        // Three bytes per pixel with red first, so byte 0 of a locked frame is the red of its
        // first pixel. writeFrames below relies on this.
        format.setValues (graphics::PixelFormat (graphics::PixelColorSpace::rgb, 0, graphics::PixelSubSampling::none,
                                                 zek::BufferComponentType::uint8), zek::Notify::no);
    }

    bool writeFrames (const std::vector<graphics::Color2dBuffer*>& frames, int frameNumber, juce::String&) override
    {
        // Stays -1 when there is no frame or it cannot be locked, a value no 8-bit red can have.
        // The call is recorded either way, so an empty one cannot go unnoticed.
        int red = -1;

        if (! frames.empty() && frames.front() != nullptr)
            if (const auto* bytes = frames.front()->lockForReading())
            {
                red = bytes[0];
                frames.front()->unlockReading (bytes);
            }

        ExporterTestCalls::get().written.emplace_back (frameNumber, red);
        return true;
    }
};

class ExporterTestRasterizedSpyClass : public zek::CppClassOf<ExporterTestRasterizedSpy, ExporterTestRasterizedSpyClass>
{ public: ExporterTestRasterizedSpyClass() : CppClassOf ({ "RasterizedVideoExporter", false }) {} };

/** An image codec ".fail" that writes a few bytes and then fails. */
class ExporterTestFailingImage : public ImageFileExporter
{
public:
    bool write (graphics::Color2dBuffer&, juce::OutputStream& stream, juce::String& error) override
    {
        // Some bytes go out before the failure, so a file has really been started and the caller
        // has something to clean up.
        stream.writeString ("partial");
        error = "failing codec";
        return false;
    }
};

class ExporterTestFailingImageClass : public zek::CppClassOf<ExporterTestFailingImage, ExporterTestFailingImageClass>
{ public: ExporterTestFailingImageClass() : CppClassOf ({ "ImageFileExporter", false, { { "fileExtension", "\".fail\"" } } }) {} };

//==============================================================================
/** The rendering service with its EGL surfaceless context current on the test's thread, an engine,
    the test plug-in loaded (its PPM exporters) and the spy codecs registered. */
class PalvoSDKExporterTest : public enginetest::OfflineTaskTest
{
protected:
    // Only EXPECT can be used here, since GoogleTest's ASSERT macros do not compile in a
    // constructor. If the plug-in does not load, the test goes on, and makeExporter throws for the
    // classes it lacks.
    PalvoSDKExporterTest()
    {
        // The record is shared by all tests of the process, so counts and refusals of an earlier
        // test have to be wiped.
        ExporterTestCalls::get() = {};
        juce::String error;
        EXPECT_TRUE (DynamicallyLinkedPluginLibrary::load (*zek::TopLevelLibrary::getInstance(), test::getTestPluginModule(), error)) << error;
        output.createDirectory();
    }

    ~PalvoSDKExporterTest() override
    {
        // Exporters made from the plug-in's classes run its code even in their destructors, so
        // they must be gone before it is unloaded.
        exporters.clear();
        DynamicallyLinkedPluginLibrary::unloadPlugins (*zek::TopLevelLibrary::getInstance());
    }

    /** A new exporter of the class of that name, kept below the engine until the test ends. */
    template <class T>
    T& makeExporter (const juce::String& className)
    {
        auto* cls = zek::findClass (className);
        auto* made = cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;

        // An unknown class name and an object of another type both end here, so the returned
        // reference needs no check.
        if (made == nullptr)
            throw std::runtime_error (("no exporter " + className).toStdString());

        made->setParent (engine);
        // The vector holds pointers, so references given out earlier stay valid when it grows.
        exporters.emplace_back (made);
        return *made;
    }

    /** A 16 x 8 texture of the rendering service's context, its red as given. */
    graphics::Pixel2dBuffer* makeFrame (int red)
    {
        // Gives null when the service's context is not a GL one. Tests use the red value as the
        // mark by which they recognise a frame in the output.
        auto* context = dynamic_cast<graphics::GLGraphicsContext*> (service.graphicsContext.get());
        return context != nullptr ? dynamic_cast<graphics::Pixel2dBuffer*> (enginetest::FakeGeneratorLayers::makeTexture (*context, (juce::uint8) red, 0xff))
                                  : nullptr;
    }

    /** ImageMagick's "<format> <width>x<height>" of an image file. */
    static juce::String identify (const juce::File& file)
    {
        juce::ChildProcess process;

        // The error stream is read as well, so what identify complains about appears in the failed
        // expectation instead of an empty text.
        if (! process.start (juce::StringArray { "identify", "-format", "%m %wx%h", file.getFullPathName() }, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return "identify did not start";

        return process.readAllProcessOutput().trim();
    }

    /** The red of the first pixel of a binary PPM file, -1 when it is none. */
    static int firstRedOfPpm (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const auto* data = static_cast<const char*> (bytes.getData());

        // The size is checked first, as the comparison reads three bytes.
        if (bytes.getSize() < 3 || std::memcmp (data, "P6\n", 3) != 0)
            return -1;

        // Magic, size and maximum: three line ends before the pixels.
        size_t offset = 0;

        for (int lines = 0; lines < 3; ++lines)
        {
            // For the header "P6\n16 8\n255\n" the offset goes from 0 to 3, 8 and 12, where the
            // pixels begin. When the file ends early, nothing is left to search and the result is
            // -1.
            const auto* end = static_cast<const char*> (std::memchr (data + offset, '\n', bytes.getSize() - offset));

            if (end == nullptr)
                return -1;

            offset = (size_t) (end - data) + 1;
        }

        // The detour through uint8 keeps values above 127 positive: a red of 200 would come out as
        // -56 where char is signed, and could be taken for an error.
        return offset < bytes.getSize() ? (int) (juce::uint8) data[offset] : -1;
    }

    // The plain video spy comes before the two classes that name it as their base. The names are
    // those makeExporter is called with.
    const enginetest::ScopedTestClasses exporterClasses { "ExporterTests",
        { zek::registerClass<ExporterTestVideoSpyClass> ("ExporterTestVideoSpy"),
          zek::registerClass<ExporterTestAlignedVideoClass> ("ExporterTestAlignedVideo"),
          zek::registerClass<ExporterTestUnalignedVideoClass> ("ExporterTestUnalignedVideo"),
          zek::registerClass<ExporterTestMovieClass> ("ExporterTestMovie"),
          zek::registerClass<ExporterTestRasterizedSpyClass> ("ExporterTestRasterizedSpy"),
          zek::registerClass<ExporterTestFailingImageClass> ("ExporterTestFailingImage") } };

    const juce::File output { temporary.getChildFile ("Exports") };
    std::vector<std::unique_ptr<zek::Object>> exporters;
};

//==============================================================================
TEST_F (PalvoSDKExporterTest, ExporterClassesDeclareTheirBasesVariablesAndDefaults)
{
    const zek::declarationstest::ExpectedClass table[] =
    {
        { "ImageFileExporter", "Object", true, {} },
        { "VideoExporter", "Object", true, { { "timeBase", "VideoTimeBase" }, { "resolution", "PixelSize" } } },
        { "RasterizedVideoExporter", "VideoExporter", true, { { "timeBase", "VideoTimeBase" }, { "resolution", "PixelSize" } } },
        { "AudioExporter", "Object", true, { { "timeBase", "Rational" }, { "numChannels", "PositiveInteger" } } },
        { "AVFileExporter", "Object", true,
          { { "outputFile", "NativeFile" }, { "audioExporter", "OwnedPointer(AudioExporter)" }, { "videoExporter", "OwnedPointer(VideoExporter)" } } },
        { "AVFileExporterSettings", "Object", false,
          { { "speed", "SpeedFactor" }, { "timeBase", "VideoTimeBase" }, { "outputDirectory", "NativeDirectory" },
            { "fileName", "String" }, { "fileExporter", "OwnedPointer(AVFileExporter)" } } },
    };

    // Each row gives a class's name, its base, a flag and its variables with their types. A change
    // to a declaration has to be made in the table too.
    for (auto& row : table)
        zek::declarationstest::expectDeclaration (row);

    AVFileExporterSettings settings;
    EXPECT_EQ (settings.speed.getValue(), 1.0);
    EXPECT_EQ (settings.timeBase.toString(), VideoTimeBase (50, 1).toString());

    auto* settingsClass = zek::findClass ("AVFileExporterSettings");
    auto* speed = settingsClass->getVariableDeclaration ("speed");
    // The fallbacks passed to these getters differ from the expected values, so an attribute that
    // is missing altogether fails the test as well.
    EXPECT_EQ (settingsClass->getRealAttribute (speed, "minimum", 0.0), 0.01);
    EXPECT_EQ (settingsClass->getRealAttribute (speed, "maximum", 0.0), 100.0);
    auto* fileExporter = settingsClass->getVariableDeclaration ("fileExporter");
    EXPECT_TRUE (settingsClass->getBooleanAttribute (fileExporter, "parametersSection", false));
    EXPECT_EQ (settingsClass->getClassAttribute (fileExporter, "allowStream", nullptr), zek::findClass ("VideoExporter"));

    auto* audioClass = zek::findClass ("AudioExporter");
    EXPECT_EQ (audioClass->getIntegerAttribute (audioClass->getVariableDeclaration ("numChannels"), "default", 0), 2);
}

TEST_F (PalvoSDKExporterTest, AnAVFileExporterIsInitialisedOnceAndFinishesOnlyWhenInitialised)
{
    // This is a reference to the shared record, so changing a result through it changes the
    // codec's next answer.
    auto& calls = ExporterTestCalls::get();
    auto& movie = makeExporter<ExporterTestMovie> ("ExporterTestMovie");
    juce::String error;

    // Never initialised: finish succeeds without the codec.
    EXPECT_TRUE (movie.finish());
    EXPECT_EQ (calls.finishCalls, 0);

    EXPECT_TRUE (movie.initialize (error)) << error;
    // Refused before the codec is asked: the count below is still 1. The export already running is
    // not disturbed and stays initialised.
    EXPECT_FALSE (movie.initialize (error));
    EXPECT_EQ (error, "Already initialized");
    EXPECT_TRUE (movie.isInitialized());
    EXPECT_EQ (calls.initializeCalls, 1);

    // finish passes the codec's result on and ends the export whatever it was.
    calls.finishResult = false;
    EXPECT_FALSE (movie.finish());
    EXPECT_FALSE (movie.isInitialized());
    // The failed finish has closed the exporter, so this one has nothing to do and succeeds. The
    // codec's count stays at 1, which means a failure is told once and not repeated.
    EXPECT_TRUE (movie.finish());
    EXPECT_EQ (calls.finishCalls, 1);

    // A codec that refuses leaves the exporter closed, and a later initialize tries again.
    calls.initializeResult = false;
    EXPECT_FALSE (movie.initialize (error));
    EXPECT_EQ (error, "movie codec refused");
    EXPECT_FALSE (movie.isInitialized());
    EXPECT_TRUE (movie.finish());
    // The refused initialisation opened nothing, so there is nothing for the codec to finish, and
    // the count is still the one from the earlier export.
    EXPECT_EQ (calls.finishCalls, 1);
}

TEST_F (PalvoSDKExporterTest, StreamExportersFinishWhenFinishedOrDestroyedInitialised)
{
    auto& calls = ExporterTestCalls::get();
    juce::String error;

    {
        auto movie = std::make_unique<ExporterTestMovie>();
        auto* video = new ExporterTestVideoSpy();
        movie->videoExporter.set (video, true);
        video->resolution.width.setValue (64);
        video->resolution.height.setValue (32);

        // Finishing before any initialisation succeeds and does not reach the codec, the same rule
        // as for the AV exporter.
        EXPECT_TRUE (video->finish (error));
        EXPECT_EQ (calls.finishCalls, 0);
        EXPECT_TRUE (video->initialize (error)) << error;
        EXPECT_TRUE (video->isInitialized());
        EXPECT_EQ (calls.initializeCalls, 1);
    }

    // The AV exporter went with its video stream open: the stream was finished first.
    EXPECT_EQ (calls.finishCalls, 1);

    // A refused resolution never reaches the codec.
    ExporterTestVideoSpy video;
    // A new exporter has the resolution 0x0. The check comes before the codec, so the count of
    // initialisations stays the one from the block above.
    EXPECT_FALSE (video.initialize (error));
    EXPECT_EQ (error, "Cannot export resolution 0x0: minimum codec resolution is 1x1");
    EXPECT_FALSE (video.isInitialized());
    EXPECT_EQ (calls.initializeCalls, 1);
}

TEST_F (PalvoSDKExporterTest, ResolutionsAreCheckedAgainstTheCodecsLimitsInOrder)
{
    struct Case { const char* codec; int width, height; bool accepted; const char* message; };
    // Both limits are inclusive, as 65536x65536 and 1x1 pass. The size limits are checked before
    // the alignment: 4097 and 15 are odd as well, yet the message names the limit. 1921 lies
    // within the limits, and only there does the alignment of 2 decide.
    const Case cases[] =
    {
        { "ExporterTestVideoSpy", 65536, 65536, true, "" },
        { "ExporterTestVideoSpy", 1, 1, true, "" },
        { "ExporterTestVideoSpy", 65537, 1, false, "Cannot export resolution 65537x1: maximum codec resolution is 65536x65536" },
        { "ExporterTestVideoSpy", 1, 65537, false, "Cannot export resolution 1x65537: maximum codec resolution is 65536x65536" },
        { "ExporterTestVideoSpy", 0, 10, false, "Cannot export resolution 0x10: minimum codec resolution is 1x1" },
        { "ExporterTestVideoSpy", 10, -1, false, "Cannot export resolution 10x-1: minimum codec resolution is 1x1" },
        { "ExporterTestAlignedVideo", 1920, 1080, true, "" },
        { "ExporterTestAlignedVideo", 1921, 1080, false, "Cannot export resolution 1921x1080: the resolution must be a multple of 2x1" },
        // Too large and misaligned: the maximum is told.
        { "ExporterTestAlignedVideo", 4097, 1080, false, "Cannot export resolution 4097x1080: maximum codec resolution is 4096x2160" },
        // Too small and misaligned: the minimum is told.
        { "ExporterTestAlignedVideo", 15, 1080, false, "Cannot export resolution 15x1080: minimum codec resolution is 16x8" },
        // Alignments of 0 and below ask for none.
        { "ExporterTestUnalignedVideo", 1921, 1079, true, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.codec) + " " + juce::String (c.width) + "x" + juce::String (c.height));
        auto& video = makeExporter<ExporterTestVideoSpy> (c.codec);
        // The text set beforehand shows that an accepted resolution leaves the caller's error
        // alone. Callers therefore have to go by the result and not by an empty error.
        juce::String error ("untouched");
        EXPECT_EQ (video.checkResolution (c.width, c.height, error), c.accepted);
        EXPECT_EQ (error, c.accepted ? juce::String ("untouched") : juce::String (c.message));
    }
}

TEST_F (PalvoSDKExporterTest, ARestrictedExporterHidesTheOtherStream)
{
    auto& sequence = makeExporter<AVFileExporter> ("PluginTestPpmSequenceExporter");
    EXPECT_FALSE (sequence.audioExporter.isVisible());
    EXPECT_TRUE (sequence.videoExporter.isVisible());
    // The output file is hidden for the sequence too, whose single files are named by its own
    // pattern.
    EXPECT_FALSE (sequence.outputFile.isVisible());

    auto& movie = makeExporter<AVFileExporter> ("ExporterTestMovie");
    EXPECT_TRUE (movie.audioExporter.isVisible());
    EXPECT_TRUE (movie.videoExporter.isVisible());
}

TEST_F (PalvoSDKExporterTest, OutputsAreNamedInsideTheOutputDirectory)
{
    auto& sequence = makeExporter<AVFileExporter> ("PluginTestPpmSequenceExporter");
    auto& movie = makeExporter<AVFileExporter> ("ExporterTestMovie");
    EXPECT_TRUE (sequence.outputsMultipleFiles());
    EXPECT_FALSE (movie.outputsMultipleFiles());
    EXPECT_EQ (sequence.getFileExtension(), ".ppm");

    // The space becomes an underscore. For a sequence the name becomes a folder, and the six "#"
    // stand for the digits of the frame number. For the movie the name is that of the file itself.
    EXPECT_EQ (sequence.getOutputFile (output, "my shot"), output.getChildFile ("my_shot/IMG_######.ppm"));
    EXPECT_EQ (movie.getOutputFile (output, "my shot"), output.getChildFile ("my_shot.mov"));

    struct Case { const char* name; const char* file; };
    const Case cases[] =
    {
        { "a:b/c\\d e?", "abcd_e.mov" },
        { "..", "__.mov" },          // never the parent of the output directory
        { ".", "_.mov" },
        { "take..2", "take..2.mov" },
    };

    // From "a:b/c\d e?" the colon, both slashes and the question mark are dropped and the space
    // becomes "_", which leaves "abcd_e". A name made of dots alone has each of them replaced,
    // while the dots inside "take..2" stay.
    for (auto& c : cases)
        EXPECT_EQ (movie.getOutputFile (output, c.name), output.getChildFile (c.file)) << c.name;

    EXPECT_EQ (sequence.getOutputFile (output, "..").getParentDirectory(), output.getChildFile ("__"));
    // The name is cut to 128 characters before the extension is added, so the file name has 132
    // and keeps its ".mov".
    EXPECT_EQ (movie.getOutputFile (output, juce::String::repeatedString ("x", 200)).getFileName(),
               juce::String::repeatedString ("x", 128) + ".mov");

    // Existence: the movie's file; for the sequence, a file "IMG_*.ppm" in its folder.
    EXPECT_FALSE (movie.outputExists (output, "my shot"));
    ASSERT_TRUE (output.getChildFile ("my_shot.mov").replaceWithText ("movie"));
    EXPECT_TRUE (movie.outputExists (output, "my shot"));

    EXPECT_FALSE (sequence.outputExists (output, "my shot"));
    ASSERT_TRUE (output.getChildFile ("my_shot").createDirectory().wasOk());
    ASSERT_TRUE (output.getChildFile ("my_shot/other.ppm").replaceWithText ("x"));
    ASSERT_TRUE (output.getChildFile ("my_shot/IMG_000001.png").replaceWithText ("x"));
    // The folder exists by now, but "other.ppm" lacks the "IMG_" and "IMG_000001.png" has another
    // extension. Neither counts as output that an export would overwrite.
    EXPECT_FALSE (sequence.outputExists (output, "my shot"));
    ASSERT_TRUE (output.getChildFile ("my_shot/IMG_000001.ppm").replaceWithText ("x"));
    EXPECT_TRUE (sequence.outputExists (output, "my shot"));
}

TEST_F (PalvoSDKExporterTest, ARasterizedExportWritesEachFrameOneCallLateUnderItsOwnNumber)
{
    auto& calls = ExporterTestCalls::get();
    auto& video = makeExporter<ExporterTestRasterizedSpy> ("ExporterTestRasterizedSpy");
    // The size of the textures makeFrame gives. It has to be set before initialize, which refuses
    // the initial 0x0.
    video.resolution.width.setValue (16);
    video.resolution.height.setValue (8);
    juce::String error;

    for (int run = 0; run < 2; ++run)       // a finished exporter starts again from its first frame
    {
        SCOPED_TRACE (run);
        calls.written.clear();
        ASSERT_TRUE (video.initialize (error)) << error;

        // The read-back belongs to the exporter, on the rendering service's context, while it runs.
        const auto& downloader = video.getFrameDownloader();
        // The reference is taken once and used again after finish, which is possible because the
        // downloader lives as long as the exporter and only its encoders come and go.
        EXPECT_EQ (downloader.getOwner(), &video);
        EXPECT_EQ (downloader.getGraphicsContext(), service.graphicsContext.get());
        EXPECT_NE (downloader.getEncoder (0), nullptr);
        EXPECT_NE (downloader.getEncoder (1), nullptr);

        constexpr int numFrames = 5;

        for (int frame = 0; frame < numFrames; ++frame)
        {
            EXPECT_TRUE (video.exportFrame (makeFrame (10 * frame + run), frame, 2.2, error)) << error;
            // Each call starts reading back its own frame and writes the one before: after frame 0
            // nothing is written, after frame 1 there is one entry. A caller therefore cannot take
            // a successful call as proof that its frame has been written.
            EXPECT_EQ ((int) calls.written.size(), frame);      // the first call writes nothing
        }

        // Delivers the frame still being read back, number 4. Without this call the last picture
        // would be missing from the output.
        EXPECT_TRUE (video.finish (error)) << error;
        EXPECT_EQ (downloader.getEncoder (0), nullptr) << "released at the end of the export";
        EXPECT_EQ (downloader.getEncoder (1), nullptr);
        ASSERT_EQ ((int) calls.written.size(), numFrames);

        // The number has to travel with the picture: frame 3 of the second run is (3, 31). Adding
        // the run to the red makes a picture left over from the first run show up as a wrong
        // value.
        for (int frame = 0; frame < numFrames; ++frame)
            EXPECT_EQ (calls.written[(size_t) frame], std::make_pair (frame, 10 * frame + run)) << frame;
    }

    // Outside an export nothing is read back.
    EXPECT_FALSE (video.exportFrame (makeFrame (1), 9, 2.2, error));
    EXPECT_EQ (error, "Not initialized");
}

TEST_F (PalvoSDKExporterTest, ARasterizedExportWithoutPictureOrContextFails)
{
    auto& calls = ExporterTestCalls::get();
    auto& video = makeExporter<ExporterTestRasterizedSpy> ("ExporterTestRasterizedSpy");
    video.resolution.width.setValue (16);
    video.resolution.height.setValue (8);
    juce::String error;

    // No frame at all.
    ASSERT_TRUE (video.initialize (error)) << error;
    // Initialising and finishing with no frame between is a failure, not an empty export. The
    // codec's writeFrames is not called at all.
    EXPECT_FALSE (video.finish (error));
    EXPECT_EQ (error, "Disabled Texture Generator cannot exported");
    EXPECT_TRUE (calls.written.empty());

    // A source that never produced a texture.
    ASSERT_TRUE (video.initialize (error)) << error;
    EXPECT_TRUE (video.exportFrame (nullptr, 0, 2.2, error));
    // Cleared so that the text checked next must come from finish. The missing texture is accepted
    // by exportFrame and becomes an error only at the end.
    error.clear();
    EXPECT_FALSE (video.finish (error));
    EXPECT_EQ (error, "Disabled Texture Generator cannot exported");
    // The failed finish has closed the exporter all the same, which is what lets the same one be
    // initialised again below.
    EXPECT_FALSE (video.isInitialized());

    // Off the rendering service's thread there is no graphics context to read back with.
    std::thread other ([&] { EXPECT_FALSE (video.initialize (error)); });
    // The error is written by the other thread, so it may be read only after the join.
    other.join();
    EXPECT_EQ (error, "No graphics context");
    EXPECT_FALSE (video.isInitialized());

    // Nor to read a frame with, once initialised on the rendering service's thread.
    ASSERT_TRUE (video.initialize (error)) << error;
    // The texture is made on this thread, where the context is current. Only the read-back is
    // tried on the other thread, so the failure cannot come from making the frame.
    auto* frame = makeFrame (1);
    std::thread reader ([&] { EXPECT_FALSE (video.exportFrame (frame, 0, 2.2, error)); });
    reader.join();
    EXPECT_EQ (error, "No graphics context");
    EXPECT_TRUE (calls.written.empty());
}

TEST_F (PalvoSDKExporterTest, ThePluginsPpmSequenceWritesOneFilePerFrameInTheNamedFolder)
{
    auto& sequence = makeExporter<AVFileExporter> ("PluginTestPpmSequenceExporter");
    auto* video = dynamic_cast<RasterizedVideoExporter*> (sequence.videoExporter.get());
    ASSERT_NE (video, nullptr);
    video->resolution.width.setValue (16);
    video->resolution.height.setValue (8);
    // The path holds the "######" pattern and leads into a folder the test has not created. The
    // export has to make the folder and put the frame numbers in.
    sequence.outputFile.setFile (sequence.getOutputFile (output, "my shot"));

    juce::String error;
    // Initialising the sequence opens its video stream too: the frames go straight to the video
    // exporter, which refuses them with "Not initialized" when it is closed.
    ASSERT_TRUE (sequence.initialize (error)) << error;

    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE (video->exportFrame (makeFrame (40 + frame), frame, 2.2, error)) << error;

    // Finishing through the sequence also writes the frame the video exporter still holds. Two
    // files would exist without it, not the three counted below.
    EXPECT_TRUE (sequence.finish());
    EXPECT_TRUE (sequence.outputExists (output, "my shot"));

    const auto folder = output.getChildFile ("my_shot");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 3);

    for (int frame = 0; frame < 3; ++frame)
    {
        // The frame number is filled up to six digits, so frame 2 is "IMG_000002.ppm". Its red
        // must be 42, which ties each file to the frame it was made from.
        const auto file = folder.getChildFile ("IMG_00000" + juce::String (frame) + ".ppm");
        EXPECT_EQ (identify (file), "PPM 16x8") << file.getFileName();
        EXPECT_EQ (firstRedOfPpm (file), 40 + frame) << file.getFileName();
    }
}

TEST_F (PalvoSDKExporterTest, ImagesAreWrittenByTheExporterTheirExtensionNames)
{
    auto exporter = ImageFileExporter::createForExtension (".ppm");
    ASSERT_NE (exporter, nullptr);
    EXPECT_EQ (exporter->getClassName(), "PluginTestPpmImageExporter");
    EXPECT_EQ (exporter->getParent(), nullptr);
    // The comparison is exact: case matters and the dot belongs to the extension. No match gives
    // null, so callers have to check the result.
    EXPECT_EQ (ImageFileExporter::createForExtension (".PPM"), nullptr);
    EXPECT_EQ (ImageFileExporter::createForExtension ("ppm"), nullptr);
    EXPECT_EQ (ImageFileExporter::getSupportedFilePatterns (";"), "*.fail;*.ppm");

    graphics::OwnedColor2dBuffer pixels (graphics::PixelFormat (graphics::PixelColorSpace::rgb, 0, graphics::PixelSubSampling::none,
                                                                zek::BufferComponentType::uint8), 4, 2);
    auto* bytes = pixels.lockForWriting();
    // The 4 x 2 pixels of 3 bytes make 24 values from 200 to 223, which fit in a byte without
    // wrapping. The first, 200, is the red looked for in the written file.
    for (int i = 0; i < 4 * 2 * 3; ++i)
        bytes[i] = (juce::uint8) (200 + i);
    pixels.unlockWriting (bytes);

    juce::String error;
    const auto upper = output.getChildFile ("picture.PPM");
    EXPECT_FALSE (ImageFileExporter::exportImage (pixels, upper, error));
    EXPECT_EQ (error, "No exporter for image file extension + \".PPM\"");
    EXPECT_FALSE (upper.exists());

    // The dot in the folder's name must not be taken for the start of an extension, so the
    // reported extension is empty.
    EXPECT_FALSE (ImageFileExporter::exportImage (pixels, output.getChildFile ("v1.0/picture"), error));
    EXPECT_EQ (error, "No exporter for image file extension + \"\"");

    // Saving over a larger file replaces it whole.
    const auto file = output.getChildFile ("picture.ppm");
    // 9000 bytes, far more than the picture needs, so any rest of the old text would show in the
    // size.
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("old data ", 1000)));
    EXPECT_TRUE (ImageFileExporter::exportImage (pixels, file, error)) << error;
    EXPECT_EQ (identify (file), "PPM 4x2");
    // The header "P6\n4 2\n255\n" takes 3 + 4 + 4 = 11 bytes, and the pixels 24 more, 35 in all.
    EXPECT_EQ (file.getSize(), 11 + 4 * 2 * 3);
    EXPECT_EQ (firstRedOfPpm (file), 200);
}

TEST_F (PalvoSDKExporterTest, AFailedImageWriteLeavesNoFileBehind)
{
    graphics::OwnedColor2dBuffer pixels (graphics::PixelFormat (graphics::PixelColorSpace::rgb, 0, graphics::PixelSubSampling::none,
                                                                zek::BufferComponentType::uint8), 2, 2);
    juce::String error;

    // The codec fails after writing: neither the part it wrote nor the file it replaced stays.
    const auto failing = output.getChildFile ("picture.fail");
    ASSERT_TRUE (failing.replaceWithText ("an older picture"));
    EXPECT_FALSE (ImageFileExporter::exportImage (pixels, failing, error));
    EXPECT_EQ (error, "failing codec");
    // The older picture is lost too: a failed export ends with no file at that path and does not
    // bring back the former one.
    EXPECT_FALSE (failing.exists());

    // A format the PPM encoder cannot read.
    graphics::OwnedColor2dBuffer yuv (graphics::PixelFormat (graphics::PixelColorSpace::yuvItu709, 0, graphics::PixelSubSampling::none,
                                                             zek::BufferComponentType::uint8), 2, 2);
    // The extension does find an exporter here, so the refusal comes from the encoder when it sees
    // the pixel format, and the file must still not stay behind.
    const auto ppm = output.getChildFile ("yuv.ppm");
    EXPECT_FALSE (ImageFileExporter::exportImage (yuv, ppm, error));
    EXPECT_TRUE (error.startsWith ("PPM cannot encode ")) << error;
    EXPECT_FALSE (ppm.exists());

    // A folder that is not there.
    const auto nowhere = output.getChildFile ("missing/picture.ppm");
    // Unlike the frame sequence, a single image does not create its folder. The failure comes when
    // the file is opened, and the error names the full path.
    EXPECT_FALSE (ImageFileExporter::exportImage (pixels, nowhere, error));
    EXPECT_EQ (error, "Could not open this file for writing: " + nowhere.getFullPathName() + " ");
}

} // namespace
} // namespace palvo::exportertest
