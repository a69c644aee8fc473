// The shader engine of a context on a real device: the sources it loads at initialisation, a name
// given twice, source updates, released instances, the memory report and shutdown.

#include "Graphics/OpenGL/ShaderEngine.h"
#include "Graphics/OpenGL/Tests/GLProgramTestSupport.h"
#include "Graphics/OpenGL/Tests/ShaderTestLibrary.h"
#include "Pglsl/Compiler/ShaderValues.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

class ShaderEngineTest : public test::GLProgramTest
{
protected:
    juce::File dumpFolder;
    bool withConflict = false;

    void SetUp() override
    {
        shaderInterface.commonSourceName = "Common.pglsl";
        GLProgramTest::SetUp();
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<test::ShaderTestLibrary>());
        dumpFolder = shadersFolder.getSiblingFile (shadersFolder.getFileName() + "_dumps");
        dumpFolder.createDirectory();
    }

    void TearDown() override
    {
        GLProgramTest::TearDown();
        dumpFolder.deleteRecursively();
        zek::TopLevelLibrary::getInstance()->removeLibrary ("ShaderConflictTests");
        zek::TopLevelLibrary::getInstance()->removeLibrary ("ShaderTests");
    }

    ShaderEngine& engine()      { return context->getShaderEngine(); }

    /** Initialises the context (and with it the engine) on the test's folders. */
    void initialize()
    {
        engine().setProgramFolder (shadersFolder);
        engine().setDumpFolder (dumpFolder);
        ASSERT_TRUE (context->initialize (zek::getCurrentExecutionContext(), "Test Board", false));
        ASSERT_TRUE (engine().isStarted());
    }

    pglsl::SourceLibrary& library()     { return *engine().getSourceLibrary(); }

    /** A vertex stage of ShaderTestVertex compiled from a hand-made signature, kept in the engine's
        cache under hash. */
    PglslShader& addVertexShader (juce::uint64 hash)
    {
        EXPECT_NE (library().findSource ("ShaderTestVertex.pglsl"), nullptr);
        auto root = std::make_unique<pglsl::ShaderStructValue> (library().findStruct ("ShaderTestVertex"));
        root->addReal ("scale", 0.5 + juce::Random::getSystemRandom().nextDouble());
        auto* shader = new PglslShader();
        shader->addReference();
        engine().getCaches().vertexShaders.emplace (hash, ShaderEngineCaches::ShaderReference (shader));
        EXPECT_TRUE (shader->generate (table(), 0, library(),
                                       std::make_unique<pglsl::ShaderSignature> (std::move (root), false, nullptr, true)))
            << shader->getCompileStatus().getMessage();
        return *shader;
    }

    void addInstance (juce::uint64 hash)
    {
        auto* instance = new PglslProgramInstance();
        instance->addReference();
        engine().getCaches().instances.emplace (hash, ShaderEngineCaches::InstanceReference (instance));
    }
};

TEST_F (ShaderEngineTest, InitialisationLoadsTheSourcesOfEveryClass)
{
    test::ReportCollector reports;
    initialize();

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
    const auto errorsSoFar = reports.errors;

    // Neither an origin attribute nor a class that repeats its base's text adds a file.
    EXPECT_EQ (library().findSource ("ShaderTestStagesOrigin.pglsl"), nullptr);
    EXPECT_EQ (library().findSource ("ShaderTestVertexCopy.pglsl"), nullptr);
    EXPECT_FALSE (errorsSoFar.joinIntoString ("\n").contains ("Shader name conflict"));
}

TEST_F (ShaderEngineTest, ANameGivenTwiceKeepsItsFirstTextAndIsReportedOncePerStart)
{
    zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<test::ShaderConflictTestLibrary>());
    const juce::String conflict ("Shader name conflict: Common.pglsl, keeping only the first occurence");

    test::ReportCollector reports;
    initialize();
    EXPECT_EQ (reports.errors.indexOf (conflict), reports.errors.size() - 1) << reports.errors.joinIntoString ("\n");
    EXPECT_EQ (reports.errors.size(), 1) << reports.errors.joinIntoString ("\n");
    ASSERT_NE (library().getCommonSource(), nullptr);
    EXPECT_TRUE (juce::String (library().getCommonSource()->text).contains ("0.5"));

    reports.errors.clear();
    context->updateShaderSourceCode (*zek::findClass ("ShaderTestColor"), test::shaderTestColorSource);
    EXPECT_EQ (reports.errors, juce::StringArray (conflict));
}

TEST_F (ShaderEngineTest, ASourceUpdateRestartsWithTheNewText)
{
    initialize();
    auto& vertex = addVertexShader (11);
    const auto glName = vertex.getIdentifier();
    addInstance (12);
    auto* before = &library();

    auto* cls = zek::findClass ("ShaderTestColor");
    const juce::String edited = juce::String (test::shaderTestColorSource).replace ("2.0 *", "4.0 *");
    test::ReportCollector reports;
    context->updateShaderSourceCode (*cls, edited);

    EXPECT_EQ (cls->getStringAttribute ("shaderSourceCode", {}), edited);
    ASSERT_TRUE (engine().isStarted());
    EXPECT_NE (&library(), before) << "a new library";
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
    auto* before = &library();

    test::ReportCollector reports;
    auto* cls = zek::findClass ("ShaderTestTarget");
    context->updateShaderSourceCode (*cls, "struct ShaderTestTarget { float x; };");

    EXPECT_EQ (reports.errors, juce::StringArray ("updateSourceCode fail due to missing shaderSourceCode parameter"));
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
    EXPECT_TRUE (gl().IsShader (vertex.getIdentifier()));
}

TEST_F (ShaderEngineTest, TheMemoryReportListsStagesProgramsAndCounts)
{
    initialize();

    {
        zek::MemoryBlockDescription report;
        context->collectMemoryUsage (report);
        auto* node = report.subBlocks.getTypedElement (0);
        ASSERT_NE (node, nullptr);
        EXPECT_EQ (node->identifier.get(), "Shader and Program");
        EXPECT_EQ (node->subBlocks.getNumElements(), 0) << "no stage, no program: no child";
        EXPECT_EQ (test::getPropertyRows (*node), juce::StringArray ({ "Structure in cache=0", "Program Instances in cache=0" }));
    }

    auto& vertex = addVertexShader (11);
    addInstance (12);
    GLProgramDescription description;
    description.vertexHash = 11;
    description.usedAttributes = { "position" };
    description.shaders = { &vertex };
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
    EXPECT_EQ (shaders->sizeInBytes.getValue(), (juce::uint64) vertex.getSource().getNumBytesAsUTF8());
    EXPECT_EQ (programs->identifier.get(), "Program");
    EXPECT_EQ (programs->subBlocks.getNumElements(), 1);
    EXPECT_EQ (test::getPropertyRows (*node), juce::StringArray ({ "Structure in cache=0", "Program Instances in cache=1" }));
}

TEST_F (ShaderEngineTest, TheContextsEndShutsTheEngineDown)
{
    initialize();
    auto& vertex = addVertexShader (11);
    const auto glName = vertex.getIdentifier();
    ASSERT_TRUE (gl().IsShader (glName));

    test::ReportCollector reports;
    context.reset();
    EXPECT_FALSE (gl().IsShader (glName));
    EXPECT_TRUE (reports.sections.contains ("Deinitialize OpenGL Graphics"));
}

} // namespace
} // namespace graphics
