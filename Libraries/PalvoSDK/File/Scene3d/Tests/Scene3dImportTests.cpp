// 3D scenes imported as groups of 3D layers: the heavy-scene warning of the load, the copies an
// importer makes with fresh identifiers, the remote call's answers, the question asked before a heavy
// import (answered by the test through the user interface's context), and the texture search.

#include "Flox/Core/FloxExecutionContext.h"
#include "PalvoSDK/Layer/Geometry/AffineCamera.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/Scene3d/Group3dLayerFileFormat.h"
#include "PalvoSDK/File/Scene3d/Group3dLayerImporter.h"
#include "PalvoSDK/File/Scene3d/ImportScene3dFileRemoteCall.h"
#include "PalvoSDK/File/Scene3d/Scene3dFile.h"
#include "PalvoSDK/File/Tests/FileTreeTestSupport.h"
#include "PalvoSDK/Layer/GeometryLayer.h"
#include "PalvoSDK/Layer/Group3dLayer.h"
#include "PalvoSDK/Layer/Geometry/GroupGeometryLayerUser.h"
#include "PalvoSDK/Layer/Geometry/Light.h"
#include "PalvoSDK/Layer/Geometry/PositionOrientation3dPlacement.h"
#include "PalvoSDK/Layer/MaterialBank.h"
#include "PalvoSDK/Layer/NullLayer.h"
#include "PalvoSDK/Layer/OwnedGeometryGenerator.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"
#include "PalvoSDK/Tool/Animation/AnimationBank.h"
#include "Zek/Network/SuccessStatus.h"
#include "Zek/Standard/Color.h"

#include <thread>

namespace palvo
{
namespace
{

//==============================================================================
/** An animation that follows one layer or camera of its scene. */
class Scene3dImportTrack : public Animation
{
public:
    // All three members get the track as parent, though the meta-class declares only target as a
    // variable.
    Scene3dImportTrack()
    {
        target.setParent (this);
        transport.setParent (this);
        parameters.setParent (this);
    }

    // The link the import tests follow: after an import it must name the copy of the layer or
    // camera, not the stored one.
    zek::WeakPointer<Element> target;
    CueTransport transport;
    AnimationPlayParameters parameters;

    AnimationTransport& getTransport() override             { return transport; }
    AnimationPlayParameters& getPlayParameters() override   { return parameters; }
};

class Scene3dImportTrackClass : public zek::CppClassOf<Scene3dImportTrack, Scene3dImportTrackClass>
{ public: Scene3dImportTrackClass() : CppClassOf ({ "Animation", false, {}, { ZEK_VARIABLE (Scene3dImportTrack, target, "WeakPointer(Element)", false) } }) {} };

/** A light of the test scenes. */
class Scene3dImportLight : public Light {};

class Scene3dImportLightClass : public zek::CppClassOf<Scene3dImportLight, Scene3dImportLightClass>
{ public: Scene3dImportLightClass() : CppClassOf ({ "Light", false, {}, {} }) {} };

/** An element with a text before its file reference (the texture search sets the first reference). */
class Scene3dImportTextured : public Element
{
public:
    // The meta-class lists caption before texture, so assignTextureFile has to pass over a
    // variable that is not a file reference before it reaches the right one.
    Scene3dImportTextured()     { caption.setParent (this); texture.setParent (this); }
    zek::StringObject caption;
    FileReference texture;
};

class Scene3dImportTexturedClass : public zek::CppClassOf<Scene3dImportTextured, Scene3dImportTexturedClass>
{
public:
    Scene3dImportTexturedClass()
        : CppClassOf ({ "Element", false, {}, { ZEK_VARIABLE (Scene3dImportTextured, caption, "String", false),
                                                ZEK_VARIABLE (Scene3dImportTextured, texture, "FileReference", false) } }) {}
};

/** Makes plain groups and geometry layers, records the paths of the meshes it is given, and turns a
    camera labelled "as null" into an empty layer. */
class Scene3dImportTestImporter : public Group3dLayerImporter
{
public:
    // Filled in the order in which the meshes are imported, so a test can check both the paths and
    // the order of the walk.
    juce::StringArray meshPaths;

protected:
    // The two pointers lead into the group itself. They stay valid while the unique_ptr is moved
    // about, because the group does not move on the heap.
    std::unique_ptr<Layer> createGroup (zek::OwnedVector<Camera>*& cameras, zek::OwnedVector<Layer>*& layers) override
    {
        auto group = std::make_unique<Group3dLayer>();
        cameras = &group->cameras;
        layers = &group->layers;
        return group;
    }

    // Returns a bare layer on purpose: the label, colour label, placement and identifier that the
    // tests find on it can then only come from the base importer.
    std::unique_ptr<Layer> importGeometryLayer (zek::ExecutionContext&, GeometryLayer&, zek::OwnedVector<Layer>&,
                                                const juce::String& subGeometryPath) override
    {
        meshPaths.add (subGeometryPath);
        return std::make_unique<GeometryLayer>();
    }

