// Pglsl shader stages on a real context: GLSL generated from a signature and compiled, stage types,
// the dumps of stages that fail or warn, and the memory rows.

#include "Graphics/OpenGL/PglslShader.h"
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"
#include "Graphics/OpenGL/Tests/GLProgramTestSupport.h"
#include "Pglsl/Compiler/ShaderValues.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include "PglslCorpus/PglslCorpusPrograms.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

// Generates GLSL stages from small pglsl structs, compiles them on a real context and checks the
// status, the source, the dump files and the memory rows that result. The fixture registers both
// texts below in a source library and hands out shaders through generate, which builds a signature
// around a struct and keeps the shader for the teardown. A test then passes a state and a folder
// to dumpFailedShader and looks at what was written and reported. The structs differ in how far
// they get: clean, with a driver warning, refused by the driver, or refused before any GLSL
// exists.
const char* const generationStages = R"(
struct VertexInput { vec3 position; vec2 uv; };
struct VertexOutput { vec3 position; vec2 uv; int layer; };
struct FragmentInput { vec2 uv; int layer; };
struct FragmentOutput { vec4 color; };
)";

// The real value "scale" is written into the generated text: a random one keeps every source new to
// Mesa's disk cache, which gives no log for a shader it serves from there.
const char* const generationShaders = R"(
struct CleanVertex
{
  float scale;
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(v.position * scale, v.uv, 1); }
};

struct WarnVertex
{
  float scale;
  VertexOutput pglslMain(VertexInput v)
  {
    float never;
    return VertexOutput(v.position * scale * never, v.uv, 1);
  }
};

struct BrokenVertex
{
  float scale;
  VertexOutput pglslMain(VertexInput v)
  {
    int layer = 1.5;
    return VertexOutput(v.position * scale, v.uv, layer);
  }
};

struct UnwrittenVertex
{
  float scale;
  VertexOutput pglslMain(VertexInput v)
  {
    int layer = 1.5;
    return VertexOutput(v.position * scale, v.uv, layer);
  }
};

struct NoMain
{
  float scale;
};
)";

// Adds a dump folder, an error collector and a source library to the GL fixture. The shaders are
// kept here because their GL objects have to be released while the context of the base fixture
// still exists.
class PglslShaderTest : public test::GLBufferLayerTest
{
protected:
    juce::File dumpFolder;
    std::unique_ptr<test::ReportCollector> reports;
    std::unique_ptr<pglsl::SourceLibrary> library;
    std::vector<std::unique_ptr<PglslShader>> shaders;

    void SetUp() override
    {
        GLBufferLayerTest::SetUp();
        // The random name gives each test an empty folder, so the files found there were written
        // by that test alone.
        dumpFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("PglslDumps-" + juce::Uuid().toString());
        ASSERT_TRUE (dumpFolder.createDirectory().wasOk());
        // The collector is attached before the sources are added, so that errors in them can be
        // shown by the assertion below.
        reports = std::make_unique<test::ReportCollector>();
        library = std::make_unique<pglsl::SourceLibrary> (zek::getCurrentExecutionContext());
        library->addSource ("Stages.pglsl", generationStages);
        library->addSource ("Generation.pglsl", generationShaders);
        ASSERT_NE (library->findSource ("Stages.pglsl"), nullptr);
        ASSERT_NE (library->findSource ("Generation.pglsl"), nullptr) << reports->errors.joinIntoString ("\n");
    }

    void TearDown() override
    {
        // Releasing needs the GL function table, so it comes before the base teardown. Shaders
        // that failed to compile go through the same call with identifier 0.
        for (auto& shader : shaders)
            shader->release (table());

        // The signatures kept by the shaders were built on structs of the library, so the shaders
        // are destroyed before it.
        shaders.clear();
        library.reset();
        reports.reset();
        dumpFolder.deleteRecursively();
        GLBufferLayerTest::TearDown();
    }

    // Builds a signature whose root struct has the one argument scale. The values false and null
    // say that there is no geometry stage and no globals struct, as the corpus test below shows
    // with real ones.
    std::unique_ptr<pglsl::ShaderSignature> signatureOf (const std::string& structName, double scale)
    {
        auto root = std::make_unique<pglsl::ShaderStructValue> (library->findStruct (structName));
        root->addReal ("scale", scale);
        return std::make_unique<pglsl::ShaderSignature> (std::move (root), false, nullptr, true);
    }

