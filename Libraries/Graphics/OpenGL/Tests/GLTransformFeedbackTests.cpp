// Transform feedback through the context: refused primitive kinds, captures in segments summed in
// vertices, results refused while capturing, targets that cannot be bound kept by nobody, and the
// draw of what was captured.

#include "Graphics/OpenGL/GLBuffer.h"
#include "Graphics/OpenGL/GLTransformFeedback.h"
#include "Graphics/OpenGL/PerContextObjectManagers.h"
#include "Graphics/OpenGL/Tests/GLBufferLayerTestSupport.h"
#include "Graphics/Type/BufferType.h"
#include "Graphics/Type/BufferUsage.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/BufferArray.h"

#include <gtest/gtest.h>

namespace graphics
{
namespace
{

//==============================================================================
/** A transform-feedback target as renderers have them: a weak pointer to the receiving array first. */
class CaptureTarget : public zek::Object
{
public:
    CaptureTarget()     { array.setParent (this); }
    zek::WeakPointer<zek::BufferArray> array;
};

// CaptureTarget sits in an unnamed namespace, so library code can't name the type. This
// description is what exposes its array by name and type to code that sees only a zek::Object.
class CaptureTargetClass : public zek::CppClassOf<CaptureTarget, CaptureTargetClass>
{
public:
    CaptureTargetClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (CaptureTarget, array, "WeakPointer(BufferArray)", false) } }) {}
};

class CaptureTestLibrary : public zek::Library
{
public:
    CaptureTestLibrary()                            { addClass<CaptureTargetClass> ("CaptureTarget"); }
    // TearDown removes the library by this same string, so the two must stay equal.
    juce::String getLibraryName() const override    { return "TransformFeedbackTests"; }
};

