// GL shaders on a real context: the outcome of a compile (status, log, GL object), the source
// reaching the driver whole, and release.

#include "Graphics/OpenGL/Tests/GLProgramTestSupport.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

using GLShaderTest = test::GLProgramTest;

TEST_F (GLShaderTest, ANewShaderIsNotYetCreated)
{
    GLShader shader;
    // Before the first compile the status is already an error with a message of its own, so a
    // shader that was not compiled cannot pass for a good one.
    EXPECT_TRUE (shader.getCompileStatus().isError());
    EXPECT_EQ (shader.getCompileStatus().getMessage(), "shader not yet created");
    EXPECT_EQ (shader.getStageName(), "<unknown>");
    EXPECT_EQ (shader.getIdentifier(), 0u);
    EXPECT_EQ (shader.getCompileTime(), 0.0);

    shader.release (table());   // nothing to delete
    EXPECT_EQ (shader.getIdentifier(), 0u);
}

TEST_F (GLShaderTest, TheCompileStatusCarriesTheDriversLog)
{
    struct Case
    {
        const char* what;
        GLenum stage;
        const char* source;
        bool compiles;
        // A compile that succeeds can still end in the warning state, so the state is expected
        // separately from the result of compile().
        juce::int64 state;
        const char* stageName;
    };

    const Case cases[] =
    {
        { "clean", GL_FRAGMENT_SHADER, "#version 330 core\nout vec4 c;\nvoid main() { c = vec4 (1.0); }\n",
          true, zek::SuccessState::success, "Fragment" },
        { "driver warning", GL_VERTEX_SHADER,
          "#version 330 core\nvoid main() { float never; gl_Position = vec4 (never); }\n",
          true, zek::SuccessState::warning, "Vertex" },
        { "syntax error", GL_GEOMETRY_SHADER,
          "#version 330 core\nlayout (points) in;\nlayout (points, max_vertices = 1) out;\nvoid main() { EmitVertex() }\n",
          false, zek::SuccessState::error, "Geometry" },
    };

    // Mesa keeps compiled shaders in a disk cache across runs and gives no log for one it serves
    // from there: a comment of this run keeps every source new to it.
    const auto runMark = "// run " + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + "\n";

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GLShader shader;
        // The mark goes at the end, which leaves the #version directive on the first line of the
        // source.
        const auto source = juce::String (c.source) + runMark;
        shader.setSource (source);
        EXPECT_EQ (shader.compile (table(), c.stage), c.compiles);
        EXPECT_EQ (shader.getCompileStatus().getState(), c.state);
        // The message is empty exactly when the state is success: a warning compiles but must
        // still bring its log along.
        EXPECT_EQ (shader.getCompileStatus().getMessage().isEmpty(), c.state == zek::SuccessState::success)
            << shader.getCompileStatus().getMessage();
        EXPECT_EQ (shader.getStageName(), c.stageName);
        EXPECT_EQ (shader.getSource(), source);
        EXPECT_GE (shader.getCompileTime(), 0.0);
        // A loose upper bound that catches a nonsensical time without depending on the speed of
        // the machine.
        EXPECT_LT (shader.getCompileTime(), 60.0);

        if (c.compiles)
        {
            // An assertion, because the IsShader check after it means nothing for the name 0.
            ASSERT_NE (shader.getIdentifier(), 0u);
            EXPECT_TRUE (gl().IsShader (shader.getIdentifier()));
        }
        else
        {
            // A failed shader keeps no GL object.
            EXPECT_EQ (shader.getIdentifier(), 0u);
            EXPECT_TRUE (shader.getCompileStatus().getMessage().containsIgnoreCase ("error"));
        }

        // Copied before release(), which resets the identifier to 0; the copy is what lets GL be
        // asked whether the object is really gone.
        const auto name = shader.getIdentifier();
        shader.release (table());
        EXPECT_EQ (shader.getIdentifier(), 0u);
        if (name != 0)
            EXPECT_FALSE (gl().IsShader (name));
        // Release gives up the GL object but keeps the outcome of the compile, so stage name and
        // status can still be read afterwards.
        EXPECT_EQ (shader.getStageName(), c.stageName);
        EXPECT_EQ (shader.getCompileStatus().getState(), c.state);
    }
}

TEST_F (GLShaderTest, TextBeyondAsciiReachesTheDriverWhole)
{
    // Counted in characters, the length would cut the closing brace off.
    GLShader shader;
    // The three accented letters take two bytes each in UTF-8, so the text has three more bytes
    // than characters. A character count would drop the last three bytes, "; }". There is no
    // newline at the end that could absorb the loss.
    shader.setSource (juce::String::fromUTF8 ("#version 330 core\n// Lumière ünd Schärfe\nout vec4 c;\n"
                                              "void main() { c = vec4 (1.0); }"));
    EXPECT_TRUE (shader.compile (table(), GL_FRAGMENT_SHADER)) << shader.getCompileStatus().getMessage();
    EXPECT_TRUE (shader.getCompileStatus().isSuccess());
    shader.release (table());
}

TEST_F (GLShaderTest, DescribesItselfForTheMemoryReport)
{
    auto& shader = compile (GL_VERTEX_SHADER, test::plainVertexSource, "plain vertex");
    zek::MemoryBlockDescription node;
    shader.describeMemory (node);
    EXPECT_EQ (node.identifier.get(), "plain vertex");
    // The size reported is that of the source text in bytes, without its terminating null.
    EXPECT_EQ ((juce::int64) node.sizeInBytes.getValue(), (juce::int64) strlen (test::plainVertexSource));
    const auto rows = test::getPropertyRows (node);
    // Asserted because the rows are read by index below.
    ASSERT_EQ (rows.size(), 4) << rows.joinIntoString ("\n");
    // Only the start is compared, since the time differs from run to run; the leading 0 still
    // requires it to be below 1.
    EXPECT_TRUE (rows[0].startsWith ("Compile Time=0.")) << rows[0];
    EXPECT_EQ (rows[1], "Status=success");
    EXPECT_EQ (rows[2], "Message=");
    // The identifier is read from the shader, as the driver chooses the name.
    EXPECT_EQ (rows[3], "OpenGL ID=" + juce::String (shader.getIdentifier()));
}

} // namespace
} // namespace graphics
