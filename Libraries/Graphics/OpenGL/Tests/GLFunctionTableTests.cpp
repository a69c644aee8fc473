/*
 * Checks a function table that remembers OpenGL state, against a real software-rendered context.
 * Most tests follow one pattern: change state through the table or straight through the raw calls,
 * then compare the table's answer with OpenGL's and count the queries it cost. State changed
 * through the raw calls goes unnoticed by a value the table already remembers until the cache is
 * reset, so the order of those steps carries the meaning of a test. Where the driver must behave
 * differently, a test starts itself again in a child process with Mesa environment variables set.
 * The last two tests cover the window system, first without one and then with GLX.
 */
#include "Graphics/OpenGL/Tests/EglTestContext.h"
#include "Graphics/OpenGL/Tests/GlxTestDisplay.h"
#include "Graphics/OpenGL/native/GlxWindowSystem.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

/** A fresh OpenGL 3.3 core context on llvmpipe, its table loaded; the test fails when there is none. */
class GLFunctionTableTest : public ::testing::Test
{
protected:
    // A fatal failure in here keeps the test body from running, so the tests can use the context
    // without checking it again. Each test gets its own context, so state left changed by one
    // doesn't reach the next.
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
    // One offered format is enough for program binaries to count as supported. The child-process
    // test further down covers the opposite case, with zero formats.
    EXPECT_EQ (formats, 1);
    EXPECT_TRUE (table().isSupported (GLFunctionTable::arbGetProgramBinary));
    EXPECT_FALSE (table().supportsDirectUpload());