//==============================================================================
class GLTransformFeedbackTest : public test::GLBufferLayerTest
{
protected:
    // The class library is registered and the shader interface filled in before the base fixture
    // sets up. What follows needs the live context that the base makes: the program, then the
    // frame buffer.
    void SetUp() override
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<CaptureTestLibrary>());
        // Location 0 matches the one makeCaptureProgram binds for "position", so array attributes
        // and shader input meet.
        shaderInterface.vertexAttributes = { { "position", 0 } };
        GLBufferLayerTest::SetUp();
        // Transform feedback objects, pausing and resuming all come from this extension, so
        // without it no test here can run.
        ASSERT_TRUE (table().isSupported (GLFunctionTable::arbTransformFeedback2));
        program = makeCaptureProgram();
        ASSERT_NE (program, 0u);
        // Draws use whichever program is current. A test that switches programs has to put this
        // one back before it calls drawVertices again.
        table().useProgram (program);

        // A surfaceless context has no default frame buffer, and draws need a complete one.
        gl().GenRenderbuffers (1, &colour);
        table().bindRenderbuffer (colour);
        // The size hardly matters, as no test reads pixels; the attachment only makes the frame
        // buffer complete.
        gl().RenderbufferStorage (GL_RENDERBUFFER, GL_RGBA8, 4, 4);
        gl().GenFramebuffers (1, &frameBuffer);
        table().bindDrawFramebuffer (frameBuffer, "Capture test");
        gl().FramebufferRenderbuffer (GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    }

    // Runs in the reverse order of SetUp: the captured array and the GL objects go while the
    // context still exists, and the library goes last.
    void TearDown() override
    {
        captured.reset();
        // GL only marks a current program for deletion, so it is unbound first.
        table().useProgram (0);
        gl().DeleteProgram (program);
        table().deleteFramebuffers (1, &frameBuffer);
        gl().DeleteRenderbuffers (1, &colour);
        GLBufferLayerTest::TearDown();
        zek::TopLevelLibrary::getInstance()->removeLibrary ("TransformFeedbackTests");
    }

    /** A vertex stage whose body sets "captured" (one float per vertex), the attribute "position"
        at location 0. */
    GLuint makeCaptureProgram (const char* body = "captured = float (gl_VertexID);")
    {
        const auto source = juce::String ("#version 330 core\n"
                                          "in float position;\n"
                                          "out float captured;\n"
                                          "void main() { ") + body + " gl_Position = vec4 (0.0); }\n";
        // The std::string has to outlive the ShaderSource call, since sources holds only a pointer
        // into it.
        const auto text = source.toStdString();
        const char* sources[] = { text.c_str() };
        auto& api = gl();
        const auto shader = api.CreateShader (GL_VERTEX_SHADER);
        api.ShaderSource (shader, 1, sources, nullptr);
        api.CompileShader (shader);
        const auto made = api.CreateProgram();
        api.AttachShader (made, shader);
        // Attribute locations and the captured varyings take effect at the next link, so both
        // calls must come before LinkProgram.
        api.BindAttribLocation (made, 0, "position");
        const char* varyings[] = { "captured" };
        // One interleaved float means 4 bytes a vertex, so a 1024-byte buffer has room for 256
        // captured vertices.
        api.TransformFeedbackVaryings (made, 1, varyings, GL_INTERLEAVED_ATTRIBS);
        api.LinkProgram (made);
        // The program keeps the attached shader alive, so only this function's hold on it ends
        // here.
        api.DeleteShader (shader);
        GLint linked = 0;
        api.GetProgramiv (made, GL_LINK_STATUS, &linked);
        // A failed link returns 0, which callers check with ASSERT_NE.
        return linked != 0 ? made : 0;
    }

    /** An array of one attribute in a new GL buffer of size bytes. */
    std::unique_ptr<zek::BufferArray> makeArray (juce::uint64 size)
    {
        auto* buffer = context->createBuffer ("Captured", size, nullptr, BufferType::transformFeedback, BufferUsage::dynamicCopy);
        EXPECT_NE (buffer, nullptr);
        auto array = std::make_unique<zek::BufferArray>();
        zek::BufferLayout layout (1);
        layout.name.setValue (juce::String ("position"));
        array->addBufferLayout (layout, false);
        array->setBuffer (buffer);
        return array;
    }

    /** The target's array becomes a new one of size bytes. */
    void giveArray (juce::uint64 size)
    {
        // This assignment destroys the previous array before the target points to the new one. A
        // test that needs the old array alive must move it out of captured first.
        captured = makeArray (size);
        target.array.set (captured.get(), true);
    }

    // Reads the first count floats of the array's first buffer; count must not exceed what the
    // buffer holds. The values are copied out because the mapped pointer is invalid after unmap.
    std::vector<float> capturedValues (size_t count)
    {
        auto* adapter = GLBufferAdapter::asGLBufferAdapter (captured->getTypedElement (0)->buffer.get());
        const auto* values = static_cast<const float*> (adapter->getGLBuffer()->map (GL_READ_ONLY));
        std::vector<float> result (values, values + count);
        adapter->getGLBuffer()->unmap();
        return result;
    }

    /** Draws count vertices of an empty geometry (the capture program needs no attribute), as
        points unless asked for triangles (a capture takes only draws of its own kind). */
    void drawVertices (int count, juce::int64 primitiveType = PrimitiveType::points)
    {
        // An ASSERT inside a helper leaves only the helper. A refused draw fails the test, but the
        // test body carries on after the call.
        ASSERT_TRUE (context->drawArrays (noAttributes, primitiveType, 0, count));
    }

    GLuint program = 0, colour = 0, frameBuffer = 0;
    CaptureTarget target;
    std::unique_ptr<zek::BufferArray> captured;
    // An array without attributes serves the draws that need only gl_VertexID, and also stands in
    // for an object that isn't a capture target.
    zek::BufferArray noAttributes;
};

// First checks the table of kinds, then that a refused begin leaves no trace in the context.
TEST_F (GLTransformFeedbackTest, OnlyPointsLinesAndTrianglesAreCaptured)
{
    // verticesPerPrimitive is the factor that turns a count of primitives into vertices; a refused
    // kind must leave it at 0.
    struct Case { juce::int64 kind; bool captured; int verticesPerPrimitive; };
    const Case cases[] = {
        { GeometryType::points, true, 1 }, { GeometryType::lines, true, 2 }, { GeometryType::linesAdjacency, false, 0 },
        { GeometryType::triangles, true, 3 }, { GeometryType::trianglesAdjacency, false, 0 }, { GeometryType::volume, false, 0 },
        { 17, false, 0 },
    };

    for (const auto& c : cases)
    {
        GLenum mode = 0;
        int vertices = 0;
        EXPECT_EQ (GLTransformFeedback::getCaptureMode (c.kind, mode, vertices), c.captured) << c.kind;
        EXPECT_EQ (vertices, c.verticesPerPrimitive) << c.kind;
    }

    // The array is a usable one, so the refusal below can only come from the primitive kind.
    giveArray (1024);
    EXPECT_FALSE (context->beginTransformFeedback (target, GeometryType::linesAdjacency, false));
    EXPECT_EQ (context->getTransformFeedbackState (target), 0u);
    EXPECT_EQ (getInteger (GL_TRANSFORM_FEEDBACK_BINDING), 0) << "nothing bound";
    // The begin asked for no rasterisation, so this shows that the refusal came before that switch
    // was made.
    EXPECT_TRUE (table().isRasterizationEnabled());
}

