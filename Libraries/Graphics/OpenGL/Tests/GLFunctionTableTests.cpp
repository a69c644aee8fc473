#include "Graphics/OpenGL/Tests/EglTestContext.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

/** A fresh OpenGL 3.3 core context on llvmpipe, its table loaded; the test fails when there is none. */
class GLFunctionTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        context = std::make_unique<test::EglTestContext>();
        ASSERT_TRUE (context->isValid()) << context->getError();
    }

    GLFunctionTable& table()    { return context->getTable(); }
    GladGLContext& gl()         { return context->gl(); }

    std::unique_ptr<test::EglTestContext> context;
};

//==============================================================================
TEST_F (GLFunctionTableTest, LlvmpipeAnswersTheCoreVersionDebugOutputAndOneProgramBinaryFormat)
{
    EXPECT_TRUE (table().isSupported (GLFunctionTable::version3_3));
    EXPECT_TRUE (table().isSupported (GLFunctionTable::arbDebugOutput));
    EXPECT_TRUE (juce::String (table().getRenderer()).containsIgnoreCase ("llvmpipe")) << table().getRenderer();

    GLint formats = 0;
    gl().GetIntegerv (GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    EXPECT_EQ (formats, 1);
    EXPECT_TRUE (table().isSupported (GLFunctionTable::arbGetProgramBinary));
    EXPECT_FALSE (table().supportsDirectUpload());
}

TEST_F (GLFunctionTableTest, ProgramBinariesAreRefusedWhenTheDriverOffersNoFormat)
{
    if (test::isChildProcessOfTest())
    {
        GLint formats = -1;
        gl().GetIntegerv (GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        EXPECT_EQ (formats, 0);
        EXPECT_TRUE (gl().ARB_get_program_binary != 0);
        EXPECT_FALSE (table().isSupported (GLFunctionTable::arbGetProgramBinary));
        return;
    }

    juce::StringPairArray environment;
    environment.set ("MESA_SHADER_CACHE_DISABLE", "true");
    juce::String output;
    EXPECT_TRUE (test::runTestInChildProcess ("GLFunctionTableTest.ProgramBinariesAreRefusedWhenTheDriverOffersNoFormat",
                                              environment, output)) << output;
}

TEST_F (GLFunctionTableTest, BindingsAnOlderContextLacksReadZeroWithoutACall)
{
    if (test::isChildProcessOfTest())
    {
        ASSERT_FALSE (table().isSupported (GLFunctionTable::version4_4)) << table().getVersion();
        ASSERT_FALSE (table().isSupported (GLFunctionTable::version4_2)) << table().getVersion();

        // Bound for real, yet the table does not ask a context that cannot answer.
        GLuint buffer = 0;
        gl().GenBuffers (1, &buffer);
        gl().BindBuffer (GL_TEXTURE_BUFFER, buffer);
        gl().BindBuffer (GL_COPY_READ_BUFFER, buffer);

        test::ScopedGLQueryCounter counter (table());
        EXPECT_EQ (table().getBoundBuffer (GL_TEXTURE_BUFFER), 0u);
        EXPECT_EQ (table().getBoundBuffer (GL_COPY_READ_BUFFER), 0u);
        EXPECT_EQ (table().getBoundBuffer (GL_COPY_WRITE_BUFFER), 0u);
        EXPECT_EQ (counter.getQueries(), 0);
        gl().DeleteBuffers (1, &buffer);
        return;
    }

    juce::StringPairArray environment;
    environment.set ("MESA_GL_VERSION_OVERRIDE", "4.1");
    juce::String output;
    EXPECT_TRUE (test::runTestInChildProcess ("GLFunctionTableTest.BindingsAnOlderContextLacksReadZeroWithoutACall",
                                              environment, output)) << output;
}

TEST_F (GLFunctionTableTest, BufferBindingsAreAskedOnceAndWrittenThrough)
{
    GLuint buffers[2] = {};
    gl().GenBuffers (2, buffers);
    gl().BindBuffer (GL_TEXTURE_BUFFER, buffers[0]);    // behind the table's back, before it knows

    test::ScopedGLQueryCounter counter (table());
    EXPECT_EQ (table().getBoundBuffer (GL_TEXTURE_BUFFER), buffers[0]);    // 4.5: asked
    EXPECT_EQ (counter.getQueries(), 1);
    EXPECT_EQ (table().getBoundBuffer (GL_TEXTURE_BUFFER), buffers[0]);
    EXPECT_EQ (counter.getQueries(), 1);

    table().bindBuffer (GL_ARRAY_BUFFER, buffers[1]);
    table().bindBuffer (GL_UNIFORM_BUFFER, buffers[1]);
    counter.reset();
    EXPECT_EQ (table().getBoundBuffer (GL_ARRAY_BUFFER_BINDING), buffers[1]);
    EXPECT_EQ (table().getBoundBuffer (GL_DRAW_INDIRECT_BUFFER_BINDING), 0u);   // not one of the nine
    EXPECT_EQ (counter.getQueries(), 0);

    // Unbinding a buffer clears every buffer type's target that holds it, and nothing else.
    table().bindBuffer (GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    table().unbindBuffer (buffers[1]);
    GLint array = -1, uniform = -1, element = -1;
    gl().GetIntegerv (GL_ARRAY_BUFFER_BINDING, &array);
    gl().GetIntegerv (GL_UNIFORM_BUFFER_BINDING, &uniform);
    gl().GetIntegerv (GL_ELEMENT_ARRAY_BUFFER_BINDING, &element);
    EXPECT_EQ (array, 0);
    EXPECT_EQ (uniform, 0);
    EXPECT_EQ ((GLuint) element, buffers[0]);
    EXPECT_EQ (table().getBoundBuffer (GL_ARRAY_BUFFER_BINDING), 0u);

    gl().DeleteBuffers (2, buffers);
}

TEST_F (GLFunctionTableTest, AfterResetCacheABoundTextureIsAskedOnceThenNever)
{
    GLuint texture = 0;
    gl().GenTextures (1, &texture);
    gl().ActiveTexture (GL_TEXTURE3);
    gl().BindTexture (GL_TEXTURE_2D, texture);
    gl().ActiveTexture (GL_TEXTURE0);

    auto& bindings = *table().getTextureBindings (GL_TEXTURE_2D);
    table().getMaxTextureUnits();
    table().getActiveTexture();
    table().resetCache();
    table().getMaxTextureUnits();   // the limit and the active unit are asked apart from the binding
    table().getActiveTexture();

    test::ScopedGLQueryCounter counter (table());
    EXPECT_EQ (bindings.getBoundTexture (GL_TEXTURE3), texture);
    EXPECT_EQ (counter.getQueries(), 1);
    EXPECT_EQ (counter.getActiveTextureCalls(), 2);     // to unit 3 and back
    EXPECT_EQ (table().getActiveTexture(), (GLenum) GL_TEXTURE0);

    EXPECT_EQ (bindings.getBoundTexture (GL_TEXTURE3), texture);
    EXPECT_EQ (bindings.getBoundTexture (GL_TEXTURE3), texture);
    EXPECT_EQ (counter.getQueries(), 1);
    EXPECT_EQ (counter.getActiveTextureCalls(), 2);

    GLint active = 0;
    counter.reset();
    gl().GetIntegerv (GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ (active, GL_TEXTURE0);
    gl().DeleteTextures (1, &texture);
}

} // namespace
} // namespace graphics