    // The replacement is not a camera, so importGroup has to put it among the layers; its own
    // label lets the test recognise it there. Other cameras take the base's copying path.
    zek::Object* instantiateCamera (zek::ExecutionContext& context, zek::Object& storedCamera, zek::Object& group) override
    {
        auto* camera = dynamic_cast<Camera*> (&storedCamera);

        if (camera == nullptr || camera->label.getValue() != "as null")
            return Group3dLayerImporter::instantiateCamera (context, storedCamera, group);

        auto* replacement = new NullLayer();
        replacement->label.setValue ("from camera");
        return replacement;
    }
};

class Scene3dImportTestImporterClass : public zek::CppClassOf<Scene3dImportTestImporter, Scene3dImportTestImporterClass>
{ public: Scene3dImportTestImporterClass() : CppClassOf ({ "Group3dLayerImporter", false, {}, {} }) {} };

/** An importer declared abstract: no instance can be made of it. */
class Scene3dImportAbstractImporterClass : public zek::CppClassOf<Scene3dImportTestImporter, Scene3dImportAbstractImporterClass>
{ public: Scene3dImportAbstractImporterClass() : CppClassOf ({ "Group3dLayerImporter", true, {}, {} }) {} };

/** An importer that makes no group. */
class Scene3dImportRefusingImporter : public Scene3dImportTestImporter
{
protected:
    // Both vector pointers are left as they were, so importGroup must stop at the null group
    // before it uses them.
    std::unique_ptr<Layer> createGroup (zek::OwnedVector<Camera>*&, zek::OwnedVector<Layer>*&) override    { return nullptr; }
};

class Scene3dImportRefusingImporterClass : public zek::CppClassOf<Scene3dImportRefusingImporter, Scene3dImportRefusingImporterClass>
{ public: Scene3dImportRefusingImporterClass() : CppClassOf ({ "Group3dLayerImporter", false, {}, {} }) {} };

//==============================================================================
/** The user interface's context, whose question boxes the test answers. */
class Scene3dImportAnsweringContext : public flox::FloxExecutionContext
{
public:
    // One question as it was shown, with the buttons in the order in which the box receives them.
    struct Box { juce::String title, question, first, second; };

    std::vector<Box> boxes;
    // Cancelling is the default, so a test that expects an import of a heavy scene has to set this
    // first.
    bool continueLoading = false;

protected:
    // importScene gives "Cancel" as the first button, so 1 cancels and 0 continues. Recording the
    // box before answering lets a test count the questions even when the import is then cancelled.
    int showQuestionBox (const juce::String& title, const juce::String& question,
                         const juce::String& first, const juce::String& second) override
    {
        boxes.push_back ({ title, question, first, second });
        return continueLoading ? 0 : 1;     // 1 is the first button
    }

    // Does nothing, so that a reported error cannot stop the test on a message box; the tests read
    // reports from userInterfaceLines instead.
    void showMessageBox (bool, const juce::String&, const juce::String&) override {}
};

/** The service of the user interface, whose context answers questions. */
class Scene3dImportUserInterface : public zek::Service
{
public:
    Scene3dImportUserInterface() : zek::Service ("userinterface") {}
    // Makes the answering context the one through which importScene asks and reports while this
    // service is current.
    zek::ExecutionContext& getExecutionContext() noexcept override     { return answers; }

    Scene3dImportAnsweringContext answers;
};

// The two sizes are those of one mesh, not totals: (101, 3, 1) writes 101 lines "mesh 3 1", which
// load as 303 vertices and 101 triangles.
juce::String scene3dImportMeshes (int count, int vertices, int triangles)
{
    return juce::String::repeatedString ("mesh " + juce::String (vertices) + " " + juce::String (triangles) + "\n", count);
}

//==============================================================================
/** The data tree of the file tests with the test plug-in loaded, the rendering service known to the
    program, and a user interface whose questions the test answers. */
class Scene3dImportTest : public filetest::FileTreeTest
{
protected:
    Scene3dImportTest()
    {
        // A failed load is kept in loaded, because a fatal assertion cannot be used in a
        // constructor; tests that need the plug-in start by asserting it. The test classes are
        // already registered here, since members are initialised before this body runs.
        juce::String error;
        loaded = DynamicallyLinkedPluginLibrary::load (*zek::TopLevelLibrary::getInstance(), test::getTestPluginModule(), error);
        EXPECT_TRUE (loaded) << error;
        // importScene finds the rendering service by name from the current service, so both have
        // to be known to the program.
        program.addService (rendering);
        program.addService (userInterface);
        userInterface.answers.addView (std::make_unique<filetest::ReportedLines> (userInterfaceLines));

    }

    ~Scene3dImportTest() override
    {
        // The order matters: the services leave the program first, then the contents go, and the
        // plug-ins are unloaded only once nothing made from their classes is left in the data
        // space.
        current.reset();
        program.removeService (userInterface);
        program.removeService (rendering);
        rendering.dataSpace.clear();        // the files' contents are of the plug-in's classes
        DynamicallyLinkedPluginLibrary::unloadPlugins (*zek::TopLevelLibrary::getInstance());
    }

    /** The scene file name of the media folder, written with text and listed in the tree. */
    Scene3dFile& addScene (const juce::String& name, const juce::String& text)
    {
        auto* scene = dynamic_cast<Scene3dFile*> (&addMediaFile (name, text));

        // A function returning a reference cannot use a fatal assertion, so it throws, which the
        // test framework reports as a failure of the test.
        if (scene == nullptr)
            throw std::runtime_error ("not a scene file: " + name.toStdString());

        // Only refreshes what the tree knows of the file. The scene is not loaded here; tests that
        // need its counts call load themselves.
        scene->updateContent (rendering.getExecutionContext());
        return *scene;
    }

