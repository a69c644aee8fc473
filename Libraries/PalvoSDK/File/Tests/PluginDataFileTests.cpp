// Data files opened through the test plug-in's formats on the rendering service: PNG images (and GIF
// ones, experimentally) into image files, hostile images refused with the decoder's reason, and tiny
// text scenes into 3D scene files with their statistics.

#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/File/ImageFile.h"
#include "PalvoSDK/File/Scene3d/Scene3dFile.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/File/Tests/PngPatchTestSupport.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"

namespace palvo
{
namespace
{

/** The data tree of the file tests with the test plug-in loaded. */
class SdkPluginDataFileTest : public filetest::FileTreeTest
{
protected:
    // Runs after the base constructor, so the services and the data root exist when the plug-in is
    // loaded. The expectation does not stop a test, which is why each test asserts loaded first.
    SdkPluginDataFileTest()
    {
        juce::String error;
        loaded = DynamicallyLinkedPluginLibrary::load (*zek::TopLevelLibrary::getInstance(), test::getTestPluginModule(), error);
        EXPECT_TRUE (loaded) << error;
    }

    ~SdkPluginDataFileTest() override
    {
        // This body runs before the base destructor, which would clear the space too late: the
        // contents have to be destroyed while the plug-in's code is still there.
        rendering.dataSpace.clear();        // the files' contents are of the plug-in's classes
        DynamicallyLinkedPluginLibrary::unloadPlugins (*zek::TopLevelLibrary::getInstance());
    }

    /** Makes name in the media folder with ImageMagick's convert from arguments ("PNG32:" and the like
        before the path); its bytes. */
    juce::MemoryBlock makeImage (juce::StringArray arguments, const juce::String& format, const juce::String& name)
    {
        const auto target = mediaFolder.getChildFile (name);
        // The program comes first and the target last, with the caller's options between them. The
        // list is passed by value, so the caller's own is not changed.
        arguments.insert (0, "convert");
        arguments.add (format + target.getFullPathName());
        juce::ChildProcess process;
        EXPECT_TRUE (process.start (arguments, juce::ChildProcess::wantStdErr));
        // Reads until the process has ended, so the exit code and the written file are final when
        // they are looked at. Only the error stream is captured, which makes output the text of a
        // failure.
        const auto output = process.readAllProcessOutput();
        EXPECT_EQ (process.getExitCode(), 0u) << output;
        juce::MemoryBlock bytes;
        EXPECT_TRUE (target.loadFileAsData (bytes)) << output;
        return bytes;
    }

    /** The file object of the tree for name of the media folder, written with bytes, as Kind. */
    template <class Kind>
    Kind& addBytes (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto path = mediaFolder.getChildFile (name);
        // Written before the lookup, because a missing path gets no file object.
        EXPECT_TRUE (path.replaceWithData (bytes.getData(), bytes.getSize()));
        // Null both when the tree has no such file and when it made another kind; the exception
        // covers both.
        auto* file = dynamic_cast<Kind*> (root->getFile (path, false));

        if (file == nullptr)
            throw std::runtime_error ("not the expected kind: " + name.toStdString());

        // Reads the new bytes' details right away instead of waiting for a check of the disk.
        file->updateContent (rendering.getExecutionContext());
        return *file;
    }

