// Data files on the rendering service: the kind a path becomes, how loading reports an unknown type,
// a missing format, a failing format, an empty file and an experimental extension, what images,
// colour tables, scenes and texts learn and tell, and SVG drawings read with JUCE.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/File/ColorLutFile.h"
#include "PalvoSDK/File/CubeMapFile.h"
#include "PalvoSDK/File/DataFile.h"
#include "PalvoSDK/File/FileFormat.h"
#include "PalvoSDK/File/FloxFile.h"
#include "PalvoSDK/File/ImageFile.h"
#include "PalvoSDK/File/PixelFileFormat.h"
#include "PalvoSDK/File/Scene3d/Scene3dFile.h"
#include "PalvoSDK/File/SvgFile.h"
#include "PalvoSDK/File/TextFile.h"
#include "PalvoSDK/Engine/RenderingEngine/ComputeFilePreviewsTask.h"
#include "PalvoSDK/Engine/RenderingEngine/Tests/OfflineTaskTestSupport.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/NullLayer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/Tests/TestMesh.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/StateTextParser.h"

namespace palvo
{
namespace
{

/** Texts: "dftxt" official, "dfexp" experimental. The file's text becomes the content; "FAIL" makes
    nothing and says nothing, "WARN" makes the text with a warning. */
class DataFileTestTextFormat : public FileFormat
{
public:
    bool canLoad (FileFormatInput&) override        { return true; }

    std::unique_ptr<zek::Object> load (FileFormatInput& input) override
    {
        const auto text = input.nativeFile.loadFileAsString();

        if (text == "FAIL")
            return nullptr;

        if (text == "WARN")
            input.getContext().warning ("odd text");

        auto content = std::make_unique<zek::StringObject>();
        content->set (text);
        return content;
    }
};

/** Images "dfimg": the text "width height" gives an image of that size; a side above 16384 is
    refused with a reason, as a decoder refuses a hostile header. */
class DataFileTestImageFormat : public PixelFileFormat
{
public:
    bool canLoad (FileFormatInput&) override        { return true; }

    std::unique_ptr<graphics::Color2dBuffer> loadPixels (juce::InputStream& stream, juce::String& error) override
    {
        const auto sides = juce::StringArray::fromTokens (stream.readEntireStreamAsString(), " ", {});
        const auto width = sides[0].getIntValue(), height = sides[1].getIntValue();

        if (width > 16384 || height > 16384)
        {
            error = "image too large";
            return nullptr;
        }

        auto buffer = std::make_unique<graphics::OwnedColor2dBuffer> (*graphics::PixelFormat::makeBytePixelFormat (true), width, height);
        buffer->codec.set ("Test Codec");
        return buffer;
    }
};

/** Scenes "dfscene": the text "meshes lights" gives a group of that many geometry layers (4 vertices,
    2 triangles each) and lights, counted into the scene file as the scene import does. */
class DataFileTestSceneFormat : public FileFormat
{
public:
    bool canLoad (FileFormatInput&) override        { return true; }
    std::unique_ptr<zek::Object> load (FileFormatInput& input) override;
};

/** A light of the tests (the kinds of lights come with the 3D module). */
class DataFileTestLight : public Light {};

/** A kind of data file that names no content class. */
class DataFileTestContentlessFile : public DataFile {};

std::unique_ptr<zek::Object> DataFileTestSceneFormat::load (FileFormatInput& input)
{
    const auto counts = juce::StringArray::fromTokens (input.nativeFile.loadFileAsString(), " ", {});
    auto group = std::make_unique<Group3dLayer>();

    for (int i = 0; i < counts[0].getIntValue(); ++i)
    {
        auto* mesh = new GeometryLayer();
        auto* generator = new OwnedGeometryGenerator();
        test::addTestMesh (generator->geometry, 4, 2);
        mesh->generator.set (generator, false);
        group->layers.append (mesh, false);
    }

    for (int i = 0; i < counts[1].getIntValue(); ++i)
        group->layers.append (new DataFileTestLight(), false);

    if (auto* scene = dynamic_cast<Scene3dFile*> (input.file))
        scene->computeStatistics (*group);

    return group;
}

class DataFileTestTextFormatClass : public zek::CppClassOf<DataFileTestTextFormat, DataFileTestTextFormatClass>
{
public:
    DataFileTestTextFormatClass()
        : CppClassOf ({ "FileFormat(String)", false, { { "fileExtensions", "\"dftxt\"" }, { "experimentalFileExtensions", "\"dfexp\"" } }, {} }) {}
};
class DataFileTestImageFormatClass : public zek::CppClassOf<DataFileTestImageFormat, DataFileTestImageFormatClass>
{ public: DataFileTestImageFormatClass() : CppClassOf ({ "PixelFileFormat", false, { { "fileExtensions", "\"dfimg\"" } }, {} }) {} };
class DataFileTestSceneFormatClass : public zek::CppClassOf<DataFileTestSceneFormat, DataFileTestSceneFormatClass>
{ public: DataFileTestSceneFormatClass() : CppClassOf ({ "FileFormat(Group3dLayer)", false, { { "fileExtensions", "\"dfscene\"" } }, {} }) {} };
class DataFileTestLightClass : public zek::CppClassOf<DataFileTestLight, DataFileTestLightClass>
{ public: DataFileTestLightClass() : CppClassOf ({ "Light", false, {}, {} }) {} };
class DataFileTestContentlessFileClass : public zek::CppClassOf<DataFileTestContentlessFile, DataFileTestContentlessFileClass>
{ public: DataFileTestContentlessFileClass() : CppClassOf ({ "DataFile", false, {}, {} }) {} };

std::vector<zek::LibraryRegistration> makeDataFileTestRows()
{
    return { zek::registerClass<DataFileTestTextFormatClass> ("DataFileTestTextFormat"),
             zek::registerClass<DataFileTestImageFormatClass> ("DataFileTestImageFormat"),
             zek::registerClass<DataFileTestSceneFormatClass> ("DataFileTestSceneFormat"),
             zek::registerClass<DataFileTestLightClass> ("DataFileTestLight"),
             zek::registerClass<DataFileTestContentlessFileClass> ("DataFileTestContentlessFile") };
}

/** Names the variables a file declares to its folder cache. */
class DataFileTestCachedNames : public zek::VariableDependenciesDeclarator
{
public:
    explicit DataFileTestCachedNames (zek::Object& owner) : file (owner) {}