    /** A new shader of stage generated from structName; kept until the end of the test. */
    PglslShader& generate (const std::string& structName, int stage = 0, bool* result = nullptr)
    {
        shaders.push_back (std::make_unique<PglslShader>());
        auto& shader = *shaders.back();
        // The value lies from 0.5 up to but not including 1.5, so it is never zero. It also gives
        // shaders of the same struct different signatures.
        const auto scale = 0.5 + juce::Random::getSystemRandom().nextDouble();
        const bool ok = shader.generate (table(), stage, *library, signatureOf (structName, scale));
        if (result != nullptr)
            *result = ok;
        return shader;
    }

    // Lists the files directly in the folder, so LastFailedShader.pglsl is counted along with the
    // numbered dumps. The order of the result is not to be relied on.
    juce::Array<juce::File> dumps() const
    {
        return dumpFolder.findChildFiles (juce::File::findFiles, false, "*.pglsl");
    }
};

TEST_F (PglslShaderTest, ACleanStageCompilesAndDumpsNothing)
{
    bool ok = false;
    auto& shader = generate ("CleanVertex", 0, &ok);
    ASSERT_TRUE (ok) << shader.getCompileStatus().getMessage() << "\n" << shader.getSource();
    EXPECT_TRUE (shader.getCompileStatus().isSuccess());
    EXPECT_EQ (shader.getStageType(), (GLenum) GL_VERTEX_SHADER);
    EXPECT_TRUE (shader.name.get().startsWith ("CleanVertex<scale = ")) << shader.name.get();
    EXPECT_EQ (shader.name.get(), juce::String (shader.getSignature()->toString()));
    EXPECT_TRUE (shader.getSource().startsWith ("#version 330 core\n"));
    EXPECT_GT (shader.getProcessingTime(), 0.0);
    EXPECT_NE (shader.getIdentifier(), 0u);

    // A successful state writes no file and reports nothing, so a caller can pass the status on
    // without checking it first.
    shader.dumpFailedShader ((int) shader.getCompileStatus().getState(), dumpFolder);
    EXPECT_TRUE (dumps().isEmpty());
    EXPECT_TRUE (reports->errors.isEmpty()) << reports->errors.joinIntoString ("\n");
}

// The struct multiplies by a variable that was never given a value. That is legal GLSL, so the
// stage compiles, but the driver is expected to warn about it.
TEST_F (PglslShaderTest, AStageWithDriverWarningsIsDumpedWithItsHeader)
{
    bool ok = false;
    auto& shader = generate ("WarnVertex", 0, &ok);
    ASSERT_TRUE (ok) << shader.getCompileStatus().getMessage();
    ASSERT_TRUE (shader.getCompileStatus().isWarning()) << shader.getSource();

    shader.dumpFailedShader ((int) shader.getCompileStatus().getState(), dumpFolder);
    EXPECT_EQ (reports->errors, juce::StringArray ("Last Failed Shader generated"));

    // The file is named after the struct, followed by a number that starts at 1.
    const auto dump = dumpFolder.getChildFile ("WarnVertex1.pglsl");
    ASSERT_TRUE (dump.existsAsFile());
    juce::MemoryBlock bytes;
    ASSERT_TRUE (dump.loadFileAsData (bytes));
    const auto text = bytes.toString();

    // The source with its own line feeds, then the header lines, each ending in "\r\n".
    EXPECT_TRUE (text.startsWith (shader.getSource() + "\r\n\r\n// Signature: " + shader.name.get() + "\r\n"));
    EXPECT_FALSE (shader.getSource().containsChar ('\r'));
    const auto header = text.fromFirstOccurrenceOf (shader.getSource() + "\r\n\r\n", false, false);
    juce::StringArray lines;
    lines.addTokens (header, "\n", "");
    ASSERT_GE (lines.size(), 6) << header;
    EXPECT_TRUE (lines[1].startsWith ("// Compilation Date: 20")) << lines[1];
    EXPECT_EQ (lines[2], "// Compilation Status: warning\r");
    EXPECT_TRUE (lines[3].startsWith ("// Processing Time: 0:00:")) << lines[3];
    EXPECT_EQ (lines[4], "==================================\r");
    EXPECT_EQ (lines[5], "\r");
    // Carriage returns are taken out of the driver's message before it is written, so the
    // comparison does the same and then expects one line end after it.
    EXPECT_TRUE (header.endsWith (shader.getCompileStatus().getMessage().removeCharacters ("\r") + "\r\n"));

    // The last dump is copied beside the numbered ones.
    EXPECT_EQ (dumpFolder.getChildFile ("LastFailedShader.pglsl").loadFileAsString(), dump.loadFileAsString());
}