    bool loaded = false;
};

TEST_F (SdkPluginDataFileTest, APngBecomesAnImageFileAndAGifOpensWithTheExperimentalWarning)
{
    ASSERT_TRUE (loaded);
    // Width and height differ, so an exchange of the two would show in the resolution.
    const auto png = makeImage ({ "-size", "17x9", "gradient:red-blue" }, "PNG32:", "shade.png");
    auto& image = addBytes<ImageFile> ("shade.png", png);

    // Called directly with the file's own status, without a user, so the test sees both the
    // returned value and the message.
    ASSERT_TRUE (image.load (image.openingStatus)) << image.openingStatus.message.get();
    EXPECT_TRUE (image.openingStatus.isSuccess());
    EXPECT_EQ (image.resolution.toString(), "17x9");
    EXPECT_EQ (image.size.getValue(), (juce::uint64) png.getSize());
    // This fixture sets no engine in the rendering service, so the pixels stay in memory: getImage
    // has them and there is no texture.
    EXPECT_EQ (image.texture, nullptr) << "no engine here";
    ASSERT_NE (image.getImage(), nullptr);
    EXPECT_TRUE (image.pixelFormat.equals (image.getImage()->getPixelFormat()));

    const auto gif = makeImage ({ "-size", "5x3", "xc:green" }, "GIF:", "dot.gif");
    auto& animated = addBytes<ImageFile> ("dot.gif", gif);
    // Opening succeeds and still leaves a warning, so the returned value alone does not tell a
    // supported format from an experimental one.
    EXPECT_TRUE (animated.load (animated.openingStatus));
    EXPECT_EQ (animated.openingStatus.state.getValue(), zek::SuccessState::warning);
    EXPECT_EQ (animated.openingStatus.message.get(), zek::findClass ("Color2dBuffer")->getName()
                                                        + " gif support is experimental. extensions officially supported by Palvo are: png");
}

TEST_F (SdkPluginDataFileTest, AHostileOrTruncatedPngFailsToOpenWithTheDecodersReason)
{
    ASSERT_TRUE (loaded);
    const auto bytes = makeImage ({ "-size", "64x64", "plasma:fractal", "-seed", "3" }, "PNG24:", "source.png");
    // A PNG's signature (8 bytes) and header chunk (25 bytes) take 33 bytes, so a longer file has
    // something behind the header to cut or to contradict.
    ASSERT_GT (bytes.getSize(), 33u);

    // The header now claims 10,000,000,000 pixels while the data is still that of a 64 x 64 image,
    // so the size has to be refused for what the header says.
    const auto huge = test::pngClaimingSize (bytes, 100000, 100000);

    // The cut file keeps its header and loses half of its bytes, while 20 bytes end inside the
    // header chunk. For these two only the start of the message is compared, not the decoder's own
    // words.
    const struct { const char* name; juce::MemoryBlock data; const char* reason; } cases[] =
    {
        { "huge.png", huge, "Could not load pixels from huge.png : an image of 100000 x 100000 pixels is larger than" },
        { "cut.png", juce::MemoryBlock (bytes.getData(), bytes.getSize() / 2), "Could not load pixels from cut.png : " },
        { "header.png", juce::MemoryBlock (bytes.getData(), 20), "Could not load pixels from header.png : " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The file object is made and updated even for broken bytes; the failure belongs to load.
        auto& image = addBytes<ImageFile> (c.name, c.data);
        EXPECT_FALSE (image.load (image.openingStatus));
        EXPECT_FALSE (image.isLoaded());
        EXPECT_EQ (image.openingStatus.state.getValue(), zek::SuccessState::error);
        EXPECT_TRUE (image.openingStatus.message.get().contains (c.reason)) << image.openingStatus.message.get();
        EXPECT_EQ (image.texture, nullptr);
    }
}

TEST_F (SdkPluginDataFileTest, ATextSceneBecomesAScene3dFileWithItsStatisticsAndAdvice)
{
    ASSERT_TRUE (loaded);
    // Has elements both at the top and inside a group, to show that the statistics include the
    // nested ones.
    const juce::String room = "codec Tiny Text\nauthor Ann\nmaterial\nmaterial\nanimation\ncamera\nlight\nnull\n"
                              "mesh 8 12\ngroup\n  mesh 4 2\n  light\n  camera\nend\n";
    auto& scene = addBytes<Scene3dFile> ("room.tscene", juce::MemoryBlock (room.toRawUTF8(), room.getNumBytesAsUTF8()));

    ASSERT_TRUE (scene.load (scene.openingStatus)) << scene.openingStatus.message.get();
    EXPECT_TRUE (scene.openingStatus.isSuccess()) << scene.openingStatus.message.get();
    EXPECT_NE (dynamic_cast<Group3dLayer*> (scene.getContent()), nullptr);

    // The sums over both levels: one light and one camera at the top and one of each in the group,
    // vertices 8 + 4 = 12, triangles 12 + 2 = 14. The "null" and the group have no line.
    const juce::String expected = "Codec: Tiny Text\nAuthor: Ann\nMaterials: 2\nAnimations: 1\nLights: 2\nCameras: 2\nMeshes: 2\n"
                                  "Vertices: 12\nTriangles: 14\n";
    EXPECT_TRUE (scene.getInformation().getText().endsWith (expected)) << scene.getInformation().getText();

    MediaProperties record;
    // Fills the record with pointers to the scene's own variables, so it is good only while the
    // scene lives. A scene has no picture size: width, height and depth stand for vertices,
    // triangles and materials.
    scene.bindMediaProperties (record);
    EXPECT_EQ (record.codec, &scene.codec);
    EXPECT_EQ (record.width, &scene.vertices);
    EXPECT_EQ (record.height, &scene.triangles);
    EXPECT_EQ (record.depth, &scene.materials);
    EXPECT_EQ (record.author, &scene.author);

    // 21 meshes with just 63 vertices in all, so the advice comes from the number of meshes and
    // not from their size. The scene still opens.
    const auto crowd = juce::String::repeatedString ("mesh 3 1\n", 21);
    auto& crowded = addBytes<Scene3dFile> ("crowd.tscene", juce::MemoryBlock (crowd.toRawUTF8(), crowd.getNumBytesAsUTF8()));
    EXPECT_TRUE (crowded.load (crowded.openingStatus));
    EXPECT_EQ (crowded.openingStatus.state.getValue(), zek::SuccessState::warning);
    EXPECT_TRUE (crowded.openingStatus.message.get().startsWith ("Merge as much possible your mesh"));

    const auto deep = juce::String::repeatedString ("group\n", 100);
    auto& nested = addBytes<Scene3dFile> ("deep.tscene", juce::MemoryBlock (deep.toRawUTF8(), deep.getNumBytesAsUTF8()));
    EXPECT_FALSE (nested.load (nested.openingStatus));
    EXPECT_FALSE (nested.isLoaded());
    EXPECT_TRUE (nested.openingStatus.message.get().contains ("Groups nested too deep at line 65")) << nested.openingStatus.message.get();
}

} // namespace
} // namespace palvo