    /** importScene on the user interface's thread while this one runs the rendering service. */
    std::unique_ptr<Element> importOnUserInterface (Scene3dFile& scene, zek::Class* importerClass)
    {
        // Written by the other thread and read here only after join, so it needs no lock.
        std::unique_ptr<Element> result;
        juce::WaitableEvent finished;

        std::thread asking ([&]
        {
            // The current service is what importScene starts from, both to find the rendering
            // service and to reach the context that asks the question.
            const zek::Service::ScopedCurrent onUserInterface (&userInterface);
            result = scene.importScene (importerClass, *root);
            finished.signal();
        });

        const auto deadline = juce::Time::getMillisecondCounter() + 60000;

        // importScene blocks its own thread until the rendering service answers, and that service
        // has no loop of its own here: without this dispatching the call would wait until its
        // timeout. The short wait ends the loop soon after the import finishes, and the deadline
        // bounds the dispatching.
        while (! finished.wait (2) && juce::Time::getMillisecondCounter() < deadline)
            rendering.dispatchMessages (rendering.getExecutionContext());

        asking.join();
        return result;
    }

    // Looked up by the name given at registration, so it works only while the member classes is
    // alive.
    static zek::Class* importerClass()          { return zek::findClass ("Scene3dImportTestImporter"); }

