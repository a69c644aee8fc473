// The shader engine of a context on a real device: the sources it loads at initialisation, a name
// given twice, source updates, released instances, the memory report and shutdown.

#include "Graphics/OpenGL/ShaderEngine.h"
#include "Graphics/OpenGL/Tests/FullFrameTriangle.h"
#include "Graphics/OpenGL/Tests/GLProgramTestSupport.h"
#include "Graphics/OpenGL/Tests/ShaderTestLibrary.h"
#include "Pglsl/Compiler/ShaderValues.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Standard/BufferArray.h"
#include "Zek/Standard/BufferLayout.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <gtest/gtest.h>

#include <functional>

namespace graphics
{
namespace
{

// Runs a real graphics context on temporary folders and checks its shader engine through the
// engine's caches, the GL names behind them and the collected reports. Set-up registers the test
// shader classes, and initialize() must come after that, because starting the engine reads its
// sources from the registered classes. The first group of tests puts hand-made shaders and
// instances into the caches to see what a restart, a release or a shutdown drops. The derived draw
// fixture sends real stage objects through the engine, where instances, programs and stages are
// cached separately and programs are also stored as files.
class ShaderEngineTest : public test::GLProgramTest
{
protected:
    juce::File dumpFolder;
    bool withConflict = false;

    void SetUp() override
    {
        // Set ahead of the base set-up, so that whatever is built there from shaderInterface
        // already sees the name.
        shaderInterface.commonSourceName = "Common.pglsl";
        GLProgramTest::SetUp();
        // The library list is a singleton shared by all tests of the process, so what is added
        // here has to be taken out again in TearDown().
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<test::ShaderTestLibrary>());
        // A sibling and not a subfolder: the constant folding test counts the program files below
        // shadersFolder recursively, and dumps must not get into that search.
        dumpFolder = shadersFolder.getSiblingFile (shadersFolder.getFileName() + "_dumps");
        dumpFolder.createDirectory();
    }

    void TearDown() override
    {
        // The base is torn down while the test classes are still registered; the libraries that
        // define them go last.
        GLProgramTest::TearDown();
        dumpFolder.deleteRecursively();
        // Just the name conflict test adds this library. Removing it here keeps its second
        // Common.pglsl from reaching the tests that follow, even if that test stops early.
        zek::TopLevelLibrary::getInstance()->removeLibrary ("ShaderConflictTests");
        zek::TopLevelLibrary::getInstance()->removeLibrary ("ShaderTests");
    }

    ShaderEngine& engine()      { return context->getShaderEngine(); }

    /** Initialises the context (and with it the engine) on the test's folders. */
    void initialize()
    {
        // Both folders have to be known before the context is initialised, since that already
        // starts the engine.
        engine().setProgramFolder (shadersFolder);
        engine().setDumpFolder (dumpFolder);
        // A failed ASSERT leaves this helper but not the test that called it, which then runs on
        // with an engine that may not have started.
        ASSERT_TRUE (context->initialize (zek::getCurrentExecutionContext(), "Test Board", false));
        ASSERT_TRUE (engine().isStarted());
    }

    // Valid once the engine has started, as the pointer is not checked. Call it again after a
    // source update or another start and don't keep the reference across one.
    pglsl::SourceLibrary& library()     { return *engine().getSourceLibrary(); }

    /** A vertex stage of ShaderTestVertex compiled from a hand-made signature, kept in the engine's
        cache under hash. */
    PglslShader& addVertexShader (juce::uint64 hash)
    {
        EXPECT_NE (library().findSource ("ShaderTestVertex.pglsl"), nullptr);
        auto root = std::make_unique<pglsl::ShaderStructValue> (library().findStruct ("ShaderTestVertex"));
        // nextDouble() lies in [0, 1), so the scale lies in [0.5, 1.5): it is never zero and
        // practically differs from call to call.
        root->addReal ("scale", 0.5 + juce::Random::getSystemRandom().nextDouble());
        auto* shader = new PglslShader();
        // The count is raised by hand before the cache entry takes the pointer. That entry then
        // keeps the shader alive, so the returned reference dies with it; tests that clear the
        // cache copy the GL name first.
        shader->addReference();
        // The entry is made before the shader is generated, so it is there even if generating
        // fails. The hash must be new to the cache, because emplace keeps an entry that already
        // exists.
        engine().getCaches().vertexShaders.emplace (hash, ShaderEngineCaches::ShaderReference (shader));
        EXPECT_TRUE (shader->generate (table(), 0, library(),
                                       std::make_unique<pglsl::ShaderSignature> (std::move (root), false, nullptr, true)))
            << shader->getCompileStatus().getMessage();
        return *shader;
    }