// The struct initializes an int with 1.5, which GLSL does not convert implicitly. Generation
// succeeds and the driver refuses the text, unlike NoMain, which fails earlier.
TEST_F (PglslShaderTest, FailuresOfOneStructAreNumberedAndTheLastIsCopied)
{
    for (int i = 0; i < 3; ++i)
    {
        // Starts as true, so that the check fails if generate leaves the result unset.
        bool ok = true;
        auto& shader = generate ("BrokenVertex", 0, &ok);
        EXPECT_FALSE (ok);
        ASSERT_TRUE (shader.getCompileStatus().isError());
        EXPECT_EQ (shader.getIdentifier(), 0u);
        shader.dumpFailedShader ((int) shader.getCompileStatus().getState(), dumpFolder);
    }

    for (int n = 1; n <= 3; ++n)
    {
        const auto dump = dumpFolder.getChildFile ("BrokenVertex" + juce::String (n) + ".pglsl");
        ASSERT_TRUE (dump.existsAsFile()) << n;
        EXPECT_TRUE (dump.loadFileAsString().contains ("// Compilation Status: error\r\n"));
        // Dump n belongs to shader n - 1. The random scale makes the three signatures differ, so
        // this also proves that no dump was overwritten by a later one.
        EXPECT_TRUE (dump.loadFileAsString().contains ("// Signature: " + shaders[(size_t) n - 1]->name.get() + "\r\n"));
    }

    EXPECT_EQ (dumpFolder.getChildFile ("LastFailedShader.pglsl").loadFileAsString(),
               dumpFolder.getChildFile ("BrokenVertex3.pglsl").loadFileAsString());
    EXPECT_EQ (reports->errors.size(), 3);
}

TEST_F (PglslShaderTest, WithoutAMessageNoSeparatorIsWritten)
{
    // A state that the driver did not give (a warning without a log) still dumps, without the
    // separator and message.
    auto& shader = generate ("CleanVertex");
    ASSERT_TRUE (shader.getCompileStatus().getMessage().isEmpty());
    // The state passed in decides, not the status of the shader: the same struct dumps nothing
    // when its own successful state is given.
    shader.dumpFailedShader (1, dumpFolder);

    const auto written = dumps();
    ASSERT_EQ (written.size(), 2) << "the numbered dump and the last one";
    // Either file will do, as the last dump is a copy of the numbered one.
    const auto text = written[0].loadFileAsString();
    ASSERT_TRUE (text.isNotEmpty());
    EXPECT_FALSE (text.contains ("=================================="));
    // The text after the last "// Processing Time: " is put back behind its prefix and a line end.
    // This matches if that entry begins a line of its own, with the rest of the file after it.
    EXPECT_TRUE (text.endsWith ("\r\n// Processing Time: " + text.fromLastOccurrenceOf ("// Processing Time: ", false, false)));
    EXPECT_TRUE (text.endsWith ("\r\n"));
}

// NoMain has no pglslMain, so there is nothing to generate a stage from. No source reaches the
// driver, which leaves the identifier and the processing time at zero.
TEST_F (PglslShaderTest, AnEmitterFailureCompilesNothingAndDumpsNothing)
{
    bool ok = true;
    auto& shader = generate ("NoMain", 0, &ok);
    EXPECT_FALSE (ok);
    EXPECT_TRUE (shader.getCompileStatus().isError());
    EXPECT_EQ (shader.getCompileStatus().getMessage(), "Error in shader code generation");
    EXPECT_TRUE (shader.getSource().isEmpty());
    EXPECT_EQ (shader.getProcessingTime(), 0.0);
    EXPECT_EQ (shader.getIdentifier(), 0u);
    EXPECT_FALSE (reports->errors.isEmpty()) << "the compiler reports why";

    // The errors of the generation are dropped first, so that the last check sees just what
    // dumpFailedShader reports.
    reports->errors.clear();
    // Even an error state writes and reports nothing here, where the source is empty.
    shader.dumpFailedShader (2, dumpFolder);
    EXPECT_TRUE (dumps().isEmpty());
    EXPECT_TRUE (reports->errors.isEmpty());
}