// The states seen here are 0 for no capture, 1 for capturing and 2 for paused. Each pause or end
// closes a segment, and a query adds up the closed ones.
TEST_F (GLTransformFeedbackTest, PausedSegmentsAreSummedInVertices)
{
    giveArray (1024);
    ASSERT_TRUE (context->beginTransformFeedback (target, GeometryType::triangles, false));
    EXPECT_EQ (context->getTransformFeedbackState (target), 1u);
    EXPECT_FALSE (table().isRasterizationEnabled()) << "rasterisation is off during the capture";
    drawVertices (3, PrimitiveType::triangles);

    // Starts from 99, a value no capture here gives, so the counts checked later must have been
    // written by a query.
    juce::uint64 generated = 99, written = 99;
    EXPECT_FALSE (context->queryTransformFeedback (target, generated, written)) << "refused while capturing";

    ASSERT_TRUE (context->pauseTransformFeedback (target));
    EXPECT_EQ (context->getTransformFeedbackState (target), 2u);
    ASSERT_TRUE (context->queryTransformFeedback (target, generated, written));
    // The first segment is one triangle: 1 * 3 = 3 vertices.
    EXPECT_EQ (written, 3u) << "a paused capture reads its ended segments";

    ASSERT_TRUE (context->resumeTransformFeedback (target));
    drawVertices (6, PrimitiveType::triangles);
    ASSERT_TRUE (context->endTransformFeedback (target));
    EXPECT_EQ (context->getTransformFeedbackState (target), 0u);
    EXPECT_TRUE (table().isRasterizationEnabled()) << "the end puts rasterisation back";
    EXPECT_EQ (getInteger (GL_TRANSFORM_FEEDBACK_BINDING), 0);

    ASSERT_TRUE (context->queryTransformFeedback (target, generated, written));
    // The second segment adds two triangles, so (1 + 2) * 3 = 9.
    EXPECT_EQ (generated, 9u);
    EXPECT_EQ (written, 9u);
    // gl_VertexID starts again at 0 with each draw, so the values read 0 to 2 and then 0 to 5. Had
    // the resume started again at the front of the buffer, the first three values would be
    // overwritten.
    EXPECT_EQ (capturedValues (9), (std::vector<float> { 0, 1, 2, 0, 1, 2, 3, 4, 5 })) << "the second segment follows the first";
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
}

TEST_F (GLTransformFeedbackTest, ACaptureEndedWhilePausedCountsItsEndedSegmentsOnly)
{
    giveArray (1024);
    // The last argument keeps rasterisation on during the capture, unlike the false in the test
    // above.
    ASSERT_TRUE (context->beginTransformFeedback (target, GeometryType::points, true));
    EXPECT_TRUE (table().isRasterizationEnabled());
    drawVertices (4);
    ASSERT_TRUE (context->pauseTransformFeedback (target));
    // A paused capture still counts as running. The refused begin must not disturb it, as the end
    // on the next line still succeeds.
    EXPECT_FALSE (context->beginTransformFeedback (target, GeometryType::points, true)) << "a capture is running";
    ASSERT_TRUE (context->endTransformFeedback (target));
    EXPECT_FALSE (context->endTransformFeedback (target)) << "nothing left to end";

    juce::uint64 generated = 0, written = 0;
    ASSERT_TRUE (context->queryTransformFeedback (target, generated, written));
    // Only the segment before the pause counts: 4 points of one vertex each.
    EXPECT_EQ (written, 4u);
    EXPECT_EQ (gl().GetError(), (GLenum) GL_NO_ERROR);
}