    // Caches an instance that was given no program. That is enough for tests that count or drop
    // instances, but getProgram() of such an entry has nothing useful to return.
    void addInstance (juce::uint64 hash)
    {
        auto* instance = new PglslProgramInstance();
        instance->addReference();
        engine().getCaches().instances.emplace (hash, ShaderEngineCaches::InstanceReference (instance));
    }
};

TEST_F (ShaderEngineTest, InitialisationLoadsTheSourcesOfEveryClass)
{
    // Collecting starts before initialize(), or the sections and errors of the start would be
    // missed.
    test::ReportCollector reports;
    initialize();

    // indexOf() gives -1 for a missing section. With the start known to be at 0 or later, a larger
    // index for the engine proves both that its section exists and that it opens after the
    // context's.
    const auto start = reports.sections.indexOf ("Initialize OpenGL Graphics");
    EXPECT_GE (start, 0);
    EXPECT_GT (reports.sections.indexOf ("Initialize Palvo Shader Engine"), start);

    // Includes by their names, own sources by their class's, the common source selected.
    ASSERT_NE (library().getCommonSource(), nullptr);
    EXPECT_EQ (library().getCommonSource()->name, "Common.pglsl");
    ASSERT_NE (library().findSource ("ShaderTestStages.pglsl"), nullptr);
    auto* color = library().findSource ("ShaderTestColor.pglsl");
    ASSERT_NE (color, nullptr) << reports.errors.joinIntoString ("\n");
    EXPECT_EQ (color->text, test::shaderTestColorSource);
    EXPECT_NE (library().findSource ("ShaderTestVertex.pglsl"), nullptr);
    EXPECT_NE (library().findStruct ("ShaderTestColor"), nullptr);
    // Copied before the lookups of absent names below, so that anything those lookups report stays
    // out of the conflict check.
    const auto errorsSoFar = reports.errors;

    // Neither an origin attribute nor a class that repeats its base's text or includes adds a file.
    EXPECT_EQ (library().findSource ("ShaderTestStagesOrigin.pglsl"), nullptr);
    EXPECT_EQ (library().findSource ("ShaderTestVertexCopy.pglsl"), nullptr);
    // Shows that the copying class does carry the include attribute, so the missing conflict is
    // not simply due to a class without includes.
    EXPECT_TRUE (zek::findClass ("ShaderTestIncludesCopy")->hasAttribute ("shaderIncludeCommon"));
    EXPECT_FALSE (errorsSoFar.joinIntoString ("\n").contains ("Shader name conflict")) << errorsSoFar.joinIntoString ("\n");
}

TEST_F (ShaderEngineTest, ANameGivenTwiceKeepsItsFirstTextAndIsReportedOncePerStart)
{
    // Has to be registered before initialize(), because the conflict is found while the sources
    // are loaded.
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<test::ShaderConflictTestLibrary>());
    const juce::String conflict ("Shader name conflict: Common.pglsl, keeping only the first occurence");

    test::ReportCollector reports;
    initialize();
    // With one error both sides are 0. An empty list would pass too, with -1 on both sides, which
    // is why the size is checked next.
    EXPECT_EQ (reports.errors.indexOf (conflict), reports.errors.size() - 1) << reports.errors.joinIntoString ("\n");
    EXPECT_EQ (reports.errors.size(), 1) << reports.errors.joinIntoString ("\n");
    ASSERT_NE (library().getCommonSource(), nullptr);
    EXPECT_TRUE (juce::String (library().getCommonSource()->text).contains ("0.5"));