TEST_F (PglslShaderTest, ADumpThatCannotBeWrittenIsStillReported)
{
    // UnwrittenVertex has the same body as BrokenVertex under another name, which keeps this
    // failure apart from the struct whose dumps are expected to be numbered 1 to 3.
    auto& shader = generate ("UnwrittenVertex");
    ASSERT_TRUE (shader.getCompileStatus().isError());
    const auto missing = dumpFolder.getChildFile ("missing");
    shader.dumpFailedShader (2, missing);

    EXPECT_FALSE (missing.exists()) << "the folder is not created";
    // The report is made whether or not the file could be written, so its presence does not prove
    // that a dump exists.
    EXPECT_EQ (reports->errors, juce::StringArray ("Last Failed Shader generated"));

    // No folder at all (no program): reported the same.
    shader.dumpFailedShader (2, {});
    EXPECT_EQ (reports->errors.size(), 2);
    EXPECT_TRUE (dumps().isEmpty());
}

TEST_F (PglslShaderTest, StageNumbersPickTheGLStage)
{
    // Numbers outside 0 to 2 are not refused: 3 and -1 both give the vertex stage.
    const std::pair<int, GLenum> cases[] = {
        { 0, GL_VERTEX_SHADER }, { 1, GL_GEOMETRY_SHADER }, { 2, GL_FRAGMENT_SHADER },
        { 3, GL_VERTEX_SHADER }, { -1, GL_VERTEX_SHADER },
    };

    for (const auto& [stage, type] : cases)
        EXPECT_EQ (PglslShader::stageTypeOf (stage), type) << stage;

    // Every stage of the corpus programs (a geometry one among them) generates and compiles.
    for (const auto& program : pglsl::corpus::programs())
    {
        // A library for each program keeps the structs of one program from meeting those of
        // another.
        pglsl::SourceLibrary corpusLibrary (zek::getCurrentExecutionContext());
        pglsl::corpus::addSources (corpusLibrary, program);
        auto* globals = program.globals.empty() ? nullptr : corpusLibrary.findStruct (program.globals);

        for (int stage : { 0, 1, 2 })
        {
            // Stage 1 is skipped for programs without a geometry stage, as they have no root for
            // it.
            if (stage == 1 && ! program.geometry)
                continue;

            // This shader is not in the fixture's list, so the teardown will not release it. The
            // checks below are EXPECT and not ASSERT, which lets a failed stage still reach the
            // release at the end of the loop.
            PglslShader shader;
            const bool ok = shader.generate (table(), stage, corpusLibrary,
                                             std::make_unique<pglsl::ShaderSignature> (program.root (corpusLibrary, stage),
                                                                                        program.geometry, globals, true));
            EXPECT_TRUE (ok) << program.name << " " << stage << ": " << shader.getCompileStatus().getMessage();
            EXPECT_EQ (shader.getStageType(), PglslShader::stageTypeOf (stage)) << program.name;
            shader.release (table());
        }
    }
}

TEST_F (PglslShaderTest, DescribesItsProcessingTimeAndArguments)
{
    auto& shader = generate ("CleanVertex");
    zek::MemoryBlockDescription node;
    shader.describeMemory (node);
    EXPECT_EQ (node.identifier.get(), shader.name.get());

    // The order of the rows is part of what is tested, since they are picked by position. The
    // message row stays in place even when it is empty, and the arguments come last.
    const auto rows = test::getPropertyRows (node);
    ASSERT_EQ (rows.size(), 6) << rows.joinIntoString ("\n");
    EXPECT_EQ (rows[2], "Message=");
    EXPECT_TRUE (rows[4].startsWith ("Processing Time=0.")) << rows[4];
    // The time is written with six decimals: a row such as "Processing Time=0.012345" leaves
    // "012345" after the point.
    EXPECT_EQ (rows[4].fromFirstOccurrenceOf (".", false, false).length(), 6);
    EXPECT_EQ (rows[5], "Argument scale=" + juce::String (shader.getSignature()->root->getValueText (0)));
}

} // namespace
} // namespace graphics
