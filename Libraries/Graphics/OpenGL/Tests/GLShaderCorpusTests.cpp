// The shader compiler's corpus programs on the device: every stage it emits compiles on llvmpipe and
// the stages link into one program.
#include "Graphics/OpenGL/Tests/EglTestContext.h"
#include "Zek/Core/ExecutionContext.h"

#include "PglslCorpus/PglslCorpusPrograms.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

// The texts go into the caller's vector because the recorder itself is handed over to the
// ExecutionContext. The vector has to outlive that context.
struct ErrorRecorder : zek::ExecutionContextView
{
    explicit ErrorRecorder (std::vector<std::string>& e) : errors (e) {}
    void error (const juce::String& t) override { errors.push_back (t.toStdString()); }
    std::vector<std::string>& errors;
};

std::string shaderLog (GladGLContext& gl, GLuint shader)
{
    GLint length = 0;
    gl.GetShaderiv (shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length and reports 0 when there is no log, so one
    // character is the minimum buffer. The returned string keeps the trailing null.
    std::string log ((std::size_t) std::max (length, 1), '\0');
    gl.GetShaderInfoLog (shader, (GLsizei) log.size(), nullptr, log.data());
    return log;
}

std::string programLog (GladGLContext& gl, GLuint program)
{
    GLint length = 0;
    gl.GetProgramiv (program, GL_INFO_LOG_LENGTH, &length);
    // Sized as in shaderLog, but with the program queries, since GL keeps link messages apart from
    // the compile messages of the shaders.
    std::string log ((std::size_t) std::max (length, 1), '\0');
    gl.GetProgramInfoLog (program, (GLsizei) log.size(), nullptr, log.data());
    return log;
}

TEST (GLShaderCorpus, EveryCorpusProgramCompilesAndLinksOnTheDevice)
{
    test::EglTestContext context;
    ASSERT_TRUE (context.isValid()) << context.getError();
    auto& gl = context.gl();

    for (bool folding : { true, false })
        for (const auto& program : pglsl::corpus::programs (folding))
        {
            // Declared before messages, so it is destroyed after the recorder that refers to it.
            std::vector<std::string> errors;
            zek::ExecutionContext messages;
            messages.addView (std::make_unique<ErrorRecorder> (errors));
            pglsl::SourceLibrary library (messages);
            pglsl::corpus::addSources (library, program);
            std::vector<std::pair<std::string, std::string>> stages;
            // A failed emission ends the whole test, as there are no complete stages to compile.
            // The later checks are expectations, so the remaining programs still run.
            ASSERT_TRUE (pglsl::corpus::emitProgram (library, program, stages)) << program.name << testing::PrintToString (errors);

            const GLuint linked = gl.CreateProgram();
            std::vector<GLuint> shaders;
            for (const auto& [extension, text] : stages)
            {
                // An extension other than vert or geom counts as a fragment stage.
                const GLenum type = extension == "vert" ? GL_VERTEX_SHADER : (extension == "geom" ? GL_GEOMETRY_SHADER : GL_FRAGMENT_SHADER);
                const GLuint shader = gl.CreateShader (type);
                const char* source = text.c_str();
                // With no length array, GL reads the text up to the null that c_str() guarantees.
                gl.ShaderSource (shader, 1, &source, nullptr);
                gl.CompileShader (shader);
                GLint compiled = GL_FALSE;
                gl.GetShaderiv (shader, GL_COMPILE_STATUS, &compiled);
                EXPECT_EQ (compiled, GL_TRUE) << program.name << "." << extension << "\n" << shaderLog (gl, shader) << "\n" << text;
                gl.AttachShader (linked, shader);
                shaders.push_back (shader);
            }
            gl.LinkProgram (linked);
            GLint status = GL_FALSE;
            gl.GetProgramiv (linked, GL_LINK_STATUS, &status);
            EXPECT_EQ (status, GL_TRUE) << program.name << "\n" << programLog (gl, linked);
            // The shaders are still attached, so this only marks them for deletion; GL frees them
            // when the program goes.
            for (auto shader : shaders)
                gl.DeleteShader (shader);
            gl.DeleteProgram (linked);
            // Read once per program, so that an error is reported under the name of the program
            // that raised it.
            EXPECT_EQ (gl.GetError(), (GLenum) GL_NO_ERROR) << program.name;
        }
}

} // namespace
} // namespace graphics