    reports.errors.clear();
    // The text is the one the class already has. The update restarts the engine all the same, and
    // the restart reports the conflict once more.
    context->updateShaderSourceCode (*zek::findClass ("ShaderTestColor"), test::shaderTestColorSource);
    EXPECT_EQ (reports.errors, juce::StringArray (conflict));
}

TEST_F (ShaderEngineTest, ASourceUpdateRestartsWithTheNewText)
{
    initialize();
    auto& vertex = addVertexShader (11);
    // Copied now, because the update destroys the shader that vertex refers to; after it the
    // number is all that may be used.
    const auto glName = vertex.getIdentifier();
    addInstance (12);

    auto* cls = zek::findClass ("ShaderTestColor");
    const juce::String edited = juce::String (test::shaderTestColorSource).replace ("2.0 *", "4.0 *");
    // Created after initialize(), so an engine section found in it can come from nothing but the
    // restart.
    test::ReportCollector reports;
    context->updateShaderSourceCode (*cls, edited);

    // The edited text is kept in the class's own attribute as well as in the engine's library, and
    // both are compared.
    EXPECT_EQ (cls->getStringAttribute ("shaderSourceCode", {}), edited);
    ASSERT_TRUE (engine().isStarted());
    ASSERT_NE (library().findSource ("ShaderTestColor.pglsl"), nullptr);
    EXPECT_EQ (juce::String (library().findSource ("ShaderTestColor.pglsl")->text), edited);
    EXPECT_TRUE (engine().getCaches().vertexShaders.empty());
    EXPECT_TRUE (engine().getCaches().instances.empty());
    EXPECT_FALSE (gl().IsShader (glName)) << "the GL shader went with the cache";
    EXPECT_TRUE (reports.sections.contains ("Initialize Palvo Shader Engine"));
}

TEST_F (ShaderEngineTest, ASourceUpdateOfAClassWithoutSourceChangesNothing)
{
    initialize();
    addVertexShader (11);
    addInstance (12);
    // The address is kept to show below that the library object was not replaced, which means that
    // no restart took place.
    auto* before = &library();

    test::ReportCollector reports;
    auto* cls = zek::findClass ("ShaderTestTarget");
    context->updateShaderSourceCode (*cls, "struct ShaderTestTarget { float x; };");

    EXPECT_EQ (reports.errors, juce::StringArray ("updateSourceCode fail due to missing shaderSourceCode parameter"));
    // The refused update must not create the attribute either, or the class would count as one
    // with a source from then on.
    EXPECT_FALSE (cls->hasAttribute ("shaderSourceCode"));
    EXPECT_EQ (&library(), before);
    EXPECT_EQ (engine().getCaches().vertexShaders.size(), 1u);
    EXPECT_EQ (engine().getCaches().instances.size(), 1u);
}

TEST_F (ShaderEngineTest, ReleasingContextObjectsDropsInstancesOnly)
{
    initialize();
    auto& vertex = addVertexShader (11);
    addInstance (12);
    addInstance (13);

    context->releaseContextObjects();
    EXPECT_TRUE (engine().getCaches().instances.empty());
    ASSERT_EQ (engine().getCaches().vertexShaders.size(), 1u);
    // vertex may still be used here, since its cache entry survives the release; the restart tests
    // can't do this.
    EXPECT_TRUE (gl().IsShader (vertex.getIdentifier()));
}