    void declareDependency (zek::Object& variable) override
    {
        declared.push_back (&variable);
    }

    /** The declared names of the variables declared, in order ("?" for one the file does not own). */
    juce::StringArray getNames()
    {
        juce::StringArray names;

        for (auto* variable : declared)
        {
            juce::String name ("?");

            for (int i = 0; i < file.getNumVariables(); ++i)
                if (file.getVariable (i) == variable)
                    name = file.getVariableDeclarationAt (i)->getName();

            names.add (name);
        }

        return names;
    }

    zek::Object& file;
    std::vector<zek::Object*> declared;
};

class SdkDataFileTest : public filetest::FileTreeTest
{
protected:
    ~SdkDataFileTest() override     { rendering.dataSpace.clear(); }   // before the test classes go

    /** The file object the tree makes for a new file of the media folder holding text. */
    template <class Kind>
    Kind& addKind (const juce::String& name, const juce::String& text)
    {
        auto* file = dynamic_cast<Kind*> (&addMediaFile (name, text));

        if (file == nullptr)
            throw std::runtime_error ("not the expected kind: " + name.toStdString());

        return *file;
    }

    /** A new file of kind for name in the media folder (which need not exist), appended to its directory. */
    template <class Kind>
    Kind& appendNewFile (const juce::String& name)
    {
        auto* file = new Kind();
        file->nativeFile.setFile (mediaFolder.getChildFile (name), zek::Notify::no);
        media().files.append (file, true);
        return *file;
    }