TEST_F (GLTransformFeedbackTest, AnOddBufferFailsTheBeginAndNothingIsKept)
{
    auto& manager = context->getTransformFeedbackManager();
    // 1023 bytes is not a multiple of 4, which GL demands of a transform feedback range.
    giveArray (1022 + 1);
    EXPECT_FALSE (context->beginTransformFeedback (target, GeometryType::points, false));
    // No entry may remain after the failed begin, so that the next one starts afresh with the new
    // buffer.
    EXPECT_EQ (manager.getNumEntries(), 0);
    EXPECT_TRUE (table().isRasterizationEnabled());

    giveArray (1024);
    EXPECT_TRUE (context->beginTransformFeedback (target, GeometryType::points, false)) << "the next begin tries again";
    EXPECT_EQ (manager.getNumEntries(), 1);
    EXPECT_TRUE (context->endTransformFeedback (target));

    juce::uint64 generated = 0, written = 0;
    // A bare object has no array and was never begun, so the query and the pause are refused and
    // its state reads 0.
    zek::Object unknown;
    EXPECT_FALSE (context->queryTransformFeedback (unknown, generated, written));
    EXPECT_EQ (context->getTransformFeedbackState (unknown), 0u);
    EXPECT_FALSE (context->pauseTransformFeedback (unknown));
}

// First replays a capture into a second target, then moves the first target to another array and
// captures again.
TEST_F (GLTransformFeedbackTest, ACaptureIsDrawnAgainAndItsTargetCanMove)
{
    giveArray (1024);
    ASSERT_TRUE (context->beginTransformFeedback (target, GeometryType::points, false));
    drawVertices (5);
    ASSERT_TRUE (context->endTransformFeedback (target));

    // The draws of the capture read its vertices as positions, and what they make is captured in
    // turn: the five values, then twice the five.
    const auto replay = makeCaptureProgram ("captured = position + 10.0;");
    ASSERT_NE (replay, 0u);
    table().useProgram (replay);
    CaptureTarget copy;
    // The replay needs a buffer of its own, since GL doesn't define the result of reading vertices
    // from the buffer being captured into.
    auto copied = makeArray (1024);
    copy.array.set (copied.get(), false);
    ASSERT_TRUE (context->beginTransformFeedback (copy, GeometryType::points, false));
    EXPECT_TRUE (context->drawTransformFeedback (target, PrimitiveType::points));
    EXPECT_TRUE (context->drawTransformFeedbackInstanced (target, PrimitiveType::points, 2));
    ASSERT_TRUE (context->endTransformFeedback (copy));
    // The last capture in this test expects plain vertex numbers, so the fixture's program comes
    // back before the replay program is deleted.
    table().useProgram (program);
    gl().DeleteProgram (replay);

    juce::uint64 generated = 0, written = 0;
    ASSERT_TRUE (context->queryTransformFeedback (copy, generated, written));
    // The plain draw gives 5 vertices and the two instances 2 * 5, so 15. No vertex count is
    // passed, as it comes from the capture itself.
    EXPECT_EQ (written, 15u);
    auto copiedBuffer = GLBufferAdapter::asGLBufferAdapter (copied->getTypedElement (0)->buffer.get())->getGLBuffer();
    const auto* values = static_cast<const float*> (copiedBuffer->map (GL_READ_ONLY));
    EXPECT_EQ (std::vector<float> (values, values + 15),
               (std::vector<float> { 10, 11, 12, 13, 14, 10, 11, 12, 13, 14, 10, 11, 12, 13, 14 }));
    copiedBuffer->unmap();

    // The pointer moves to another array: the next begin binds it.
    auto* feedback = context->getTransformFeedbackManager().find (target);
    ASSERT_NE (feedback, nullptr);
    // Keeps the old array alive while giveArray makes the new one, so the target moves between two
    // living arrays and the old one's destruction plays no part.
    auto first = std::move (captured);
    giveArray (512);
    ASSERT_TRUE (context->beginTransformFeedback (target, GeometryType::points, false));
    // The same feedback object is used again and only its array changes, so moving a target adds
    // no second entry.
    EXPECT_EQ (context->getTransformFeedbackManager().find (target), feedback);
    EXPECT_EQ (feedback->getTarget(), captured.get());
    drawVertices (2);
    ASSERT_TRUE (context->endTransformFeedback (target));
    EXPECT_EQ (capturedValues (2), (std::vector<float> { 0, 1 }));
    EXPECT_FALSE (context->drawTransformFeedback (noAttributes, PrimitiveType::points)) << "not a target";
}