TEST_F (ShaderEngineTest, TheMemoryReportListsStagesProgramsAndCounts)
{
    initialize();

    {
        zek::MemoryBlockDescription report;
        context->collectMemoryUsage (report);
        // The engine's node is expected as the first block of the context's report.
        auto* node = report.subBlocks.getTypedElement (0);
        ASSERT_NE (node, nullptr);
        EXPECT_EQ (node->identifier.get(), "Shader and Program");
        EXPECT_EQ (node->subBlocks.getNumElements(), 0) << "no stage, no program: no child";
        EXPECT_EQ (test::getPropertyRows (*node), juce::StringArray ({ "Structure in cache=0", "Program Instances in cache=0" }));
    }

    auto& vertex = addVertexShader (11);
    addInstance (12);
    GLProgramDescription description;
    // The same hash under which addVertexShader() cached the stage, so the description and the
    // cache agree.
    description.vertexHash = 11;
    description.usedAttributes = { "position" };
    description.shaders = { &vertex };
    // 7 is the key the program is cached under, independent of the stage hash 11 and the instance
    // hash 12.
    ASSERT_NE (engine().getCaches().programs.createProgram (7, description, zek::getCurrentExecutionContext()), nullptr);

    zek::MemoryBlockDescription report;
    context->collectMemoryUsage (report);
    auto* node = report.subBlocks.getTypedElement (0);
    ASSERT_NE (node, nullptr);
    ASSERT_EQ (node->subBlocks.getNumElements(), 2);
    auto* shaders = node->subBlocks.getTypedElement (0);
    auto* programs = node->subBlocks.getTypedElement (1);
    EXPECT_EQ (shaders->identifier.get(), "Shader");
    ASSERT_EQ (shaders->subBlocks.getNumElements(), 1);
    EXPECT_EQ (shaders->subBlocks.getTypedElement (0)->identifier.get(), vertex.name.get());
    // A stage is accounted with the UTF-8 length of its source text. With one stage in the cache,
    // the group's total equals that length.
    EXPECT_EQ (shaders->sizeInBytes.getValue(), (juce::uint64) vertex.getSource().getNumBytesAsUTF8());
    EXPECT_EQ (programs->identifier.get(), "Program");
    EXPECT_EQ (programs->subBlocks.getNumElements(), 1);
    // The structure count stays at 0 because the hand-made entries bypass the path that fills that
    // cache; after a real draw it is above 0.
    EXPECT_EQ (test::getPropertyRows (*node), juce::StringArray ({ "Structure in cache=0", "Program Instances in cache=1" }));
}

TEST_F (ShaderEngineTest, ASecondStartDropsWhatTheFirstBuilt)
{
    initialize();
    auto& vertex = addVertexShader (11);
    const auto glName = vertex.getIdentifier();

    // Starts again without a shutdown in between, so start() itself has to clear the caches.
    ASSERT_TRUE (engine().start (zek::getCurrentExecutionContext()));
    EXPECT_TRUE (engine().getCaches().vertexShaders.empty());
    EXPECT_FALSE (gl().IsShader (glName));

    zek::MemoryBlockDescription node;
    // Fills the given node directly, whereas collectMemoryUsage() puts the engine's node below the
    // context's report.
    engine().describeMemory (node);
    EXPECT_EQ (node.subBlocks.getNumElements(), 0);
}

TEST_F (ShaderEngineTest, TheContextsEndShutsTheEngineDown)
{
    initialize();
    auto& vertex = addVertexShader (11);
    const auto glName = vertex.getIdentifier();
    // Without this check the test would also pass if the shader had never existed in GL.
    ASSERT_TRUE (gl().IsShader (glName));

    test::ReportCollector reports;
    // From here on engine(), library() and vertex must not be touched, as they all depend on the
    // context. The function table from gl() still works and can be asked about the old name.
    context.reset();
    EXPECT_FALSE (gl().IsShader (glName));
    EXPECT_TRUE (reports.sections.contains ("Deinitialize OpenGL Graphics"));
}

//==============================================================================
/** Counts the glUseProgram calls of a table while it lives. */
class ScopedUseProgramCounter
{
public:
    // Swaps one entry of the table for a counting function that passes the call on, so programs
    // are still bound. A lambda stored as a plain function pointer can't capture, so the original
    // table and the count are static. For the same reason two counters must not live at once: the
    // second would take the first one's hook for the original and call itself without end.
    explicit ScopedUseProgramCounter (GladGLContext& glToCount) : gl (glToCount), saved (glToCount)
    {
        original() = saved;
        count() = 0;
        gl.UseProgram = [] (GLuint p) { ++count(); original().UseProgram (p); };
    }

    // Puts the whole table back, so a change made to any other entry during the counter's life is
    // undone as well.
    ~ScopedUseProgramCounter()      { gl = saved; }