    const enginetest::ScopedTestClasses classes { "DataFileTests", makeDataFileTestRows() };
};

//==============================================================================
TEST_F (SdkDataFileTest, TheKindsOfAPathAreTheDataFileClassesOfTheContentItsFormatsMake)
{
    const auto text = mediaFolder.getChildFile ("notes.dftxt");
    ASSERT_TRUE (text.replaceWithText ("x"));

    const auto formats = DataFile::findFileFormats (text);
    ASSERT_EQ (formats.size(), 1u);
    EXPECT_EQ (formats[0]->getClass(), zek::findClass ("DataFileTestTextFormat"));

    // Both kinds whose content is a String, the base first; a kind without content class never.
    const auto kinds = DataFile::findDataFileClasses (text);
    ASSERT_EQ (kinds.size(), 2u);
    EXPECT_EQ (kinds[0], TextFile::getStaticClass());
    EXPECT_EQ (kinds[1], CsvFile::getStaticClass());

    const struct { const char* name; zek::Class* (*kind)(); } cases[] =
    {
        { "notes.dftxt",  [] { return TextFile::getStaticClass(); } },
        { "NOTES.DFTXT",  [] { return TextFile::getStaticClass(); } },
        { "draft.dfexp",  [] { return TextFile::getStaticClass(); } },
        { "shot.dfimg",   [] { return ImageFile::getStaticClass(); } },
        { "set.dfscene",  [] { return Scene3dFile::getStaticClass(); } },
        { "other.bin",    [] { return DataFile::getStaticClass(); } },
        { "dftxt",        [] { return DataFile::getStaticClass(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto path = mediaFolder.getChildFile (c.name);
        ASSERT_TRUE (path.replaceWithText ("1 1"));
        const auto made = File::createForNativeFile (path);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getClass(), c.kind()) << made->getClass()->getClassExpressionText();
    }

    auto* sceneFormat = DataFile::findFileFormats (mediaFolder.getChildFile ("set.dfscene")).at (0);
    EXPECT_EQ (findLayerFileFormat (addMediaFile ("room.dfscene", "1 0")), sceneFormat);
    EXPECT_EQ (findLayerFileFormat (addMediaFile ("a.dftxt")), nullptr);
}

TEST_F (SdkDataFileTest, LoadingTellsWhyAFileCannotBeOpenedOrOpensWithAWarning)
{
    auto& unknown = addMediaFile ("blob.bin");
    auto& contentless = appendNewFile<DataFileTestContentlessFile> ("x.dftxt");
    auto& noFormat = appendNewFile<TextFile> ("y.unread");
    auto& failing = addKind<TextFile> ("bad.dftxt", "FAIL");
    auto& empty = addKind<TextFile> ("empty.dftxt", "");
    auto& experimental = addKind<TextFile> ("draft.DFEXP", "draft");
    auto& warned = addKind<TextFile> ("odd.dftxt", "WARN");
    auto& good = addKind<TextFile> ("good.dftxt", "hello");

    struct Case { DataFile& file; bool loads; juce::int64 state; juce::String message; };
    const Case cases[] =
    {
        { dynamic_cast<DataFile&> (unknown), false, zek::SuccessState::error, "blob.bin is an unknown file type." },
        { contentless, false, zek::SuccessState::error, "Missing File Content Class" },
        { noFormat, false, zek::SuccessState::error, "Could not open y.unread FileFormat is missing for String" },
        { failing, false, zek::SuccessState::error, "Could not open bad.dftxt with Data File Test Text Format" },
        { empty, true, zek::SuccessState::error, "empty.dftxt is empty" },
        { experimental, true, zek::SuccessState::warning,
          "Text dfexp support is experimental. extensions officially supported by Palvo are: dftxt" },
        { warned, true, zek::SuccessState::success, "" },
        { good, true, zek::SuccessState::success, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getName());
        c.file.updateContent (rendering.getExecutionContext());     // the size, as a change on the disk brings it
        EXPECT_EQ (c.file.load (c.file.openingStatus), c.loads);
        EXPECT_EQ (c.file.isLoaded(), c.loads);
        EXPECT_EQ (c.file.openingStatus.state.getValue(), c.state);
        EXPECT_EQ (c.file.openingStatus.message.get(), c.message);
    }

    // A warning of the format stays on the opening status only when nothing overrides it: the
    // format's own "odd text" went to the context.
    EXPECT_EQ (filetest::linesContaining (lines, "odd text").size(), 1);

    auto* content = dynamic_cast<zek::StringObject*> (good.getContent());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->get(), "hello");
    EXPECT_EQ (good.contentSpace.findObject (1), content) << "the content is the root of its space, uid 1";
    EXPECT_TRUE (good.load (good.openingStatus)) << "loaded already";

    good.unload();
    EXPECT_FALSE (good.isLoaded());
    EXPECT_EQ (good.getContent(), nullptr);
}

TEST_F (SdkDataFileTest, AFileOpensInASectionWhenItGainsAUser)
{
    auto& file = addKind<TextFile> ("shown.dftxt", "text");
    lines.clear();
    file.addUser (nullptr);

    EXPECT_TRUE (file.isLoaded());
    EXPECT_TRUE (lines.contains ("enter Opening " + file.nativeFile.getFile().getFullPathName())) << lines.joinIntoString ("\n");
    file.removeUser (nullptr);
    EXPECT_FALSE (file.isLoaded());
}

TEST_F (SdkDataFileTest, AnImageLearnsItsCodecResolutionAndFormatAndAnEmptyOrHostileOneFails)
{
    auto& image = addKind<ImageFile> ("shot.dfimg", "64 32");
    image.updateContent (rendering.getExecutionContext());
    ASSERT_TRUE (image.load (image.openingStatus)) << image.openingStatus.message.get();
    EXPECT_TRUE (image.openingStatus.isSuccess());
    EXPECT_EQ (image.codec.get(), "Test Codec");
    EXPECT_EQ (image.resolution.toString(), "64x32");
    EXPECT_TRUE (image.pixelFormat.equals (*graphics::PixelFormat::makeBytePixelFormat (true)));
    EXPECT_EQ (image.texture, nullptr) << "no engine: the image stays in memory";
    ASSERT_NE (image.getImage(), nullptr);
    EXPECT_EQ (image.getImage()->getWidth(), 64);

    const auto information = image.getInformation().getText();
    EXPECT_TRUE (information.contains ("\nCodec: Test Codec\nResolution: 64x32\nColor space: ")) << information;
    EXPECT_TRUE (information.endsWith ("Flags: " + image.pixelFormat.getFlagsText() + "\n")) << information;

    auto& flat = addKind<ImageFile> ("flat.dfimg", "0 32");
    flat.updateContent (rendering.getExecutionContext());
    EXPECT_FALSE (flat.load (flat.openingStatus));
    EXPECT_FALSE (flat.isLoaded()) << "a failed image does not count as opened";
    EXPECT_EQ (flat.openingStatus.message.get(), "The resolution is empty, palvo probably can't read the file.");
    EXPECT_EQ (flat.resolution.width.getValue(), 0);
    EXPECT_EQ (flat.resolution.height.getValue(), 32);
    EXPECT_TRUE (flat.getInformation().getText().contains ("Codec: Test Codec\nResolution: N/A\n"));

    auto& huge = addKind<ImageFile> ("huge.dfimg", "100000 100000");
    EXPECT_FALSE (huge.load (huge.openingStatus));
    EXPECT_FALSE (huge.isLoaded());
    EXPECT_EQ (huge.openingStatus.state.getValue(), zek::SuccessState::error);
    EXPECT_TRUE (huge.openingStatus.message.get().contains ("Could not load pixels from huge.dfimg : image too large"))
        << huge.openingStatus.message.get();
}

TEST_F (SdkDataFileTest, AStoredPngFormatLosesItsPremultipliedFlagOnTheRenderingServiceOnly)
{
    const auto stored = "{pixelFormat={colorSpace=0, flags=5, subSampling=0, componentType=0, compression=0}}";
    const struct { const char* name; bool onRendering; int flags; } cases[] =
    {
        { "a.png", true,  4 },
        { "b.PNG", true,  5 },
        { "c.jpg", true,  5 },
        { "d.png", false, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& file = appendNewFile<ImageFile> (c.name);
        juce::String reports;
        zek::ToStringExecutionContext context (reports);
        const auto state = zek::StateTextParser (context, stored, "test").parseDocument();
        ASSERT_TRUE (state);

        zek::Service other ("other");
        std::optional<zek::Service::ScopedCurrent> elsewhere;

        if (! c.onRendering)
            elsewhere.emplace (&other);

        EXPECT_TRUE (zek::loadObjectFromState (file, context, state, false)) << reports;
        EXPECT_EQ (file.pixelFormat.flags.getValue(), c.flags);
    }
}

TEST_F (SdkDataFileTest, SceneStatisticsCountBanksCamerasLightsAndMeshesOfNestedGroups)
{
    Group3dLayer group;
    auto* animations = new AnimationBank();
    animations->animations.append (new TimelineCue(), false);
    animations->animations.append (new TimelineCue(), false);
    group.tools.append (animations, false);

    auto* materials = new MaterialBank();
    for (int i = 0; i < 3; ++i)
        materials->materials.append (new NullLayer(), false);
    group.tools.append (materials, false);

    group.cameras.append (new AffineCamera(), false);
    group.cameras.append (new AffineCamera(), false);
    group.layers.append (new DataFileTestLight(), false);
    group.layers.append (new NullLayer(), false);
    group.layers.append (new GeometryLayer(), false);       // no generator: no mesh

    auto* nested = new Group3dLayer();
    auto* mesh = new GeometryLayer();
    auto* generator = new OwnedGeometryGenerator();
    test::addTestMesh (generator->geometry, 8, 12);
    mesh->generator.set (generator, false);
    nested->layers.append (mesh, false);
    nested->layers.append (new DataFileTestLight(), false);
    nested->cameras.append (new AffineCamera(), false);
    group.layers.append (nested, false);

    Scene3dFile scene;
    scene.meshes.setValue (99);
    scene.computeStatistics (group);

    EXPECT_EQ (scene.animations.getValue(), 2);
    EXPECT_EQ (scene.materials.getValue(), 3);
    EXPECT_EQ (scene.cameras.getValue(), 3);
    EXPECT_EQ (scene.lights.getValue(), 2);
    EXPECT_EQ (scene.meshes.getValue(), 1);
    EXPECT_EQ (scene.vertices.getValue(), 8);
    EXPECT_EQ (scene.triangles.getValue(), 12);
}

TEST_F (SdkDataFileTest, AScenesOfMoreThanTwentyMeshesOpensWithTheAdviceToMergeThem)
{
    auto& twenty = addKind<Scene3dFile> ("twenty.dfscene", "20 1");
    auto& more = addKind<Scene3dFile> ("more.dfscene", "21 0");

    for (auto* file : { &twenty, &more })
    {
        file->updateContent (rendering.getExecutionContext());
        EXPECT_TRUE (file->load (file->openingStatus));
        EXPECT_NE (dynamic_cast<Group3dLayer*> (file->getContent()), nullptr);
    }

    EXPECT_TRUE (twenty.openingStatus.isSuccess());
    EXPECT_EQ (twenty.meshes.getValue(), 20);
    EXPECT_EQ (twenty.vertices.getValue(), 80);
    EXPECT_EQ (twenty.lights.getValue(), 1);
    EXPECT_EQ (more.openingStatus.state.getValue(), zek::SuccessState::warning);
    EXPECT_EQ (more.openingStatus.message.get(),
               "Merge as much possible your mesh, and put your object in separated files to enchancement palvo loading speed of 3D Models !");
}

TEST_F (SdkDataFileTest, InformationTextsShowWhatEachKindKnows)
{
    Scene3dFile scene;
    scene.materials.setValue (2);
    const auto bare = scene.getInformation().getText();
    EXPECT_TRUE (bare.endsWith ("Codec: N/A\nMaterials: 2\nAnimations: 0\nLights: 0\nCameras: 0\nMeshes: 0\n")) << bare;

    scene.author.set ("Ann");
    scene.codec.set ("obj");
    scene.meshes.setValue (3);
    scene.vertices.setValue (30);
    scene.triangles.setValue (10);
    const auto full = scene.getInformation().getText();
    EXPECT_TRUE (full.endsWith ("Codec: obj\nAuthor: Ann\nMaterials: 2\nAnimations: 0\nLights: 0\nCameras: 0\nMeshes: 3\n"
                                "Vertices: 30\nTriangles: 10\n")) << full;

    ColorLutFile lut;
    const struct { int x, y, z; const char* shown; } luts[] = { { 33, 33, 33, "Resolution: 33x33x33\n" }, { 33, 0, 33, "Resolution: N/A\n" },
                                                                { 0, 33, 33, "Resolution: N/A\n" }, { 33, 33, 0, "Resolution: N/A\n" } };
    for (const auto& l : luts)
    {
        lut.resolution.x.setValue (l.x);
        lut.resolution.y.setValue (l.y);
        lut.resolution.z.setValue (l.z);
        EXPECT_TRUE (lut.getInformation().getText().endsWith (l.shown)) << l.shown;
    }

    auto& text = addKind<TextFile> ("t.dftxt", juce::String::repeatedString ("a", 2048));
    text.updateContent (rendering.getExecutionContext());
    const auto information = text.getInformation();
    EXPECT_TRUE (information.getText().endsWith ("\nSize: 2.0 Kb\nDescription: N/A\n")) << information.getText();
    text.description.set ("Notes");
    EXPECT_TRUE (text.getInformation().getText().endsWith ("Description: Notes\n"));

    // Labels bold, values plain, all of height 12.
    const auto n = information.getNumAttributes();
    ASSERT_GE (n, 4);
    EXPECT_TRUE (information.getAttribute (n - 3).font.isBold());    // "Description: "
    EXPECT_FALSE (information.getAttribute (n - 2).font.isBold());   // "N/A"
    EXPECT_EQ (information.getAttribute (n - 2).font.getHeight(), 12.0f);
}

TEST_F (SdkDataFileTest, EachKindCachesTheFileBaseSizeAndItsOwnVariables)
{
    const juce::StringArray base { "editable", "autoReload", "colorLabel", "loadProgressionStatistics", "openingStatus", "size" };
    const struct { zek::Class* (*kind)(); juce::StringArray own; const char* content; } cases[] =
    {
        { [] { return ImageFile::getStaticClass(); }, { "codec", "resolution", "pixelFormat" }, "Color2dBuffer" },
        { [] { return ColorLutFile::getStaticClass(); }, { "resolution" }, "Color3dBuffer" },
        { [] { return Scene3dFile::getStaticClass(); },
          { "codec", "author", "materials", "animations", "lights", "cameras", "meshes", "vertices", "triangles" }, "Group3dLayer" },
        { [] { return TextFile::getStaticClass(); }, { "description" }, "String" },
        { [] { return CsvFile::getStaticClass(); }, { "description" }, "String" },
        { [] { return CubeMapFile::getStaticClass(); }, {}, nullptr },
        { [] { return SvgFile::getStaticClass(); }, {}, "SvgContent" },
        { [] { return FloxFile::getStaticClass(); }, {}, "State" },
    };

    for (const auto& c : cases)
    {
        auto* cls = c.kind();
        ASSERT_NE (cls, nullptr);
        SCOPED_TRACE (cls->getClassName());
        std::unique_ptr<zek::Object> made (cls->createObject());
        auto* file = dynamic_cast<DataFile*> (made.get());
        ASSERT_NE (file, nullptr);

        DataFileTestCachedNames names (*file);
        file->declareCachedVariables (names);
        auto expected = base;
        expected.addArray (c.own);
        EXPECT_EQ (names.getNames().joinIntoString (","), expected.joinIntoString (","));

        for (const auto& own : c.own)
            EXPECT_TRUE (file->findVariable (own)->getDeclaration()->isReadOnly()) << own;

        EXPECT_TRUE (file->findVariable ("size")->getDeclaration()->isReadOnly());

        if (c.content != nullptr)
        {
            ASSERT_NE (zek::findClass (c.content), nullptr) << c.content;
            EXPECT_EQ (file->getFileContentClass(), zek::findClass (c.content));
        }
    }

    EXPECT_EQ (SvgContent::getStaticClass()->getName(), ".svg Content");
}

TEST_F (SdkDataFileTest, TheNativeFileIsCopiedAndMovedWithTheReasonWhenItCannotBe)
{
    auto& file = addKind<TextFile> ("clip.dftxt", "words");
    juce::StringArray reported;
    zek::ExecutionContext context;
    context.addView (std::make_unique<filetest::ReportedLines> (reported));

    const auto copy = mediaFolder.getChildFile ("copy.dftxt");
    ASSERT_TRUE (copy.replaceWithText ("old"));
    EXPECT_TRUE (file.copyNativeFile (context, copy, 0, nullptr));
    EXPECT_EQ (copy.loadFileAsString(), "words") << "a file there is replaced";

    EXPECT_FALSE (file.copyNativeFile (context, mediaFolder.getChildFile ("no/such/folder/copy.dftxt"), 0, nullptr));
    EXPECT_EQ (reported, juce::StringArray ("error Could not clone file clip.dftxt"));

    reported.clear();
    const auto moved = mediaFolder.getChildFile ("moved.dftxt");
    EXPECT_TRUE (file.moveNativeFile (moved, nullptr, context));
    EXPECT_TRUE (moved.existsAsFile());
    EXPECT_FALSE (file.nativeFile.getFile().existsAsFile());
    EXPECT_FALSE (file.moveNativeFile (mediaFolder.getChildFile ("again.dftxt"), nullptr, context)) << "nothing left to move";
    EXPECT_EQ (reported, juce::StringArray ("error Could not move document clip.dftxt"));
}

TEST_F (SdkDataFileTest, AStoredSceneInformationIsSkippedAndMediaPropertiesPointAtTheVariables)
{
    Scene3dFile scene;
    juce::String reports;
    zek::ToStringExecutionContext context (reports);
    const auto state = zek::StateTextParser (context, "{information=\"old text\", author=\"Ann\", meshes=3}", "test").parseDocument();
    ASSERT_TRUE (state);
    EXPECT_TRUE (zek::loadObjectFromState (scene, context, state, false));
    EXPECT_TRUE (reports.isEmpty()) << reports;
    EXPECT_EQ (scene.author.get(), "Ann");
    EXPECT_EQ (scene.meshes.getValue(), 3);

    ImageFile image;
    MediaProperties imageRecord;
    image.bindMediaProperties (imageRecord);
    EXPECT_EQ (imageRecord.codec, &image.codec);
    EXPECT_EQ (imageRecord.width, &image.resolution.width);
    EXPECT_EQ (imageRecord.height, &image.resolution.height);
    EXPECT_EQ (imageRecord.pixelFormat, &image.pixelFormat);
    EXPECT_EQ (imageRecord.depth, nullptr);

    ColorLutFile lut;
    MediaProperties lutRecord;
    lut.bindMediaProperties (lutRecord);
    EXPECT_EQ (lutRecord.width, &lut.resolution.x);
    EXPECT_EQ (lutRecord.height, &lut.resolution.y);
    EXPECT_EQ (lutRecord.depth, &lut.resolution.z);
    EXPECT_EQ (lutRecord.codec, nullptr);
}

TEST_F (SdkDataFileTest, ARefreshReadsTheSizeAndQueuesNoPreviewWhenCacheComputingIsOff)
{
    auto& file = addKind<TextFile> ("sized.dftxt", "12345");
    EXPECT_EQ (file.size.getValue(), 0u);

    root->configuration.mediaDirectoriesConfiguration.disableAutomaticCacheComputing.setValue (true);
    ASSERT_TRUE (mediaFolder.getChildFile ("sized.dftxt").replaceWithText ("123456789"));
    file.updateContent (rendering.getExecutionContext());
    EXPECT_EQ (file.size.getValue(), 9u);
}

//==============================================================================
TEST_F (SdkDataFileTest, SvgTextBecomesADrawingWhosePathsCanBeCollected)
{
    juce::StringArray reported;
    zek::ExecutionContext context;
    context.addView (std::make_unique<filetest::ReportedLines> (reported));

    EXPECT_EQ (SvgContent::createDrawableFromXml (context, "<svg <<"), nullptr);
    ASSERT_EQ (reported.size(), 1);
    EXPECT_TRUE (reported[0].startsWith ("error ")) << reported[0];
    EXPECT_NE (reported[0], "error xml data cannot be converted to SVG");

    reported.clear();
    EXPECT_EQ (SvgContent::createDrawableFromXml (context, "<note>hello</note>"), nullptr);
    EXPECT_EQ (reported, juce::StringArray ("error xml data cannot be converted to SVG"));

    reported.clear();
    const auto svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                     "<g><path d=\"M 10 10 L 90 10 L 90 50 Z\"/></g><rect x=\"0\" y=\"60\" width=\"20\" height=\"30\"/></svg>";
    SvgContent content (SvgContent::createDrawableFromXml (context, svg));
    EXPECT_TRUE (reported.isEmpty()) << reported.joinIntoString ("\n");
    ASSERT_NE (content.drawable, nullptr);

    juce::Path path;
    EXPECT_TRUE (content.getPath (path));
    EXPECT_FALSE (path.isEmpty());
    EXPECT_TRUE (path.getBounds().contains (juce::Rectangle<float> (10.0f, 10.0f, 80.0f, 40.0f).reduced (0.5f)));
    EXPECT_TRUE (path.getBounds().contains (juce::Rectangle<float> (0.0f, 60.0f, 20.0f, 30.0f).reduced (0.5f)));

    EXPECT_TRUE (SvgContent().getPath (path)) << "no drawing adds nothing";

    // A path whose last command lacks its number stays inside its text (JUCE's reader would step
    // past it); the path before it is kept.
    reported.clear();
    for (const auto* ending : { "h", "V", "H 3 v" })
    {
        SvgContent open (SvgContent::createDrawableFromXml (context, juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\">"
                                                                                  "<path d=\"M 1 1 L 5 1 ") + ending + "\"/></svg>"));
        juce::Path outline;
        ASSERT_NE (open.drawable, nullptr) << ending;
        open.getPath (outline);
        EXPECT_GE (outline.getBounds().getRight(), 5.0f) << ending;
    }
    EXPECT_TRUE (reported.isEmpty()) << reported.joinIntoString ("\n");

    // Coordinates that JUCE would turn into integers out of their range are refused, also when
    // transforms or a view box scale them up.
    const struct { const char* svg; bool refused; } ranges[] =
    {
        { "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 0 0 L 1e11 1\"/></svg>", true },
        { "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 0 0 L 0.0e8000000000 1\"/></svg>", true },
        { "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M 0 0 L 0.000000000000000000000000000000001 1\"/></svg>", true },
        { "<svg xmlns=\"http://www.w3.org/2000/svg\"><g transform=\"scale(1000)\"><g transform=\"scale(1000)\">"
          "<rect width=\"1000\" height=\"1\"/></g></g></svg>", true },
        { "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" viewBox=\"0 0 1e-9 1e-9\"><rect width=\"1\" height=\"1\"/></svg>", true },
        { "<svg xmlns=\"http://www.w3.org/2000/svg\"><g transform=\"skewX(89.99)\"><rect width=\"10\" height=\"10\"/></g></svg>", true },
        { "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1920 1080\"><g transform=\"translate(100,50) scale(2) skewX(30)\">"
          "<rect width=\"800\" height=\"400\"/></g></svg>", false },
    };

    for (const auto& r : ranges)
    {
        reported.clear();
        const auto drawing = SvgContent::createDrawableFromXml (context, r.svg);
        EXPECT_EQ (drawing == nullptr, r.refused) << r.svg;
        EXPECT_EQ (reported, r.refused ? juce::StringArray ("error SVG coordinates out of range") : juce::StringArray()) << r.svg;
    }

    // Processing instructions are dropped before JUCE's reader (which loops for ever on two empty
    // ones in an element); the declaration of a usual file goes with them.
    reported.clear();
    EXPECT_EQ (SvgContent::createDrawableFromXml (context, "<svg><g><?><?>x</g></svg>") == nullptr, false);
    // Removing one may join what is around it into another ("<" then "??>" after "<??>").
    EXPECT_EQ (SvgContent::createDrawableFromXml (context, "<s><<??>??>/"), nullptr);
    EXPECT_EQ (reported.size(), 1) << "a text that is no drawing is reported";
    reported.clear();
    EXPECT_NE (SvgContent::createDrawableFromXml (context, "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\">"
                                                           "<rect width=\"2\" height=\"2\"/></svg>"), nullptr);
    EXPECT_TRUE (reported.isEmpty()) << reported.joinIntoString ("\n");
    EXPECT_EQ (SvgContent::createDrawableFromXml (context, "<svg><?xml </svg>"), nullptr);
    EXPECT_EQ (reported, juce::StringArray ("error SVG text holds an unterminated processing instruction"));

    // Nesting is bounded before JUCE's recursive readers see the text; self-closed elements and
    // comments open no level.
    const auto nested = [] (int levels)
    {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\"><!-- <g> -->" + juce::String::repeatedString ("<g><rect width=\"1\" height=\"1\"/>", levels - 2)
             + juce::String::repeatedString ("</g>", levels - 2) + "</svg>";     // the innermost rect at depth levels
    };

    reported.clear();
    EXPECT_NE (SvgContent::createDrawableFromXml (context, nested (SvgContent::maxElementDepth)), nullptr);
    EXPECT_TRUE (reported.isEmpty()) << reported.joinIntoString ("\n");
    EXPECT_EQ (SvgContent::createDrawableFromXml (context, nested (SvgContent::maxElementDepth + 1)), nullptr);
    EXPECT_EQ (reported, juce::StringArray ("error SVG elements nested deeper than 256 levels"));

    // A text made unchecked from a file's bytes may hold ill-formed UTF-8, past which JUCE's XML
    // reader would run: refused first.
    reported.clear();
    const char illFormed[] = "<note>a</\xff\xff\xffnote>";
    EXPECT_EQ (SvgContent::createDrawableFromXml (context, juce::String (juce::CharPointer_UTF8 (illFormed))), nullptr);
    EXPECT_EQ (reported, juce::StringArray ("error SVG text is not well-formed UTF-8"));
}

//==============================================================================
/** A data tree in the media directory "Standard Pack", with an engine and its graphics context
    current on the test's thread, as on the rendering service. */
class SdkDataFileEngineTest : public enginetest::OfflineTaskTest
{
protected:
    SdkDataFileEngineTest() : OfflineTaskTest ("Standard Pack") {}

    ~SdkDataFileEngineTest() override
    {
        service.dataSpace.clear();      // before the test classes go
    }

    /** The file object the tree makes for a new file of the media folder holding text. */
    template <class Kind>
    Kind& addEngineKind (const juce::String& name, const juce::String& text)
    {
        const auto path = mediaFolder.getChildFile (name);
        path.replaceWithText (text);
        auto* file = dynamic_cast<Kind*> (root->getFile (path, false));

        if (file == nullptr)
            throw std::runtime_error ("not the expected kind: " + name.toStdString());

        return *file;
    }

    const enginetest::ScopedTestClasses classes { "DataFileEngineTests", makeDataFileTestRows() };
};

TEST_F (SdkDataFileEngineTest, AnImageOnTheRenderingServiceUploadsItsTextureAndGivesItBackOnUnload)
{
    auto& image = addEngineKind<ImageFile> ("shot.dfimg", "16 8");
    image.updateContent (service.getExecutionContext());
    ASSERT_TRUE (image.load (image.openingStatus)) << image.openingStatus.message.get();
    EXPECT_TRUE (image.openingStatus.isSuccess());
    ASSERT_NE (image.texture, nullptr);

    std::weak_ptr<graphics::ColorGLPixel2dBuffer> uploaded = image.texture;
    image.unload();
    EXPECT_EQ (image.texture, nullptr);
    EXPECT_TRUE (uploaded.expired()) << "the file held the only reference";
    EXPECT_FALSE (image.isLoaded());
}

TEST_F (SdkDataFileEngineTest, ARefreshQueuesAPreviewForAFileWithAVisualizerUnlessItIsExperimentalOrCachingIsOff)
{
    addDocument (mediaFolder.getChildFile ("Visualizer/TextFile.compo"), "Text Visualizer");
    auto* task = new ComputeFilePreviewsTask();
    engine->tasks.tasks.append (task, true);
    ASSERT_EQ (findComputeFilePreviewsTask (engine->tasks), task);

    auto& official = addEngineKind<TextFile> ("a.dftxt", "text");
    auto& experimental = addEngineKind<TextFile> ("b.dfexp", "text");
    auto& image = addEngineKind<ImageFile> ("c.dfimg", "4 4");      // no visualizer, no converter
    task->filesToPreview.clear (true);

    for (auto* file : std::initializer_list<DataFile*> { &official, &experimental, &image })
        file->updateContent (service.getExecutionContext());

    EXPECT_EQ (task->filesToPreview.size(), 1u);
    EXPECT_TRUE (task->filesToPreview.contains (&official));
    EXPECT_EQ (official.size.getValue(), 4u);

    official.updateContent (service.getExecutionContext());
    EXPECT_EQ (task->filesToPreview.size(), 1u) << "queued once";

    task->filesToPreview.clear (true);
    root->configuration.mediaDirectoriesConfiguration.disableAutomaticCacheComputing.setValue (true);
    ASSERT_TRUE (mediaFolder.getChildFile ("a.dftxt").replaceWithText ("longer text"));
    official.updateContent (service.getExecutionContext());
    EXPECT_EQ (official.size.getValue(), 11u) << "the size is read all the same";
    EXPECT_EQ (task->filesToPreview.size(), 0u);
}

} // namespace
} // namespace palvo