TEST_F (GLTransformFeedbackTest, OneSharedBufferTakesBindingZeroAndAnOffsetPastTheEndTheWholeBuffer)
{
    // Reads one indexed binding point. Starts and sizes are 64-bit values in GL, hence the GLint64
    // query.
    auto binding = [this] (GLenum query, GLuint index)
    {
        GLint64 value = 0;
        gl().GetInteger64i_v (query, index, &value);
        return value;
    };

    // Two attributes in one buffer: binding point 0 alone, for the whole buffer.
    giveArray (64);
    zek::BufferLayout second (1);
    captured->addBufferLayout (second, false);
    // Sets the buffer again after the second attribute is added, so that both attributes share it.
    captured->setBuffer (captured->getTypedElement (0)->buffer.get());
    ASSERT_TRUE (context->beginTransformFeedback (target, GeometryType::points, false));
    const auto shared = GLBufferAdapter::asGLBufferAdapter (captured->getTypedElement (0)->buffer.get())->getGLBuffer()->getGLName();
    EXPECT_EQ (binding (GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, 0), (GLint64) shared);
    // GL reports size 0 for a buffer bound without a range.
    EXPECT_EQ (binding (GL_TRANSFORM_FEEDBACK_BUFFER_SIZE, 0), 0) << "the whole buffer";
    // The second attribute adds no binding of its own, as its buffer is already at point 0.
    EXPECT_EQ (binding (GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, 1), 0);
    ASSERT_TRUE (context->endTransformFeedback (target));

    // Two buffers, the second read from offset 16 of 16 bytes: a range for the first, the whole second.
    CaptureTarget separate;
    auto array = makeArray (64);
    auto other = makeArray (16);
    array->addBufferLayout (zek::BufferLayout (1), false);
    array->getTypedElement (1)->buffer.set (other->getTypedElement (0)->buffer.get(), false);
    // Offset 16 in a 16-byte buffer leaves 16 - 16 = 0 bytes, and GL refuses an empty range, so
    // the whole buffer is bound instead.
    array->getTypedElement (1)->layout.offset.setValue (16);
    array->getTypedElement (0)->layout.offset.setValue (8);
    separate.array.set (array.get(), false);
    ASSERT_TRUE (context->beginTransformFeedback (separate, GeometryType::points, false));
    EXPECT_EQ (binding (GL_TRANSFORM_FEEDBACK_BUFFER_START, 0), 8);
    // The range runs from the offset to the end of the buffer: 64 - 8 = 56.
    EXPECT_EQ (binding (GL_TRANSFORM_FEEDBACK_BUFFER_SIZE, 0), 56);
    // An empty binding point would also report start 0 and size 0, so this check shows that a
    // buffer is really bound there.
    EXPECT_NE (binding (GL_TRANSFORM_FEEDBACK_BUFFER_BINDING, 1), 0);
    EXPECT_EQ (binding (GL_TRANSFORM_FEEDBACK_BUFFER_START, 1), 0);
    EXPECT_EQ (binding (GL_TRANSFORM_FEEDBACK_BUFFER_SIZE, 1), 0);
    ASSERT_TRUE (context->endTransformFeedback (separate));
}

TEST_F (GLTransformFeedbackTest, ADeletedTargetTakesItsTransformFeedbackObject)
{
    auto& manager = context->getTransformFeedbackManager();
    // Held by a pointer so that the target can be destroyed in the middle of the test while the
    // context and the captured array live on.
    auto dying = std::make_unique<CaptureTarget>();
    giveArray (64);
    dying->array.set (captured.get(), false);
    ASSERT_TRUE (context->beginTransformFeedback (*dying, GeometryType::points, false));
    ASSERT_TRUE (context->endTransformFeedback (*dying));
    // The name is read now because the manager's entry is gone once the target dies.
    const auto name = manager.find (*dying)->getGLName();
    // GL recognises the name only after its first bind, which the begin has made.
    EXPECT_TRUE (gl().IsTransformFeedback (name));

    dying.reset();
    // Nothing is called between the deletion and this check, so the target's death alone must
    // remove the entry and delete the GL object.
    EXPECT_EQ (manager.getNumEntries(), 0);
    EXPECT_FALSE (gl().IsTransformFeedback (name));
}

} // namespace
} // namespace graphics