    static int& count()             { static int calls = 0; return calls; }

private:
    GladGLContext& gl;
    GladGLContext saved;
    static GladGLContext& original()    { static GladGLContext table {}; return table; }
};

/** A draw's objects: a vertex stage of scale 1 and a fragment stage of a colour. */
class ShaderEngineDrawTest : public ShaderEngineTest
{
protected:
    // Held through a releasing deleter and not plain delete, like the other objects from
    // makeHeld().
    std::unique_ptr<test::ShaderTestVertex, test::ReleaseObject> vertex;
    std::unique_ptr<test::ShaderTestColor, test::ReleaseObject> fragment;

    void SetUp() override
    {
        ShaderEngineTest::SetUp();
        // Created by class name, which works because the base set-up has registered the test
        // library by now.
        vertex = test::makeHeld<test::ShaderTestVertex> ("ShaderTestVertex");
        fragment = test::makeHeld<test::ShaderTestColor> ("ShaderTestColor");
        ASSERT_TRUE (vertex != nullptr && fragment != nullptr);
        vertex->scale.setValue (1.0);
        fragment->color.setComponents (0.2, 0.4, 0.6, 1.0);
    }

    void TearDown() override
    {
        // The objects are released before the base removes the library their classes come from.
        vertex.reset();
        fragment.reset();
        ShaderEngineTest::TearDown();
    }

    // Issues no GL draw: it asks the engine directly to find or build the program for the two
    // stages and bind it. The result is false if no program could be had. Tests that want the
    // context's own path call useProgram() instead.
    bool draw (zek::Object* vertexRoot, zek::Object* fragmentRoot)
    {
        return engine().bindShaderChain (vertexRoot, nullptr, fragmentRoot, nullptr, nullptr);
    }

    // Picks the compile sections out of a report in their order. An empty result means that
    // everything came from a cache or a file.
    static juce::StringArray compilations (const test::ReportCollector& reports)
    {
        juce::StringArray found;
        for (auto& section : reports.sections)
            if (section.startsWith ("Compiling Shader: "))
                found.add (section);
        return found;
    }
};

TEST_F (ShaderEngineDrawTest, TheFirstDrawBuildsItsProgramAndTheSecondOnlyBindsIt)
{
    initialize();
    test::ReportCollector reports;
    ASSERT_TRUE (draw (vertex.get(), fragment.get())) << reports.errors.joinIntoString ("\n");
    EXPECT_EQ (compilations (reports), juce::StringArray ({ "Compiling Shader: ShaderTestVertex", "Compiling Shader: ShaderTestColor" }));
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

    auto& caches = engine().getCaches();
    ASSERT_EQ (caches.instances.size(), 1u);
    auto* program = caches.instances.begin()->second->getProgram();
    ASSERT_NE (program, nullptr);
    // Building a program must also leave it bound, which the zero count of glUseProgram calls
    // below relies on.
    EXPECT_EQ (table().getCurrentProgram(), program->getIdentifier());
    EXPECT_EQ (caches.vertexShaders.size(), 1u);
    EXPECT_EQ (caches.fragmentShaders.size(), 1u);
    EXPECT_EQ (caches.programs.getNumPrograms(), 1);

    // Through the context, with the program in use: no glUseProgram, nothing compiled.
    reports.sections.clear();
    {
        ScopedUseProgramCounter counter (gl());
        // A new colour is a new value in the same object, so it leads to neither another instance
        // nor another program.
        fragment->color.setComponents (0.5, 0.5, 0.5, 1.0);
        EXPECT_TRUE (context->useProgram (vertex.get(), nullptr, fragment.get(), nullptr, nullptr));
        EXPECT_EQ (ScopedUseProgramCounter::count(), 0);
    }
    EXPECT_TRUE (compilations (reports).isEmpty());
    EXPECT_EQ (caches.instances.size(), 1u);

    // Other objects of the same classes: an instance of their own on the same program.
    auto otherVertex = test::makeHeld<test::ShaderTestVertex> ("ShaderTestVertex");
    EXPECT_TRUE (draw (otherVertex.get(), fragment.get()));
    EXPECT_TRUE (compilations (reports).isEmpty());
    EXPECT_EQ (caches.instances.size(), 2u);
    EXPECT_EQ (caches.programs.getNumPrograms(), 1);

    zek::MemoryBlockDescription node;
    engine().describeMemory (node);
    const auto rows = test::getPropertyRows (node);
    ASSERT_EQ (rows.size(), 2);
    // The exact number depends on the structures the test sources use, so it is just required not
    // to be 0.
    EXPECT_TRUE (rows[0].startsWith ("Structure in cache=") && rows[0] != "Structure in cache=0") << rows[0];
    EXPECT_EQ (rows[1], "Program Instances in cache=2");
}

