// What State files, mirrors and editors see of the video devices: the abstract inputs and outputs
// with their settings and defaults, the signal monitor with its test pattern, the signal modes,
// the frame metadata and the frame accuracy counters.

#include "PalvoSDK/Engine/Device/FrameAccuracyStatistics.h"
#include "PalvoSDK/Engine/Frame/VideoFrameMetadata.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDevice.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/Layer/TestPatternTextureGenerator.h"
#include "PalvoSDK/Tests/ClassTableTestSupport.h"
#include "Zek/Application/Tests/ClassSweep.h"

namespace palvo
{
namespace
{

/** A concrete output, input and pixel-buffer input, as plug-ins derive them. */
class VideoDeclarationsTestOutput : public DownloadedVideoOutputDevice
{
public:
    // No test here calls the overrides of these two classes; the tests read declarations and
    // defaults, so empty bodies are enough.
    void deliverFrames (const std::vector<graphics::Color2dBuffer*>&) override {}
    void getOutputPixelFormat (graphics::PixelFormat&) override {}
};
// Deriving from the pixel-buffer class lets one instance show the variables of both input levels:
// frameHistorySize from VideoInputDevice, and gammaValue and blendFields from
// Pixel2dBufferVideoInputDevice.
class VideoDeclarationsTestInput : public Pixel2dBufferVideoInputDevice
{
public:
    void getPixelFormat (graphics::PixelFormat&) override {}
    void getFrameBuffers (FrameBuffers&, juce::uint64) override {}
};

// The base is given as text and has to name the C++ base class above. The class is not abstract
// and declares no variables of its own, so the defaults the tests read come from the classes it
// inherits from.
class VideoDeclarationsTestOutputClass : public zek::CppClassOf<VideoDeclarationsTestOutput, VideoDeclarationsTestOutputClass>
{ public: VideoDeclarationsTestOutputClass() : CppClassOf ({ "DownloadedVideoOutputDevice", false, {}, {} }) {} };
class VideoDeclarationsTestInputClass : public zek::CppClassOf<VideoDeclarationsTestInput, VideoDeclarationsTestInputClass>
{ public: VideoDeclarationsTestInputClass() : CppClassOf ({ "Pixel2dBufferVideoInputDevice", false, {}, {} }) {} };

/** A video class: name, base, abstract, own variables with their classes, static class. */
struct VideoDeclarationsRow
{
    // Serves as the key for finding the class, for creating an instance and for looking up its
    // declaration reports.
    const char* name;
    // The direct base only: "DownloadedVideoOutputDevice" expects "VideoOutputDevice", not
    // "Device".
    const char* base;
    // Checked twice: against the flag of the meta-class, and against whether creation by name
    // yields nothing.
    bool abstract;
    // Inherited variables are left out: the row of DownloadedVideoOutputDevice lists
    // asynchronousDownload alone, although its base declares five more.
    std::vector<test::DeclaredVariable> ownVariables;
    // A function rather than a class pointer, so that getStaticClass is called when the test runs
    // and not while this table is initialised at program start.
    zek::Class* (*staticClass)();
};

// Written out by hand instead of being derived from the classes, so the expectations do not move
// along with the declarations. A change to a name, base or variable of these classes needs the
// matching edit here.
const VideoDeclarationsRow videoDeclarationsRows[] =
{
    { "VideoInputDevice", "Device", true,
      { { "size", "PixelSize" }, { "frameCountAndRate", "CountAndRate" }, { "frameHistorySize", "PositiveInteger" } },
      [] { return VideoInputDevice::getStaticClass(); } },
    { "Pixel2dBufferVideoInputDevice", "VideoInputDevice", true,
      { { "gammaValue", "Option(GammaValue)" }, { "blendFields", "Boolean" } },
      [] { return Pixel2dBufferVideoInputDevice::getStaticClass(); } },
    { "VideoOutputDevice", "Device", true,
      { { "signalMonitor", "VideoSignalMonitor" }, { "fitMode", "FitMode" }, { "fitPosition", "Canvas2dPosition" },
        { "resolution", "ImageResolution" }, { "gammaValue", "GammaValue" } },
      [] { return VideoOutputDevice::getStaticClass(); } },
    { "DownloadedVideoOutputDevice", "VideoOutputDevice", true, { { "asynchronousDownload", "Boolean" } },
      [] { return DownloadedVideoOutputDevice::getStaticClass(); } },
    { "VideoSignalMonitor", "Object", false,
      { { "signalMode", "VideoSignalMode" }, { "freeze", "Boolean" }, { "testPattern", "OwnedPointer(TextureGenerator)" } },
      [] { return VideoSignalMonitor::getStaticClass(); } },
    { "VideoSignalMode", "Enumeration", false, {}, [] { return VideoSignalMode::getStaticClass(); } },
    { "VideoFrameMetadata", "Object", false,
      { { "frameNumber", "PositiveInteger" }, { "cameraId", "PositiveInteger" }, { "projectionMatrix", "Matrix4d" },
        { "viewMatrix", "Matrix4d" }, { "frameTime", "Time" } },
      [] { return VideoFrameMetadata::getStaticClass(); } },
    { "FrameAccuracyStatistics", "Object", false,
      { { "numDrops", "PositiveInteger" }, { "numBackdrops", "PositiveInteger" }, { "numMissings", "PositiveInteger" } },
      [] { return FrameAccuracyStatistics::getStaticClass(); } },
    { "TestPatternTextureGenerator", "TextureGenerator", false,
      { { "resolutionText", "Option(ColorWithAlpha)" }, { "horizontalBar", "Option(ColorWithAlpha)" },
        { "verticalBar", "Option(ColorWithAlpha)" } },
      [] { return TestPatternTextureGenerator::getStaticClass(); } },
};

// Bases are constructed in the order written and destroyed in reverse, so DeclarationReports is
// there before EngineModelTest is set up and until after it is gone.
class VideoDeviceDeclarationsTest : protected zek::test::DeclarationReports, public enginetest::EngineModelTest
{
protected:
    // As a member it is built after both bases and destroyed before them. GoogleTest makes a new
    // fixture for each test, so each test body gets its own registration of the two classes, whose
    // names createAs relies on.
    enginetest::ScopedTestClasses classes { "VideoDeclarationsTestClasses",
                                            { zek::registerClass<VideoDeclarationsTestOutputClass> ("VideoDeclarationsTestOutput"),
                                              zek::registerClass<VideoDeclarationsTestInputClass> ("VideoDeclarationsTestInput") } };
};

/** The variable of that name of object, which must exist. */
zek::Object& videoDeclarationsVariable (zek::Object& object, const char* name)
{
    // ASSERT_NE cannot be used in a function that returns a value. A missing variable therefore
    // records a failure, and the object itself is returned to keep the reference valid.
    auto* variable = object.findVariable (name);
    EXPECT_NE (variable, nullptr) << name;
    return variable != nullptr ? *variable : object;
}

//==============================================================================
TEST_F (VideoDeviceDeclarationsTest, EachClassIsMadeByNameWithItsBaseAndVariables)
{
    for (auto& row : videoDeclarationsRows)
    {
        // Adds the class name to each failure message, as all rows share the same assertions. A
        // failed ASSERT ends the whole test, so the rows after it are not checked.
        SCOPED_TRACE (row.name);
        auto* cls = zek::findClass (row.name);
        ASSERT_NE (cls, nullptr);
        // Compares pointers: the lookup by name and the C++ accessor have to reach the same
        // meta-class object, not merely two of equal name.
        EXPECT_EQ (cls, row.staticClass());
        ASSERT_NE (cls->getBaseClass(), nullptr);
        EXPECT_EQ (cls->getBaseClass()->getClassExpressionText(), row.base);
        EXPECT_EQ (cls->isAbstract(), row.abstract);

        // The abstract ones make nothing by name; the others a new default instance of their class.
        auto created = create (row.name);
        EXPECT_EQ (created == nullptr, row.abstract);

        // The abstract rows have no instance to ask; for the others this shows that the name makes
        // exactly this class and not a base of it.
        if (created != nullptr)
            EXPECT_EQ (created->getClass(), cls);

        // For an abstract class created is null, so the helper is given the meta-class alone.
        test::expectOwnVariables (*cls, created.get(), row.ownVariables);
        EXPECT_EQ (reports.getReports (row.name), juce::String()) << "every attribute text parses";
    }
}

// The abstract classes cannot be instantiated by name, so their defaults are read through the two
// test classes registered by the fixture.
TEST_F (VideoDeviceDeclarationsTest, AConcreteOutputStartsFromTheDeclaredDefaults)
{
    auto output = createAs<VideoOutputDevice> ("VideoDeclarationsTestOutput");
    ASSERT_NE (output, nullptr);

    EXPECT_EQ (output->resolution.width.getValue(), 1280);
    EXPECT_EQ (output->resolution.height.getValue(), 720);
    const auto minimum = output->resolution.getMinimumSize();
    EXPECT_EQ (minimum.width, 1);
    EXPECT_EQ (minimum.height, 1);
    EXPECT_EQ (output->fitMode.toString(), juce::String ("pixelPerfect"));
    EXPECT_DOUBLE_EQ (output->fitPosition.x.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (output->fitPosition.y.getValue(), 0.5);
    EXPECT_DOUBLE_EQ (output->gammaValue.getValue(), 2.2);

    // The minimum holds: a resolution of nothing is raised to one pixel.
    output->resolution.setSize (0, 0);
    EXPECT_GE (output->resolution.width.getValue(), 1);

    // Its monitor shows the content, unfrozen, with the test pattern ready and its three parts on.
    EXPECT_EQ (output->signalMonitor.signalMode.getValue(), VideoSignalMode::content);
    EXPECT_FALSE (output->signalMonitor.freeze.getValue());
    // The cast gives null both for a missing pattern and for one of another class, so the single
    // assertion below covers both cases.
    auto* pattern = dynamic_cast<TestPatternTextureGenerator*> (output->signalMonitor.testPattern.get());
    ASSERT_NE (pattern, nullptr);
    EXPECT_TRUE (pattern->resolutionText.isEnabled());
    EXPECT_TRUE (pattern->horizontalBar.isEnabled());
    EXPECT_TRUE (pattern->verticalBar.isEnabled());

    auto input = createAs<Pixel2dBufferVideoInputDevice> ("VideoDeclarationsTestInput");
    ASSERT_NE (input, nullptr);
    EXPECT_EQ (input->frameHistorySize.getValue(), 256);
    // On the input gammaValue is an Option(GammaValue), so the value inside may be null and is
    // asserted before it is read; the output holds a plain GammaValue.
    ASSERT_NE (input->gammaValue.getTypedValue(), nullptr);
    EXPECT_DOUBLE_EQ (input->gammaValue.getTypedValue()->getValue(), 2.2);
    EXPECT_FALSE (input->blendFields.getValue());
}

TEST_F (VideoDeviceDeclarationsTest, ReportedFiguresAndTheTestPatternCannotBeEdited)
{
    auto output = createAs<VideoOutputDevice> ("VideoDeclarationsTestOutput");
    // The base type is enough here, because the cases below find their variables by name,
    // including those declared further down the hierarchy.
    auto input = createAs<VideoInputDevice> ("VideoDeclarationsTestInput");
    ASSERT_NE (output, nullptr);
    ASSERT_NE (input, nullptr);

    // The owner is a plain pointer; output and input stay alive until the end of the test and so
    // outlast the table.
    struct Case { zek::Object* owner; const char* name; bool editable; };
    const Case cases[] =
    {
        { input.get(), "size", false }, { input.get(), "frameCountAndRate", false }, { input.get(), "frameHistorySize", true },
        { input.get(), "gammaValue", true }, { input.get(), "blendFields", true },
        { &output->signalMonitor, "testPattern", false }, { &output->signalMonitor, "signalMode", true },
        { &output->signalMonitor, "freeze", true }, { output.get(), "fitMode", true }, { output.get(), "resolution", true },
        { output.get(), "asynchronousDownload", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Where a name is not found, the helper has already recorded a failure and this line asks
        // the owner instead, so the remaining cases still run.
        EXPECT_EQ (videoDeclarationsVariable (*c.owner, c.name).isEditable(), c.editable);
    }

    // The test pattern is shown among the elements of the tree.
    auto* declaration = VideoSignalMonitor::getStaticClass()->getVariableDeclaration ("testPattern");
    // The declaration belongs to the class, so no monitor instance is needed to read the
    // attribute.
    ASSERT_NE (declaration, nullptr);
    EXPECT_TRUE (declaration->getBooleanAttribute ("displayInElementTree", false));
}

TEST_F (VideoDeviceDeclarationsTest, SignalModesMonitorsAndMetadataReadAsDeclared)
{
    struct ModeCase { juce::int64 value; const char* name; };

    // Building each mode from its number pins the pairing of numbers and names: reordering the
    // enumeration fails here even if all four names remain.
    for (auto c : { ModeCase { 0, "content" }, ModeCase { 1, "testPattern" }, ModeCase { 2, "black" }, ModeCase { 3, "white" } })
        EXPECT_EQ (VideoSignalMode (c.value).toString(), juce::String (c.name));

    auto mode = create ("VideoSignalMode");
    // Guards the static_cast in the next statement, which would be undefined for a null pointer or
    // an object of another class.
    ASSERT_NE (dynamic_cast<VideoSignalMode*> (mode.get()), nullptr);
    EXPECT_EQ (static_cast<VideoSignalMode&> (*mode).getValue(), VideoSignalMode::content);

    // A monitor made with new has no test pattern; one made by its class has one.
    VideoSignalMonitor plain;
    EXPECT_EQ (plain.testPattern.get(), nullptr);
    auto made = createAs<VideoSignalMonitor> ("VideoSignalMonitor");
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->signalMode.getValue(), VideoSignalMode::content);
    EXPECT_FALSE (made->freeze.getValue());
    // Together with the plain monitor above, this shows that the pattern is added when the class
    // makes the instance and not by the C++ constructor.
    EXPECT_NE (dynamic_cast<TestPatternTextureGenerator*> (made->testPattern.get()), nullptr);

    // The camera counts from 1 in its text; the number stored stays 0.
    auto metadata = createAs<VideoFrameMetadata> ("VideoFrameMetadata");
    ASSERT_NE (metadata, nullptr);
    EXPECT_EQ (metadata->cameraId.getValue(), 0);
    EXPECT_EQ (metadata->cameraId.toString(), "1");
    // The counterpart to the camera: frameNumber is also a PositiveInteger, but its 0 reads "0",
    // so the shift by one belongs to cameraId alone.
    EXPECT_EQ (metadata->frameNumber.toString(), "0");
    EXPECT_TRUE (metadata->projectionMatrix.isIdentity());
    EXPECT_TRUE (metadata->viewMatrix.isIdentity());
    EXPECT_TRUE (metadata->frameTime.equals (zek::Time()));

    auto statistics = createAs<FrameAccuracyStatistics> ("FrameAccuracyStatistics");
    ASSERT_NE (statistics, nullptr);

    // The braced list compiles only if the three addresses have one type, so the counters have to
    // stay of the same class.
    for (auto* counter : { &statistics->numDrops, &statistics->numBackdrops, &statistics->numMissings })
        EXPECT_EQ (counter->getValue(), 0);
}

} // namespace
} // namespace palvo