    bool loaded = false;
    // The strings are the names that findClass looks up. One C++ importer is registered under two
    // of them, once as concrete and once as abstract, because perform judges by the meta-class.
    const enginetest::ScopedTestClasses classes { "Scene3dImportTests",
        { zek::registerClass<Scene3dImportTrackClass> ("Scene3dImportTrack"),
          zek::registerClass<Scene3dImportLightClass> ("Scene3dImportLight"),
          zek::registerClass<Scene3dImportTexturedClass> ("Scene3dImportTextured"),
          zek::registerClass<Scene3dImportTestImporterClass> ("Scene3dImportTestImporter"),
          zek::registerClass<Scene3dImportAbstractImporterClass> ("Scene3dImportAbstractImporter"),
          zek::registerClass<Scene3dImportRefusingImporterClass> ("Scene3dImportRefusingImporter") } };
    Scene3dImportUserInterface userInterface;
    juce::StringArray userInterfaceLines;
};

//==============================================================================
TEST_F (Scene3dImportTest, ALoadedSceneIsWarnedHeavyFrom500MeshesOr2MillionTrianglesOr6MillionVertices)
{
    ASSERT_TRUE (loaded);

    // Each limit is tried on its own, at the limit and just below it. The second scene is one
    // short of two limits at once: 498 + 1 = 499 meshes, and 498 x 1 + 1999501 = 1999999
    // triangles. The third has 200 meshes, enough for importScene to ask but not for this warning.
    const struct { const char* name; juce::String text; bool heavy; } cases[] =
    {
        { "m500.tscene", scene3dImportMeshes (500, 3, 1), true },
        { "m499.tscene", scene3dImportMeshes (498, 3, 1) + "mesh 3 1999501\n", false },
        { "m200.tscene", scene3dImportMeshes (200, 3, 1), false },
        { "t2m.tscene", "mesh 3 2000000\n", true },
        { "v6m.tscene", "mesh 6000000 1\n", true },
        { "v6m-1.tscene", "mesh 5999999 1\n", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& scene = addScene (c.name, c.text);
        // Drops what was reported while the scene was added, so that the count below covers the
        // load alone.
        lines.clear();

        ASSERT_TRUE (scene.load (scene.openingStatus)) << scene.openingStatus.message.get();
        // The texts have no codec line, in which case the name of the format's class stands in for
        // it.
        EXPECT_EQ (scene.codec.get(), zek::findClass ("PluginTestSceneFileFormat")->getName()) << "no codec named in the scene";

        const auto warning = "Warning: Media/" + juce::String (c.name) + " contains more than 500 meshes (or more than 2 millions "
                             "triangles, or 6 millions vertices), please try to merge all your object into minimum of parts";
        const auto warned = filetest::linesContaining (lines, warning);
        // A fatal check, because the first entry is read below and must exist. It also catches a
        // warning given twice.
        ASSERT_EQ (warned.size(), c.heavy ? 1 : 0) << lines.joinIntoString ("\n");

        if (c.heavy)
            EXPECT_TRUE (warned[0].startsWith ("warning ")) << warned[0];
    }
}

TEST_F (Scene3dImportTest, TheLoadersErrorFailsTheLoadAndItsWarningsComeWithTheScene)
{
    ASSERT_TRUE (loaded);
    // The third line is unknown to the loader. It gives a warning with its line number, while the
    // codec and the mesh before it are still taken.
    auto& odd = addScene ("odd.tscene", "codec Handmade\nmesh 3 1\nsphere\n");
    lines.clear();
    ASSERT_TRUE (odd.load (odd.openingStatus));
    const auto warned = filetest::linesContaining (lines, "Unknown statement at line 3: sphere");
    ASSERT_EQ (warned.size(), 1) << lines.joinIntoString ("\n");
    EXPECT_TRUE (warned[0].startsWith ("warning ")) << warned[0];
    EXPECT_EQ (odd.codec.get(), "Handmade");
    EXPECT_EQ (odd.meshes.getValue(), 1);

    auto& broken = addScene ("broken.tscene", "x");
    // The bytes FF and FE never occur in UTF-8, so the text cannot be decoded. The file is first
    // added with harmless text and then overwritten, which is why updateContent has to run again
    // before the load.
    ASSERT_TRUE (mediaFolder.getChildFile ("broken.tscene").replaceWithData ("\xff\xfe", 2));
    broken.updateContent (rendering.getExecutionContext());
    EXPECT_FALSE (broken.load (broken.openingStatus));
    EXPECT_EQ (broken.openingStatus.state.getValue(), zek::SuccessState::error);
    EXPECT_TRUE (broken.openingStatus.message.get().contains ("The scene is not UTF-8 text")) << broken.openingStatus.message.get();

    // createObject gives an object that belongs to the test, hence the destroy at the end.
    auto* format = dynamic_cast<Group3dLayerFileFormat*> (zek::findClass ("PluginTestSceneFileFormat")->createObject());
    ASSERT_NE (format, nullptr);
    EXPECT_TRUE (format->isSecret());
    EXPECT_EQ (format->toString(), "Import 3D as Stored");
    format->destroy();
}

//==============================================================================
/** A stored scene: a labelled group with a placement, a material bank and an animation bank whose
    tracks follow the table and the main camera, a main animation following the light, a table with a
    placement, a light, a nested shelf group holding a book, an empty layer, and two cameras, the
    second labelled "as null". */
struct Scene3dImportStoredScene
{
    Scene3dImportStoredScene()
    {
        group = new Group3dLayer();
        // The group becomes the root of an object space before its content is added. The test
        // relies on the stored objects having identifiers, which it compares with those of the
        // copies.
        space.setRootObject (group, true);

        group->label.setValue ("Room");
        group->colorLabel.setColour (juce::Colours::orange);
        auto* groupPlacement = new PositionOrientation3dPlacement();
        groupPlacement->position.setComponents (7.0, 0.0, 0.0);
        group->placement.set (groupPlacement, true);

        auto* materials = new MaterialBank();
        materials->materials.append (new GroupGeometryLayerUser(), true);
        auto* animations = new AnimationBank();
        // The animation bank is deliberately stored before the material bank. The import must turn
        // them round, since animation banks are copied last, when the layers and cameras they
        // point at have their copies.
        group->tools.append (animations, true);
        group->tools.append (materials, true);

        table = new GeometryLayer();
        table->label.setValue ("Table");
        table->colorLabel.setColour (juce::Colours::blue);
        auto* tablePlacement = new PositionOrientation3dPlacement();
        tablePlacement->position.setComponents (3.0, 0.0, 0.0);
        table->placement.set (tablePlacement, true);
        table->generator.set (new OwnedGeometryGenerator(), true);
        group->layers.append (table, true);

        light = new Scene3dImportLight();
        light->label.setValue ("Lamp");
        group->layers.append (light, true);

        shelf = new Group3dLayer();
        shelf->label.setValue ("Shelf");
        // A mesh one group down, whose path must come out as "Shelf/Book".
        auto* book = new GeometryLayer();
        book->label.setValue ("Book");
        shelf->layers.append (book, true);
        group->layers.append (shelf, true);

        auto* empty = new NullLayer();
        empty->label.setValue ("Anchor");
        group->layers.append (empty, true);

        mainCamera = new AffineCamera();
        mainCamera->label.setValue ("Main");
        group->cameras.append (mainCamera, true);
        // This label makes the test importer answer with an empty layer instead of a camera.
        auto* odd = new AffineCamera();
        odd->label.setValue ("as null");
        group->cameras.append (odd, true);

        // The tracks come after their targets have been created. Together they cover the three
        // kinds of link: to a layer made by the importer, to a copied camera and, through the main
        // animation, to a copied light.
        auto* followTable = new Scene3dImportTrack();
        animations->animations.append (followTable, true);
        followTable->target.set (table, true);
        auto* followCamera = new Scene3dImportTrack();
        animations->animations.append (followCamera, true);
        followCamera->target.set (mainCamera, true);

        auto* followLight = new Scene3dImportTrack();
        group->mainAnimation.set (followLight, true);
        followLight->target.set (light, true);
    }

    zek::ObjectSpace space { "storedscene" };
    // Plain pointers into the tree under the space's root, kept so that a test can compare stored
    // objects with their copies. They are valid only as long as this struct.
    Group3dLayer* group = nullptr;
    GeometryLayer* table = nullptr;
    Light* light = nullptr;
    Group3dLayer* shelf = nullptr;
    Camera* mainCamera = nullptr;
};

/** The uid the weak pointer's stored address names. */
juce::uint64 scene3dImportPointedUid (zek::ObjectWeakPointer& pointer)
{
    // Reads the address itself rather than the object it leads to, so the check does not depend on
    // the pointer being able to find its target.
    return pointer.getAddress().uid;
}

TEST_F (Scene3dImportTest, AnImportCopiesTheStoredSceneWithItsShapeLabelsAndFreshIdentifiersLinkedTogether)
{
    Scene3dImportStoredScene stored;
    // With identifiers of 0 each copy would get the bare key, and the comparisons below would hold
    // even for links to the wrong object.
    ASSERT_NE (stored.table->getUid(), 0u);

    Scene3dImportTestImporter importer;
    importer.targetParent = root;
    // The empty prefix makes this the top of the scene, so the paths of its meshes start with
    // their own names. No file is set, as the test importer makes no generators.
    auto made = importer.importGroup (rendering.getExecutionContext(), *stored.group, *root, {});
    auto* group = dynamic_cast<Group3dLayer*> (made.get());
    ASSERT_NE (group, nullptr);
    const auto key = importer.getUidKey();
    // XOR with 0 would leave the stored identifiers as they are. With a key of 10, for example, 12
    // becomes 6, and an address naming 12 becomes 6 as well, so copied links still meet their
    // copied targets.
    ASSERT_NE (key, 0u);

    EXPECT_EQ (group->getParent(), root);
    EXPECT_EQ (group->label.getValue(), "Room");
    EXPECT_EQ (group->colorLabel.getColour(), juce::Colours::orange);
    ASSERT_NE (group->placement.get(), nullptr);
    // The placement has to be a copy. Sharing the stored object would let a change in the new
    // group alter the scene file's content.
    EXPECT_NE (group->placement.get(), stored.group->placement.get());
    ASSERT_NE (dynamic_cast<PositionOrientation3dPlacement*> (group->placement.get()), nullptr);
    EXPECT_EQ (dynamic_cast<PositionOrientation3dPlacement*> (group->placement.get())->position.getVector(), glm::vec3 (7.0f, 0.0f, 0.0f));

    // The hierarchy, with a camera made into an empty layer at the end of the layers.
    juce::StringArray layerLabels;

    for (auto* layer : group->layers.getElements())
        layerLabels.add (layer->getClassName() + " " + dynamic_cast<Element*> (layer)->label.getValue());

    // The four stored children keep their order. The camera made into an empty layer comes last,
    // because cameras are handled after the child layers.
    EXPECT_EQ (layerLabels, (juce::StringArray { "GeometryLayer Table", "Scene3dImportLight Lamp", "Group3dLayer Shelf",
                                                 "NullLayer Anchor", "NullLayer from camera" }));
    // A mesh at the top has no leading "/", while one in a nested group has the group's name
    // before it.
    EXPECT_EQ (importer.meshPaths, (juce::StringArray { "Table", "Shelf/Book" }));
    ASSERT_EQ (group->cameras.getNumElements(), 1);
    EXPECT_EQ (group->cameras.getTypedElement (0)->label.getValue(), "Main");

    auto* table = group->layers.getTypedElement (0);
    // The test importer gave back an empty GeometryLayer, so this placement and the colour below
    // show that the base copied them onto the made layer.
    auto* tablePlacement = dynamic_cast<PositionOrientation3dPlacement*> (dynamic_cast<GeometryLayer&> (*table).placement.get());
    ASSERT_NE (tablePlacement, nullptr);
    EXPECT_EQ (tablePlacement->position.getVector(), glm::vec3 (3.0f, 0.0f, 0.0f));
    EXPECT_EQ (table->colorLabel.getColour(), juce::Colours::blue);

    auto* shelf = dynamic_cast<Group3dLayer*> (group->layers.getTypedElement (2));
    ASSERT_NE (shelf, nullptr);
    ASSERT_EQ (shelf->layers.getNumElements(), 1);
    EXPECT_EQ (shelf->layers.getTypedElement (0)->label.getValue(), "Book");

    // Copies have the stored identifiers XOR the import's key.
    auto* light = group->layers.getTypedElement (1);
    auto* camera = group->cameras.getTypedElement (0);
    // The light is an ordinary copy, so its identifier follows directly from the remapper; the
    // camera beside it was made the same way.
    EXPECT_EQ (light->getUid(), stored.light->getUid() ^ key);
    EXPECT_EQ (camera->getUid(), stored.mainCamera->getUid() ^ key);

    // Tools: the material bank first, the animation bank after the layers it points at.
    ASSERT_EQ (group->tools.getNumElements(), 2);
    EXPECT_NE (dynamic_cast<MaterialBank*> (group->tools.getTypedElement (0)), nullptr);
    auto* animations = dynamic_cast<AnimationBank*> (group->tools.getTypedElement (1));
    ASSERT_NE (animations, nullptr);
    ASSERT_EQ (animations->animations.getNumElements(), 2);

    auto* followTable = dynamic_cast<Scene3dImportTrack*> (animations->animations.getTypedElement (0));
    auto* followCamera = dynamic_cast<Scene3dImportTrack*> (animations->animations.getTypedElement (1));
    ASSERT_NE (followTable, nullptr);
    ASSERT_NE (followCamera, nullptr);
    EXPECT_EQ (table->getUid(), stored.table->getUid() ^ key) << "a made layer stands for the stored one";
    // The importer made this layer itself instead of copying it. The animation still finds it only
    // because the base gave it the identifier that a copy would have had.
    EXPECT_EQ (scene3dImportPointedUid (followTable->target), table->getUid());
    EXPECT_EQ (scene3dImportPointedUid (followCamera->target), camera->getUid());

    auto* followLight = dynamic_cast<Scene3dImportTrack*> (group->mainAnimation.get());
    ASSERT_NE (followLight, nullptr);
    // The main animation is copied on its own, apart from the banks, and must go through the same
    // remapper to point at the new light.
    EXPECT_EQ (scene3dImportPointedUid (followLight->target), light->getUid());

    // Another import draws another key.
    Scene3dImportTestImporter second;
    // Separate keys keep two imports of one scene from giving their copies the same identifiers.
    EXPECT_NE (second.getUidKey(), key);
}

//==============================================================================
TEST_F (Scene3dImportTest, TheRemoteCallAnswersItsErrorsInOrderAndOtherwiseTheNewGroup)
{
    ASSERT_TRUE (loaded);
    // One mesh and one camera, so that a successful import must give exactly one layer and one
    // camera.
    auto& scene = addScene ("room.tscene", "mesh 3 1\ncamera\n");
    auto& broken = addScene ("broken.tscene", "x");
    ASSERT_TRUE (mediaFolder.getChildFile ("broken.tscene").replaceWithData ("\xff\xfe", 2));
    broken.updateContent (rendering.getExecutionContext());

    // The order of the tests in perform shows where several things are missing at once: "nothing"
    // lacks all three values yet reports the file, and "no class" also lacks a parent yet reports
    // the class. The later cases each fail at one step only. "base" names the importer base class
    // itself, which is abstract.
    const struct { const char* name; Scene3dFile* file; zek::Class* importer; zek::Object* parent; const char* error; } cases[] =
    {
        { "nothing", nullptr, nullptr, nullptr, "ImportScene3dFileRemoteCall file is missing" },
        { "no file", nullptr, importerClass(), root, "ImportScene3dFileRemoteCall file is missing" },
        { "no class", &scene, nullptr, nullptr, "ImportScene3dFileRemoteCall group3dImporterClass is missing" },
        { "abstract", &scene, zek::findClass ("Scene3dImportAbstractImporter"), root, "ImportScene3dFileRemoteCall group3dImporterClass is missing" },
        { "base", &scene, zek::findClass ("Group3dLayerImporter"), root, "ImportScene3dFileRemoteCall group3dImporterClass is missing" },
        { "not an importer", &scene, zek::findClass ("NullLayer"), root, "ImportScene3dFileRemoteCall group3dImporterClass is missing" },
        { "no parent", &scene, importerClass(), nullptr, "ImportScene3dFileRemoteCall targetParent is missing" },
        { "unreadable", &broken, importerClass(), root, "ImportScene3dFileRemoteCall ensureIsOpened failed" },
        { "no group", &scene, zek::findClass ("Scene3dImportRefusingImporter"), root, "ImportScene3dFileRemoteCall importGroup failed" },
        { "imported", &scene, importerClass(), root, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts from the empty call, the state it has before a message is read into it, and sets
        // only what the case provides.
        ImportScene3dFileRemoteCall call;

        if (c.file != nullptr)
            call.file.set (c.file, false);

        call.group3dImporterClass.setClass (c.importer, zek::Notify::no);

        if (c.parent != nullptr)
            call.targetParent.set (c.parent, false);

        // Calls perform directly instead of sending the call, so the test sees the very object
        // that perform returns and not a copy.
        auto* answer = call.perform (rendering.getExecutionContext(), rendering);
        ASSERT_NE (answer, nullptr);

        if (c.error != nullptr)
        {
            auto* status = dynamic_cast<zek::SuccessStatus*> (answer);
            ASSERT_NE (status, nullptr);
            EXPECT_EQ (status->state.getValue(), zek::SuccessState::error);
            EXPECT_EQ (status->message.get(), c.error);
        }
        else
        {
            auto* group = dynamic_cast<Group3dLayer*> (answer);
            ASSERT_NE (group, nullptr);
            EXPECT_EQ (group->getParent(), root);
            // The counts match the two statements of the scene's text, so the content was loaded
            // by the call itself: nothing in this test loads the scene beforehand.
            EXPECT_EQ (group->layers.getNumElements(), 1);
            EXPECT_EQ (group->cameras.getNumElements(), 1);
            EXPECT_FALSE (group->isVariable()) << "held by nobody, the answer goes once it is sent";
        }

        // Whether it is a group or a status, the answer belongs to whoever called perform.
        answer->destroy();
    }

    // The other constructor is used only here in this test; its file must be readable back at
    // once.
    EXPECT_EQ (ImportScene3dFileRemoteCall (scene, importerClass(), *root).file.get(), &scene);
}

//==============================================================================
TEST_F (Scene3dImportTest, AHeavySceneIsImportedOnlyWhenTheUserContinuesAndAModerateOneWithoutAsking)
{
    ASSERT_TRUE (loaded);
    auto& hundred = addScene ("hundred.tscene", scene3dImportMeshes (100, 3, 1));
    // Loading computes the counts on which the question depends, so it has to come before the
    // import.
    ASSERT_TRUE (hundred.load (hundred.openingStatus));
    // One mesh above the limit of 100, while the scene before it lies exactly on it and must not
    // ask.
    auto& crowd = addScene ("crowd.tscene", scene3dImportMeshes (101, 3, 1));
    ASSERT_TRUE (crowd.load (crowd.openingStatus));
    auto& boxes = userInterface.answers.boxes;

    auto plain = importOnUserInterface (hundred, importerClass());
    EXPECT_TRUE (boxes.empty());
    ASSERT_NE (dynamic_cast<Group3dLayer*> (plain.get()), nullptr);
    EXPECT_EQ (dynamic_cast<Group3dLayer*> (plain.get())->layers.getNumElements(), 100);

    // continueLoading is still false, so the question is answered with "Cancel".
    EXPECT_EQ (importOnUserInterface (crowd, importerClass()), nullptr) << "cancelled";
    ASSERT_EQ (boxes.size(), 1u);
    // The single call is that of the first import. A higher number would mean that the cancelled
    // one had reached the rendering service too.
    EXPECT_EQ (rendering.getLastCallNumber(), 1u) << "no call for the cancelled import";
    EXPECT_EQ (rendering.getNumQueuedMessages(), 0);

    EXPECT_EQ (boxes[0].title, "3D Mesh is heavy");
    EXPECT_EQ (boxes[0].first, "Cancel");
    EXPECT_EQ (boxes[0].second, "Continue loading");
    // The figures are the totals of the scene: 101 meshes of 3 vertices and 1 triangle make 303
    // vertices and 101 triangles.
    EXPECT_EQ (boxes[0].question, "      crowd.tscene is heavy: 101 meshes, 101 triangles and 303 vertices.\n"
                                  "      The loading of the file may take a lot of time and the result may be unusable in realtime.\n"
                                  "      It's highly recommanded to save your work before continue.\n"
                                  "      Are you sure you want to load it anyway ?\n\n"
                                  "      (Please make sure to merge the maximum of meshes with your modeler to avoid long loading times,\n"
                                  "       see documentation for details).");

    userInterface.answers.continueLoading = true;
    auto continued = importOnUserInterface (crowd, importerClass());
    // The second attempt asks again: the earlier answer is not remembered.
    EXPECT_EQ (boxes.size(), 2u);
    ASSERT_NE (dynamic_cast<Group3dLayer*> (continued.get()), nullptr);
    EXPECT_EQ (dynamic_cast<Group3dLayer*> (continued.get())->layers.getNumElements(), 101);
}

TEST_F (Scene3dImportTest, TheQuestionComesAboveAHundredMeshesTwoMillionTrianglesOrSixMillionVertices)
{
    ASSERT_TRUE (loaded);
    auto& scene = addScene ("counted.tscene", "mesh 3 1\n");
    ASSERT_TRUE (scene.load (scene.openingStatus));

    // The first case sits on all three limits at once and must not ask. The next three pass one
    // limit each, by one, which shows that a single one is enough.
    const struct { int meshes, triangles, vertices; bool asks; } cases[] =
    {
        { 100, 2000000, 6000000, false },
        { 101, 0, 0, true },
        { 1, 2000001, 0, true },
        { 1, 0, 6000001, true },
        { 200, 1, 3, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.meshes) + " " + juce::String (c.triangles) + " " + juce::String (c.vertices));
        userInterface.answers.boxes.clear();
        // The counts are overwritten after the load, while the content stays a single small mesh.
        // The question depends on the numbers alone, so no huge scene has to be built.
        scene.meshes.setValue (c.meshes);
        scene.triangles.setValue (c.triangles);
        scene.vertices.setValue (c.vertices);

        const auto made = importOnUserInterface (scene, importerClass());
        EXPECT_EQ (userInterface.answers.boxes.size(), c.asks ? 1u : 0u);
        // continueLoading stays false in this test, so an import succeeds exactly when nothing was
        // asked.
        EXPECT_EQ (made != nullptr, ! c.asks) << "the user cancels every question";
    }

    // 200 meshes ask, though they load without the heavy-scene warning.
    auto& twoHundred = addScene ("two-hundred.tscene", scene3dImportMeshes (200, 3, 1));
    ASSERT_TRUE (twoHundred.load (twoHundred.openingStatus));
    EXPECT_FALSE (twoHundred.openingStatus.message.get().contains ("contains more than 500 meshes"));
    userInterface.answers.boxes.clear();
    EXPECT_EQ (importOnUserInterface (twoHundred, importerClass()), nullptr);
    EXPECT_EQ (userInterface.answers.boxes.size(), 1u);
}

TEST_F (Scene3dImportTest, AnImportThatCannotBeMadeAnswersNothingAndReportsWhy)
{
    ASSERT_TRUE (loaded);
    auto& scene = addScene ("small.tscene", "mesh 3 1\n");

    // Here the error travels the whole way: perform answers a status, and importScene reports it
    // on the user interface's side and returns null.
    EXPECT_EQ (importOnUserInterface (scene, zek::findClass ("Scene3dImportAbstractImporter")), nullptr);
    EXPECT_EQ (filetest::linesContaining (userInterfaceLines, "error ImportScene3dFileRemoteCall group3dImporterClass is missing").size(), 1)
        << userInterfaceLines.joinIntoString ("\n");

    // Without the service the lookup by name fails before a call is made, so the call number must
    // not move.
    program.removeService (rendering);
    const auto calls = rendering.getLastCallNumber();
    EXPECT_EQ (importOnUserInterface (scene, importerClass()), nullptr) << "no rendering service";
    EXPECT_EQ (rendering.getLastCallNumber(), calls);
    // Put back because the fixture's destructor removes it again.
    program.addService (rendering);
}

TEST_F (Scene3dImportTest, ThePluginsImporterDrawsEachMeshWithAGeneratorOfTheSceneFile)
{
    ASSERT_TRUE (loaded);
    // The statements become layers 0 (light), 1 (mesh) and 2 (group), in that order, and the
    // camera goes to its own vector. The nested mesh checks that the path prefix reaches the
    // plug-in's importer.
    auto& scene = addScene ("Props/kitchen.tscene", "light\nmesh 8 12\ngroup\n  mesh 4 2\nend\ncamera\n");

    auto made = importOnUserInterface (scene, zek::findClass ("PluginTestSceneImporter"));
    auto* group = dynamic_cast<Group3dLayer*> (made.get());
    ASSERT_NE (group, nullptr);
    ASSERT_EQ (group->layers.getNumElements(), 3);
    EXPECT_EQ (group->cameras.getNumElements(), 1);

    auto* mesh = dynamic_cast<GeometryLayer*> (group->layers.getTypedElement (1));
    auto* nested = dynamic_cast<Group3dLayer*> (group->layers.getTypedElement (2));
    ASSERT_NE (mesh, nullptr);
    ASSERT_NE (nested, nullptr);
    ASSERT_EQ (nested->layers.getNumElements(), 1);
    auto* nestedMesh = dynamic_cast<GeometryLayer*> (nested->layers.getTypedElement (0));
    ASSERT_NE (nestedMesh, nullptr);

    // Both generators name the same scene file. What tells the meshes apart is the path within it,
    // checked further down.
    for (auto* layer : { mesh, nestedMesh })
    {
        auto* generator = layer->generator.get();
        ASSERT_NE (generator, nullptr);
        EXPECT_EQ (generator->getClassName(), "Scene3dFileGeometryGenerator");
        EXPECT_EQ (generator->findVariable ("useLocalPlacement")->toString(), "true");
        EXPECT_EQ (generator->findVariable ("file")->toString(), "Media/Props/kitchen.tscene");
    }

    // The paths are those of the stored meshes, which are named after their imported meshes (a layer
    // takes the name of its generator).
    GeometryLayer stored;
    // A throwaway layer with the same kind of generator gives the name the stored meshes have, so
    // the test need not spell it out.
    stored.generator.set (new OwnedGeometryGenerator(), false);
    EXPECT_EQ (mesh->generator.get()->findVariable ("subGeometryToUse")->toString(), stored.getName());
    // The imported group carries the stored group's name, so it can serve as the prefix that the
    // importer must have used.
    EXPECT_EQ (nestedMesh->generator.get()->findVariable ("subGeometryToUse")->toString(), nested->getName() + "/" + stored.getName());
}

//==============================================================================
TEST_F (Scene3dImportTest, ATextureIsLookedForBesideTheSceneInItsUsualFolders)
{
    const auto folder = mediaFolder.getChildFile ("City");
    const auto scene = folder.getChildFile ("city.obj");
    // One file for each place searched beside the scene, plus a maps folder that is not searched
    // by default. both.png exists in two places, to show which one wins.
    const juce::StringArray present { "tex/wood.png", "a.png", "textures/t.png", "city/c.png", "maps/m.png", "both.png", "tex/both.png" };

    for (const auto& path : present)
    {
        // The folders have to exist before the files can be written into them.
        folder.getChildFile (path).getParentDirectory().createDirectory();
        ASSERT_TRUE (folder.getChildFile (path).replaceWithText ("p"));
    }

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // For "wood.png" the search tries city.obj/wood.png, then City/wood.png, and finds
    // City/tex/wood.png third. "both.png" is already found beside the scene, before the tex folder
    // is tried. For the stored path ending in maps\m.png the bare name m.png is found nowhere, so
    // the parent folder's name is added and City/maps/m.png matches. The path in the home folder
    // is taken as it is, though no file is there.
    const struct { const char* stored; juce::File expected; } cases[] =
    {
        { "wood.png", folder.getChildFile ("tex/wood.png") },
        { "//a.png", folder.getChildFile ("a.png") },
        { "t.png", folder.getChildFile ("textures/t.png") },
        { "c.png", folder.getChildFile ("city/c.png") },
        { "both.png", folder.getChildFile ("both.png") },
        { "tex\\wood.png", folder.getChildFile ("tex/wood.png") },
        { "missing.png", {} },
        { "", {} },
        { "C:\\Work\\wood.png", folder.getChildFile ("tex/wood.png") },
        { "C:\\Work\\maps\\m.png", folder.getChildFile ("maps/m.png") },
        { "C:\\Work\\gone.png", {} },
        { "~/scene3d-import-nowhere/z.png", home.getChildFile ("scene3d-import-nowhere/z.png") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        EXPECT_EQ (Group3dLayerImporter::findTextureFile (scene.getFullPathName(), c.stored), c.expected);
    }

    Scene3dImportTestImporter importer;
    Scene3dImportTextured textured;
    importer.assignTextureFile (textured, scene.getFullPathName(), "wood.png");
    // The reference holds the path as the data tree names it, starting at the media folder, not
    // the full path on the disk.
    EXPECT_EQ (textured.texture.getPath(), "Media/City/tex/wood.png");
    // caption is the first variable of the element, so a text left empty shows that the search for
    // a file reference passed over it.
    EXPECT_TRUE (textured.caption.getValue().isEmpty());

    // Runs on the element that already has a texture, since only then can the test tell "left
    // alone" from "cleared".
    importer.assignTextureFile (textured, scene.getFullPathName(), "missing.png");
    EXPECT_EQ (textured.texture.getPath(), "Media/City/tex/wood.png") << "nothing found: left alone";
}

} // namespace
} // namespace palvo