TEST_F (ShaderEngineDrawTest, AVertexStageThatFailsIsNotCompiledAgain)
{
    initialize();
    // The C++ type is the same as for the working stage; the registered class name is what selects
    // the broken source.
    auto broken = test::makeHeld<test::ShaderTestVertex> ("ShaderTestBrokenVertex");
    auto otherBroken = test::makeHeld<test::ShaderTestVertex> ("ShaderTestBrokenVertex");

    test::ReportCollector reports;
    EXPECT_FALSE (draw (broken.get(), fragment.get()));
    EXPECT_EQ (compilations (reports), juce::StringArray ("Compiling Shader: ShaderTestBrokenVertex"));
    ASSERT_FALSE (reports.errors.isEmpty());
    EXPECT_TRUE (reports.errors[0].startsWith ("ShaderTestBrokenVertex: ")) << reports.errors[0];
    EXPECT_TRUE (reports.errors.contains ("Last Failed Shader generated"));
    EXPECT_TRUE (dumpFolder.getChildFile ("LastFailedShader.pglsl").existsAsFile());
    // The failed stage stays in the cache. This entry is what keeps the later draws from compiling
    // it again.
    EXPECT_EQ (engine().getCaches().vertexShaders.size(), 1u);
    EXPECT_TRUE (engine().getCaches().fragmentShaders.empty()) << "the fragment stage is not needed any more";

    // Other objects of the same classes (another instance hash, the same shader hash) get nothing,
    // silently; so does the first draw again.
    reports.errors.clear();
    reports.sections.clear();
    EXPECT_FALSE (draw (otherBroken.get(), fragment.get()));
    EXPECT_FALSE (draw (broken.get(), fragment.get()));
    EXPECT_TRUE (reports.sections.isEmpty()) << reports.sections.joinIntoString ("\n");
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");
    // Both failed draws left an instance, one for each vertex object, so the failure is remembered
    // per instance too.
    EXPECT_EQ (engine().getCaches().instances.size(), 2u);
}

TEST_F (ShaderEngineDrawTest, ANullLinkFailsItsDrawOnceAloudThenSilently)
{
    initialize();
    // The source link of both objects stays null on purpose; the signature can't be built without
    // it.
    auto tinted = test::makeHeld<test::ShaderTestTinted> ("ShaderTestTinted");
    auto otherTinted = test::makeHeld<test::ShaderTestTinted> ("ShaderTestTinted");

    test::ReportCollector reports;
    EXPECT_FALSE (draw (vertex.get(), tinted.get()));
    EXPECT_EQ (reports.errors, juce::StringArray ({ "Null pointer ShaderTestTinted::source", "Could not create shader signature" }));

    reports.errors.clear();
    // Same objects, same instance: the failure is remembered there, so nothing is reported a
    // second time.
    EXPECT_FALSE (draw (vertex.get(), tinted.get()));
    EXPECT_TRUE (reports.errors.isEmpty()) << reports.errors.joinIntoString ("\n");

    // No signature was recorded: other objects of the same classes try again.
    EXPECT_FALSE (draw (vertex.get(), otherTinted.get()));
    EXPECT_EQ (reports.errors, juce::StringArray ({ "Null pointer ShaderTestTinted::source", "Could not create shader signature" }));
    EXPECT_TRUE (engine().getCaches().fragmentShaders.empty());
}