    GLint anisotropy = 0;
    gl().GetIntegerv (GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    // The limit belongs to this extension, so without it the comparison below would have no
    // meaning and the test stops.
    ASSERT_TRUE (table().isSupported (GLFunctionTable::extTextureFilterAnisotropic));
    EXPECT_GT (anisotropy, 1);
    EXPECT_EQ (table().getMaxAnisotropy(), anisotropy);
}

TEST_F (GLFunctionTableTest, OnlyDriversThatRasterizeOnTheProcessorAreSaid)
{
    EXPECT_TRUE (table().rendersOnProcessor()) << table().getRenderer();

    // The AMD row contains "LLVM 15.0.6" just as the llvmpipe row does, yet it is a graphics card.
    // The word LLVM alone must therefore not decide. An empty name and a null one both count as
    // not rendering on the processor.
    const std::pair<const char*, bool> names[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
        { "softpipe", true },
        { "Google SwiftShader", true },
        { "NVIDIA GeForce RTX 3080/PCIe/SSE2", false },
        { "AMD Radeon RX 6800 XT (radeonsi, navi21, LLVM 15.0.6, DRM 3.49, 6.1.0)", false },
        { "Mesa Intel(R) UHD Graphics 630 (CFL GT2)", false },
        { "", false },
        { nullptr, false },
    };

    // The null row needs its own text for the failure message, because a null string can't be
    // printed as a name.
    for (const auto& [name, processor] : names)
        EXPECT_EQ (GLFunctionTable::isProcessorRenderer (name), processor) << (name != nullptr ? name : "null");
}

TEST_F (GLFunctionTableTest, ProgramBinariesAreRefusedWhenTheDriverOffersNoFormat)
{
    // The child runs this same test and takes this branch; the parent skips it and starts the
    // child below. A second process is needed because the fixture has already created its context
    // by the time the body runs, too late for an environment variable to affect it.
    if (test::isChildProcessOfTest())
    {
        // Starts at -1 so that a query that writes nothing can't pass for the expected 0.
        GLint formats = -1;
        gl().GetIntegerv (GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        EXPECT_EQ (formats, 0);
        // The extension itself is still announced. Support is denied because of the missing
        // formats alone, so testing the extension flag would not be enough.
        EXPECT_TRUE (gl().ARB_get_program_binary != 0);
        EXPECT_FALSE (table().isSupported (GLFunctionTable::arbGetProgramBinary));
        return;
    }

    juce::StringPairArray environment;
    environment.set ("MESA_SHADER_CACHE_DISABLE", "true");
    juce::String output;
    // The name has to match this test's own, as it selects what the child runs. It must be changed
    // along with the test if that is renamed.
    EXPECT_TRUE (test::runTestInChildProcess ("GLFunctionTableTest.ProgramBinariesAreRefusedWhenTheDriverOffersNoFormat",
                                              environment, output)) << output;
}

TEST_F (GLFunctionTableTest, BindingsAnOlderContextLacksReadZeroWithoutACall)
{
    if (test::isChildProcessOfTest())
    {
        // Preconditions of the child: if the version override had no effect, the table could
        // really ask for the bindings and the zeros below would prove nothing.
        ASSERT_FALSE (table().isSupported (GLFunctionTable::version4_4)) << table().getVersion();
        ASSERT_FALSE (table().isSupported (GLFunctionTable::version4_2)) << table().getVersion();

        // Bound for real, yet the table does not ask a context that cannot answer.
        GLuint buffer = 0;
        gl().GenBuffers (1, &buffer);
        gl().BindBuffer (GL_TEXTURE_BUFFER, buffer);
        gl().BindBuffer (GL_COPY_READ_BUFFER, buffer);

        // Created after the raw binds, so it counts the table's work only. The texture and
        // copy-read targets truly hold a buffer, and the table still answers 0 with no query made.
        test::ScopedGLQueryCounter counter (table());
        EXPECT_EQ (table().getBoundBuffer (GL_TEXTURE_BUFFER), 0u);
        EXPECT_EQ (table().getBoundBuffer (GL_COPY_READ_BUFFER), 0u);
        EXPECT_EQ (table().getBoundBuffer (GL_COPY_WRITE_BUFFER), 0u);
        EXPECT_EQ (counter.getQueries(), 0);
        gl().DeleteBuffers (1, &buffer);
        return;
    }

    juce::StringPairArray environment;
    // 4.1 lies below both versions that the child checks, 4.2 and 4.4.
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

    // Binding through the table records the value as it is written. That is why the reads below
    // cost no query, unlike the first read of the texture buffer above, which had to ask once.
    table().bindBuffer (GL_ARRAY_BUFFER, buffers[1]);
    table().bindBuffer (GL_UNIFORM_BUFFER, buffers[1]);
    counter.reset();
    // The getter accepts the name of the binding query as well as the name of the target, which
    // the earlier reads used.
    EXPECT_EQ (table().getBoundBuffer (GL_ARRAY_BUFFER_BINDING), buffers[1]);
    EXPECT_EQ (table().getBoundBuffer (GL_DRAW_INDIRECT_BUFFER_BINDING), 0u);   // not one of the nine
    EXPECT_EQ (counter.getQueries(), 0);

    // Unbinding a buffer clears every buffer type's target that holds it, and nothing else.
    table().bindBuffer (GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    // This buffer sits on two targets, array and uniform, and both must be cleared. The element
    // array target holds the other buffer and has to keep it.
    table().unbindBuffer (buffers[1]);
    // The values start at -1, so a 0 found below was really written by OpenGL.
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
    // Binds on unit 3 with raw calls and returns to unit 0, so the table has not seen this texture
    // and has to find it by asking.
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
    // A texture binding can be queried for the active unit only. The table therefore switches to
    // unit 3, asks once and switches back, which makes one query and two switches.
    EXPECT_EQ (bindings.getBoundTexture (GL_TEXTURE3), texture);
    EXPECT_EQ (counter.getQueries(), 1);
    EXPECT_EQ (counter.getActiveTextureCalls(), 2);     // to unit 3 and back
    EXPECT_EQ (table().getActiveTexture(), (GLenum) GL_TEXTURE0);

    // Now the answer is remembered, so neither the query count nor the number of switches may
    // grow.
    EXPECT_EQ (bindings.getBoundTexture (GL_TEXTURE3), texture);
    EXPECT_EQ (bindings.getBoundTexture (GL_TEXTURE3), texture);
    EXPECT_EQ (counter.getQueries(), 1);
    EXPECT_EQ (counter.getActiveTextureCalls(), 2);

    GLint active = 0;
    counter.reset();
    // Asks OpenGL itself, since the table's own answer above would look right even if the switch
    // back had been forgotten.
    gl().GetIntegerv (GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ (active, GL_TEXTURE0);
    gl().DeleteTextures (1, &texture);
}

TEST_F (GLFunctionTableTest, TheVendorDecidesWhichLimitCountsTextureUnits)
{
    struct Case { const char* vendor; GLenum asked; };
    // The rows show how the vendor text is matched: "amd" counts in small letters, and "(AMD)"
    // counts at the end of a longer name. Any other vendor in the list leads to the combined
    // limit.
    const Case cases[] = {
        { "ATI Technologies Inc.", GL_MAX_TEXTURE_IMAGE_UNITS },
        { "Advanced Micro Devices, Inc. (AMD)", GL_MAX_TEXTURE_IMAGE_UNITS },
        { "amd", GL_MAX_TEXTURE_IMAGE_UNITS },
        { "Mesa", GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS },
        { "Corporation ati", GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS },     // "ATI" counts in capitals only
        { "NVIDIA Corporation", GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.vendor);
        // The number of units is remembered, so without the reset a row would get the answer of
        // the row before it and ask nothing.
        table().resetCache();
        test::ScopedFakeVendor vendor (gl(), c.vendor);

        GLint expected = 0;
        gl().GetIntegerv (c.asked, &expected);
        // The expected value was fetched through the same recorded calls, so the record is emptied
        // to leave only what the table asks.
        test::ScopedFakeVendor::askedNames().clear();

        EXPECT_EQ (table().getMaxTextureUnits(), expected);
        EXPECT_EQ (test::ScopedFakeVendor::askedNames(), std::vector<GLenum> { c.asked });
        EXPECT_EQ (table().getMaxTextureUnits(), expected);
        // Still one name on record after the second read, so that one came from memory.
        EXPECT_EQ (test::ScopedFakeVendor::askedNames().size(), 1u);
    }
}

TEST_F (GLFunctionTableTest, UnitsBeyondTheMaximumAreBoundAndAskedWithoutBeingRecorded)
{
    // With an AMD vendor string the table counts the fragment units only, fewer than OpenGL accepts.
    test::ScopedFakeVendor vendor (gl(), "ATI Technologies Inc.");
    const auto maxUnits = table().getMaxTextureUnits();
    GLint combined = 0;
    gl().GetIntegerv (GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &combined);
    // The test uses the unit just past the table's count. This makes sure that OpenGL accepts it,
    // as otherwise the raw bind would be an error and not a bind.
    ASSERT_GT (combined, maxUnits + 1);

    GLuint textures[2] = {};
    gl().GenTextures (2, textures);
    auto& bindings = *table().getTextureBindings (GL_TEXTURE_2D);
    bindings.bindTexture (textures[0]);                     // unit 0, recorded

    // Units are counted from 0, so the recorded ones run from 0 to the maximum minus 1, and adding
    // the maximum itself gives the first one outside.
    const auto beyond = (GLenum) (GL_TEXTURE0 + maxUnits);
    table().setActiveTexture (beyond);
    bindings.bindTexture (textures[1]);

    GLint bound = 0;
    gl().GetIntegerv (GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ ((GLuint) bound, textures[1]);
    EXPECT_EQ (table().getActiveTexture(), beyond);

    // Back on unit 0, whose texture must be answered from memory with no query. Had the bind
    // beyond the maximum been recorded in the wrong place, the other texture could turn up here.
    table().setActiveTexture (GL_TEXTURE0);
    test::ScopedFakeVendor::askedNames().clear();
    EXPECT_EQ (bindings.getBoundTexture (GL_TEXTURE0), textures[0]);    // unit 0 kept its own texture
    EXPECT_TRUE (test::ScopedFakeVendor::askedNames().empty());
    EXPECT_EQ (bindings.getBoundTexture (beyond), textures[1]);
    EXPECT_EQ (bindings.getBoundTexture (beyond), textures[1]);
    EXPECT_EQ (std::count (test::ScopedFakeVendor::askedNames().begin(), test::ScopedFakeVendor::askedNames().end(),
                           (GLenum) GL_TEXTURE_BINDING_2D), 2);         // asked each time
    gl().DeleteTextures (2, textures);
}

TEST_F (GLFunctionTableTest, UnbindingATextureClearsEveryUnitThatHoldsItAndKeepsTheActiveUnit)
{
    GLuint textures[2] = {};
    gl().GenTextures (2, textures);
    auto& bindings = *table().getTextureBindings (GL_TEXTURE_2D);
    auto& cubeBindings = *table().getTextureBindings (GL_TEXTURE_CUBE_MAP);

    // The texture is put on units 2 and 5, with a different one on unit 3 between them. An unbind
    // that stops at the first match, or that clears a whole range, would show up.
    for (int unit : { 2, 5 })
    {
        table().setActiveTexture ((GLenum) (GL_TEXTURE0 + unit));
        bindings.bindTexture (textures[0]);
    }
    table().setActiveTexture (GL_TEXTURE3);
    bindings.bindTexture (textures[1]);
    table().setActiveTexture (GL_TEXTURE0);
    table().resetCache();                                   // what OpenGL holds decides, not the cache

    bindings.unbindTexture (textures[0]);

    // Walks the first eight units with raw calls, which covers the three used and their untouched
    // neighbours. These calls move the active unit unseen by the table, so unit 0 is made active
    // again right after the loop.
    for (int unit = 0; unit < 8; ++unit)
    {
        gl().ActiveTexture ((GLenum) (GL_TEXTURE0 + unit));
        GLint bound = -1;
        gl().GetIntegerv (GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ ((GLuint) bound, unit == 3 ? textures[1] : 0u) << "unit " << unit;
    }
    gl().ActiveTexture (GL_TEXTURE0);
    EXPECT_EQ (cubeBindings.getBoundTexture (GL_TEXTURE2), 0u);
    // The unbind had to visit other units to clear them. Both the table and OpenGL must afterwards
    // agree that unit 0 is active, or the next bind would go to the wrong unit.
    EXPECT_EQ (table().getActiveTexture(), (GLenum) GL_TEXTURE0);
    GLint active = 0;
    gl().GetIntegerv (GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ (active, GL_TEXTURE0);
    gl().DeleteTextures (2, textures);
}

TEST_F (GLFunctionTableTest, CapabilitiesAreWrittenThroughAndAskedAgainAfterAReset)
{
    // OpenGL's defaults first, read through the table.
    EXPECT_TRUE (table().isRasterizationEnabled());
    EXPECT_FALSE (table().isEnabled (GLFunctionTable::blending));
    EXPECT_FALSE (table().isEnabled (GLFunctionTable::depthTest));

    // Each capability is switched to the opposite of its starting value, so a write that was lost
    // can't go unnoticed. The read right after costs no query. After the reset the same value has
    // to come back from OpenGL, at the price of exactly one.
    for (int i = 0; i < GLFunctionTable::numCapabilities; ++i)
    {
        const auto capability = (GLFunctionTable::Capability) i;
        SCOPED_TRACE (i);
        const auto initial = table().isEnabled (capability);

        table().setEnabled (capability, ! initial);
        test::ScopedGLQueryCounter counter (table());
        EXPECT_EQ (table().isEnabled (capability), ! initial);
        EXPECT_EQ (counter.getQueries(), 0);

        table().resetCache();
        EXPECT_EQ (table().isEnabled (capability), ! initial);  // OpenGL holds what was written
        EXPECT_EQ (counter.getQueries(), 1);
    }

    table().setRasterizationEnabled (false);
    // The meaning is inverted: OpenGL has a switch that discards primitives before rasterization,
    // so turning rasterization off turns that switch on.
    EXPECT_TRUE (gl().IsEnabled (GL_RASTERIZER_DISCARD));
    table().resetCache();
    EXPECT_FALSE (table().isRasterizationEnabled());
}

TEST_F (GLFunctionTableTest, RenderStateSettersWriteThroughAndResetForgetsEverything)
{
    // The state values differ from OpenGL's initial ones, for example an alignment of 1 where the
    // default is 4. A getter that answers with a default instead of the written value is caught.
    table().setViewport ({ 1, 2, 30, 40 });
    table().setScissorBox ({ 3, 4, 5, 6 });
    table().setBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    table().setBlendEquation (GL_MAX);
    table().setBlendColor ({ 0.5f, 0.5f, 0.5f, 0.5f });
    table().setClearColor ({ 0.25f, 0.5f, 0.75f, 1.0f });
    table().setColorMask (true, false, true, false);
    table().setDepthFunc (GL_LEQUAL);
    table().setDepthMask (false);
    table().setCullFace (GL_FRONT);
    table().setFrontFace (GL_CW);
    table().setPointSize (3.0f);
    table().setHint (GL_LINE_SMOOTH_HINT, GL_NICEST);
    table().setPixelStore (false, GLFunctionTable::alignment, 1);
    table().setPrimitiveRestartIndex (0xFFFFFFFFu);
    table().bindDrawFramebuffer (0, "main");

    struct Expected
    {
        GLRectangle viewport, scissor;
        std::array<GLint, 4> factors;
        std::array<GLint, 2> equations;
        GLColor blendColor, clearColor;
        std::array<bool, 4> colorMask;
        GLint depthFunc;
        bool depthMask;
        GLint cullFace, frontFace;
        GLfloat pointSize;
        GLint lineHint, unpackAlignment;
        GLuint restartIndex;
    };
    // Used three times with two sets of values: after the writes, after the raw changes, where the
    // old values must still be given, and after the reset, where the new ones must appear.
    const auto check = [this] (const Expected& e)
    {
        EXPECT_EQ (table().getViewport(), e.viewport);
        EXPECT_EQ (table().getScissorBox(), e.scissor);
        EXPECT_EQ (table().getBlendFactors(), e.factors);
        EXPECT_EQ (table().getBlendEquations(), e.equations);
        EXPECT_EQ (table().getBlendColor(), e.blendColor);
        EXPECT_EQ (table().getClearColor(), e.clearColor);
        EXPECT_EQ (table().getColorMask(), e.colorMask);
        EXPECT_EQ (table().getDepthFunc(), e.depthFunc);
        EXPECT_EQ (table().getDepthMask(), e.depthMask);
        EXPECT_EQ (table().getCullFaceMode(), e.cullFace);
        EXPECT_EQ (table().getFrontFace(), e.frontFace);
        EXPECT_EQ (table().getPointSize(), e.pointSize);
        EXPECT_EQ (table().getHint (GL_LINE_SMOOTH_HINT), e.lineHint);
        EXPECT_EQ (table().getPixelStore (false, GLFunctionTable::alignment), e.unpackAlignment);
        EXPECT_EQ (table().getPrimitiveRestartIndex(), e.restartIndex);
    };

    // The blend function was set with one pair, yet four factors come back: source and destination
    // for colour, then the same for alpha. The single blend equation likewise fills both of its
    // places.
    const Expected written { { 1, 2, 30, 40 }, { 3, 4, 5, 6 },
                             { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA },
                             { GL_MAX, GL_MAX }, { 0.5f, 0.5f, 0.5f, 0.5f }, { 0.25f, 0.5f, 0.75f, 1.0f },
                             { true, false, true, false }, GL_LEQUAL, false, GL_FRONT, GL_CW, 3.0f, GL_NICEST, 1,
                             0xFFFFFFFFu };
    {
        test::ScopedGLQueryCounter counter (table());
        check (written);
        EXPECT_EQ (counter.getQueries(), 0);
    }

    // Changed behind the table's back: the cache keeps answering what was written until a reset.
    gl().Viewport (0, 0, 7, 8);
    gl().Scissor (0, 0, 9, 10);
    // Colour and alpha now get different factors and equations. After the reset, a getter that
    // mixes up the four factors or reads one equation twice would fail.
    gl().BlendFuncSeparate (GL_ONE, GL_ZERO, GL_ZERO, GL_ONE);
    gl().BlendEquationSeparate (GL_FUNC_ADD, GL_MIN);
    gl().BlendColor (1, 0, 0, 1);
    gl().ClearColor (0, 0, 0, 0);
    gl().ColorMask (GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
    gl().DepthFunc (GL_GREATER);
    gl().DepthMask (GL_TRUE);
    gl().CullFace (GL_BACK);
    gl().FrontFace (GL_CCW);
    gl().PointSize (2.0f);
    gl().Hint (GL_LINE_SMOOTH_HINT, GL_FASTEST);
    gl().PixelStorei (GL_UNPACK_ALIGNMENT, 2);
    gl().PrimitiveRestartIndex (7);
    check (written);

    table().resetCache();
    // The values of the raw calls above, in the order of the struct's fields. Each of them now has
    // to be read back from OpenGL.
    check ({ { 0, 0, 7, 8 }, { 0, 0, 9, 10 }, { GL_ONE, GL_ZERO, GL_ZERO, GL_ONE }, { GL_FUNC_ADD, GL_MIN },
             { 1, 0, 0, 1 }, { 0, 0, 0, 0 }, { false, true, false, true }, GL_GREATER, true, GL_BACK, GL_CCW,
             2.0f, GL_FASTEST, 2, 7 });
    EXPECT_EQ (table().getDrawFramebufferLabel(), "main");      // the label survives a reset
}

TEST_F (GLFunctionTableTest, DeletedFramebuffersLeaveNoBindingBehind)
{
    GLuint framebuffers[2] = {};
    gl().GenFramebuffers (2, framebuffers);
    // Two different frame buffers are bound, one for drawing and one for reading, so that deleting
    // the first shows whether the other binding is left alone.
    table().bindDrawFramebuffer (framebuffers[0], "first");
    table().bindReadFramebuffer (framebuffers[1]);

    // Deletes the first name only. OpenGL itself returns a deleted frame buffer's binding to 0,
    // and the table has to follow at once, dropping the label as well.
    table().deleteFramebuffers (1, framebuffers);
    EXPECT_EQ (table().getBoundDrawFramebuffer(), 0u);
    EXPECT_EQ (table().getDrawFramebufferLabel(), "");
    EXPECT_EQ (table().getBoundReadFramebuffer(), framebuffers[1]);
    // Up to here the answers could have come from memory. After the reset they come from OpenGL,
    // which shows that the table had it right.
    table().resetCache();
    EXPECT_EQ (table().getBoundDrawFramebuffer(), 0u);
    EXPECT_EQ (table().getBoundReadFramebuffer(), framebuffers[1]);
    table().deleteFramebuffers (1, framebuffers + 1);
    EXPECT_EQ (table().getBoundReadFramebuffer(), 0u);
}

TEST_F (GLFunctionTableTest, ErrorsAreReadUntilTheAskedCodeOrNone)
{
    gl().Enable (0x1234);                       // GL_INVALID_ENUM
    // The asked code is not pending, so the search reads errors until none is left and answers
    // false. The invalid-enum error is used up on the way, as the next line shows.
    EXPECT_FALSE (table().hasError (GL_OUT_OF_MEMORY));
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);  // read and dropped on the way

    gl().Enable (0x1234);
    EXPECT_TRUE (table().hasError (GL_INVALID_ENUM));
    gl().Enable (0x1234);
    // Returns true because there was an error to clear, and leaves none behind.
    EXPECT_TRUE (table().clearErrors());
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);

    GLuint renderbuffer = 0;
    gl().GenRenderbuffers (1, &renderbuffer);
    // Storage is allocated for whichever render buffer is bound, so the bind has to come before
    // the allocation.
    table().bindRenderbuffer (renderbuffer);
    gl().Enable (0x1234);                       // an older error does not fail the allocation
    EXPECT_TRUE (table().renderbufferStorage (GL_RENDERBUFFER, GL_RGBA8, 4, 4));
    gl().DeleteRenderbuffers (1, &renderbuffer);
}

TEST_F (GLFunctionTableTest, WithoutAWindowSystemTheSwapIntervalIsOneAndStaysSo)
{
    EXPECT_EQ (table().getWindowSystemExtensionsString(), "");
    // With no window system set, the interval is reported as 1. The attempt to change it to 0 is
    // refused with false and must not alter what is reported.
    EXPECT_EQ (table().getSwapInterval(), 1);
    EXPECT_FALSE (table().setSwapInterval (0));
    EXPECT_EQ (table().getSwapInterval(), 1);
    EXPECT_FALSE (table().isWindowSystemExtensionSupported ("GLX_EXT_swap_control"));
    EXPECT_FALSE (table().setRenderGpuMask (1));
    EXPECT_FALSE (table().setUploadGpuMask (1));
    EXPECT_FALSE (GLFunctionTable::renderGpuMaskEntryPointFound());
    EXPECT_FALSE (table().isSupported (GLFunctionTable::renderGpuMaskNV));
}

TEST_F (GLFunctionTableTest, TheVirtualServersGlxAnswersItsExtensionsButNoSwapControl)
{
    auto* display = test::openGlxTestDisplay();
    ASSERT_NE (display, nullptr) << "the graphics tests need an X server (DISPLAY)";

    {
        // The block ends the life of the window system before the display is closed. Two owners
        // have to let go for that: the table, which is given null at the end of the block, and
        // this local pointer, which goes out of scope there.
        auto windowSystem = std::make_shared<GlxWindowSystem> (display, test::getGlxTestDisplayScreen (display), 0);
        const auto extensions = windowSystem->getExtensionsString();
        table().setWindowSystem (windowSystem);

        EXPECT_EQ (table().getWindowSystemExtensionsString(), extensions);
        EXPECT_TRUE (table().isWindowSystemExtensionSupported ("GLX_ARB_create_context")) << extensions;
        EXPECT_FALSE (table().isWindowSystemExtensionSupported ("GLX_EXT_swap_control")) << extensions;
        // A mere beginning of the announced name "GLX_ARB_create_context", so a plain text search
        // in the extension string would wrongly find it.
        EXPECT_FALSE (table().isWindowSystemExtensionSupported ("GLX_ARB_create"));    // whole names only
        EXPECT_EQ (table().getSwapInterval(), 1);
        // A window system is present, but it lacks the swap control extension. The request for 2
        // is refused and the interval stays 1, as it does with no window system at all.
        EXPECT_FALSE (table().setSwapInterval (2));
        EXPECT_EQ (table().getSwapInterval(), 1);

        // The reset must not lose the window system itself: the same extension string has to be
        // available again afterwards.
        table().resetCache();
        EXPECT_EQ (table().getWindowSystemExtensionsString(), extensions);
        table().setWindowSystem (nullptr);
    }
    test::closeGlxTestDisplay (display);
}

} // namespace
} // namespace graphics