TEST_F (ShaderEngineDrawTest, ReleasedInstancesAreRebuiltFromTheCachedProgram)
{
    initialize();
    ASSERT_TRUE (draw (vertex.get(), fragment.get()));
    // The pointer outlives the release below because the program cache holds the program
    // independently of its instances.
    auto* program = engine().getCaches().instances.begin()->second->getProgram();

    context->releaseContextObjects();
    EXPECT_TRUE (engine().getCaches().instances.empty());

    test::ReportCollector reports;
    EXPECT_TRUE (draw (vertex.get(), fragment.get()));
    EXPECT_TRUE (compilations (reports).isEmpty());
    // Without this section the program must have been found in the cache; the equal pointer below
    // confirms it.
    EXPECT_FALSE (reports.sections.joinIntoString (",").contains ("Creating shader chain"));
    ASSERT_EQ (engine().getCaches().instances.size(), 1u);
    EXPECT_EQ (engine().getCaches().instances.begin()->second->getProgram(), program);
}

TEST_F (ShaderEngineDrawTest, ASourceUpdateRebuildsTheNextDraw)
{
    initialize();
    ASSERT_TRUE (draw (vertex.get(), fragment.get()));

    context->updateShaderSourceCode (*zek::findClass ("ShaderTestColor"),
                                     juce::String (test::shaderTestColorSource).replace ("2.0 *", "4.0 *"));
    test::ReportCollector reports;
    EXPECT_TRUE (draw (vertex.get(), fragment.get())) << reports.errors.joinIntoString ("\n");
    // One source was edited but both stages compile again, because the restart empties all stage
    // caches. It also shows that the program file saved by the first draw is not taken for the
    // edited text.
    EXPECT_EQ (compilations (reports).size(), 2);
}

TEST_F (ShaderEngineDrawTest, CapturedOutputsBecomeTheProgramsVaryings)
{
    initialize();
    zek::BufferArray outputs;
    zek::BufferLayout layout (1);
    // The layout's name picks the stage output to capture: "unused" becomes the varying
    // "var_unused" in the linked program.
    layout.name.setValue ("unused");
    outputs.addBufferLayout (layout, false);

    test::ReportCollector reports;
    // There is no fragment stage here; a vertex stage with captured outputs is enough for a
    // program.
    ASSERT_TRUE (context->useProgram (vertex.get(), nullptr, nullptr, &outputs, nullptr)) << reports.errors.joinIntoString ("\n");
    ASSERT_EQ (engine().getCaches().instances.size(), 1u);
    auto* program = engine().getCaches().instances.begin()->second->getProgram();
    EXPECT_EQ (program->getFeedbackVaryings(), juce::StringArray ("var_unused"));
    EXPECT_TRUE (engine().getCaches().fragmentShaders.empty());

    // The same stages without capture are another program.
    ASSERT_TRUE (draw (vertex.get(), fragment.get()));
    EXPECT_EQ (engine().getCaches().programs.getNumPrograms(), 2);
    // Two programs, one vertex stage: the captured outputs belong to the program's key and not to
    // the stage's.
    EXPECT_EQ (engine().getCaches().vertexShaders.size(), 1u);
}

TEST_F (ShaderEngineDrawTest, ConstantFoldingIsPartOfTheProgramKey)
{
    initialize();
    ASSERT_TRUE (draw (vertex.get(), fragment.get()));
    // Changed after the start and without a restart, so the setting has to be read anew for each
    // draw. The same two objects then get a second instance and a second program.
    configuration.shaderConstantFolding.setValue (false);
    ASSERT_TRUE (draw (vertex.get(), fragment.get()));

    EXPECT_EQ (engine().getCaches().instances.size(), 2u);
    EXPECT_EQ (engine().getCaches().programs.getNumPrograms(), 2);
    // One file per program, since the two keys must not share a file name.
    EXPECT_EQ (shadersFolder.findChildFiles (juce::File::findFiles, true, "*.shdr").size(), 2);
}

//==============================================================================
/** Draws a triangle over a 4 x 4 frame buffer with whatever program is in use and reads the colour
    of one pixel back as bytes. */
std::vector<int> drawAndReadBack (GladGLContext& gl, const std::function<bool()>& useProgram)
{
    // Stays empty unless the read-back callback runs, so a caller that indexes the result has to
    // check its size first.
    std::vector<int> pixel;
    test::drawFullFrameTriangle (gl, 4, 4, GL_RGBA8, useProgram, [&]
    {
        unsigned char bytes[4] {};
        // Reads the single pixel at (1, 1). Four one-byte channels fill the array exactly.
        gl.ReadPixels (1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
        pixel = { bytes[0], bytes[1], bytes[2], bytes[3] };
    });
    return pixel;
}

TEST_F (ShaderEngineDrawTest, ATriangleShowsTheColourOfAUniformAndASecondContextLoadsTheProgram)
{
    initialize();
    auto tinted = test::makeHeld<test::ShaderTestTinted> ("ShaderTestTinted");
    auto tint = test::makeHeld<test::ShaderTestTintColor> ("ShaderTestTintColor");
    tint->color.setComponents (0.2, 0.4, 0.6, 1.0);
    tinted->source.set (tint.get(), false);

    test::ReportCollector reports;
    const auto drawn = drawAndReadBack (gl(), [&] { return context->useProgram (vertex.get(), nullptr, tinted.get(), nullptr, nullptr); });
    ASSERT_EQ (drawn.size(), 4u) << reports.errors.joinIntoString ("\n");
    // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, with one step allowed for rounding. The
    // alpha of 1.0 has to be exactly 255.
    EXPECT_NEAR (drawn[0], 51, 1);
    EXPECT_NEAR (drawn[1], 102, 1);
    EXPECT_NEAR (drawn[2], 153, 1);
    EXPECT_EQ (drawn[3], 255);
    EXPECT_EQ (compilations (reports).size(), 2);

    // The colour is a uniform: a new one shows without a new program.
    tint->color.setComponents (1.0, 0.0, 0.0, 1.0);
    // Channels of 0.0 and 1.0 convert to 0 and 255 without rounding, so the pixel is compared
    // exactly.
    EXPECT_EQ (drawAndReadBack (gl(), [&] { return context->useProgram (vertex.get(), nullptr, tinted.get(), nullptr, nullptr); }),
               std::vector<int> ({ 255, 0, 0, 255 }));
    EXPECT_EQ (compilations (reports).size(), 2);
    EXPECT_EQ (engine().getCaches().programs.getNumPrograms(), 1);

    // Another context of the same driver finds the program's file and compiles nothing.
    GraphicsContextProperties secondProperties;
    // The suffix matters: 8 shifted by 30 is 8589934592, which does not fit into a 32-bit integer.
    secondProperties.videoRamUsage.setBound (8ull << 30);
    {
        // Shares the device, configuration and shader interface with the first context but has
        // caches of its own. It ends with this block, before the fixture's objects do.
        GLGraphicsContext second (*device, configuration, secondProperties, shaderInterface);
        // The same folder as the first context's, or the stored program would not be found.
        second.getShaderEngine().setProgramFolder (shadersFolder);
        second.getShaderEngine().setDumpFolder (dumpFolder);
        ASSERT_TRUE (second.initialize (zek::getCurrentExecutionContext(), "Test Board", false));

        test::ReportCollector secondReports;
        // Green differs from both colours drawn before, so a value left over from the first
        // context could not pass for the right one.
        tint->color.setComponents (0.0, 1.0, 0.0, 1.0);
        EXPECT_EQ (drawAndReadBack (gl(), [&] { return second.useProgram (vertex.get(), nullptr, tinted.get(), nullptr, nullptr); }),
                   std::vector<int> ({ 0, 255, 0, 255 }));
        EXPECT_TRUE (compilations (secondReports).isEmpty()) << secondReports.sections.joinIntoString ("\n");
        EXPECT_TRUE (secondReports.sections.joinIntoString ("\n").contains ("Loading ")) << secondReports.sections.joinIntoString ("\n");
        EXPECT_TRUE (secondReports.errors.isEmpty()) << secondReports.errors.joinIntoString ("\n");
        // A program loaded from its file needs no stage objects, so the second context's vertex
        // cache was never filled.
        EXPECT_TRUE (second.getShaderEngine().getCaches().vertexShaders.empty());
    }
}

} // namespace
} // namespace graphics
