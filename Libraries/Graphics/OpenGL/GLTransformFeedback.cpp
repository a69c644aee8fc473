/*
 * Captures the vertices of drawn primitives into the buffers of a buffer array and counts them
 * with queries. After initialise, a capture runs from begin to end with optional pause and resume
 * pairs between, and state guards that order. Where the context supports it, a transform feedback
 * object remembers the buffer bindings; otherwise glTransformFeedback stays 0, begin binds the
 * buffers itself, and pausing and drawing from the capture are refused. Every stretch between
 * pauses is a segment with its own pair of queries, which getResult adds up.
 */
#include "Graphics/OpenGL/GLTransformFeedback.h"

#include "Graphics/OpenGL/GLBuffer.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/Type/GeometryType.h"
#include "Graphics/Type/PrimitiveType.h"
#include "Zek/Standard/BufferArray.h"

namespace graphics
{

GLTransformFeedback::GLTransformFeedback (GLGraphicsContext& contextToUse) : context (contextToUse) {}

GLTransformFeedback::~GLTransformFeedback()
{
    if (holdsObjects)
        if (auto* gl = currentFunctionTable (context))
            release (*gl);
}

// GL captures strips and fans as separate primitives, so these three modes suffice and the vertex
// count is a plain product: 10 triangles are 30 vertices. For another kind both outputs stay
// untouched.
bool GLTransformFeedback::getCaptureMode (juce::int64 kind, GLenum& mode, int& verticesPerPrimitive) noexcept
{
    switch (kind)
    {
        case GeometryType::points:      mode = GL_POINTS;       verticesPerPrimitive = 1; return true;
        case GeometryType::lines:       mode = GL_LINES;        verticesPerPrimitive = 2; return true;
        case GeometryType::triangles:   mode = GL_TRIANGLES;    verticesPerPrimitive = 3; return true;
        default:                        return false;
    }
}

bool GLTransformFeedback::hasObjects (GLFunctionTable& gl)
{
    return gl.isSupported (GLFunctionTable::arbTransformFeedback2);
}

// Null both when no target is set and when the object held is not a buffer array.
zek::BufferArray* GLTransformFeedback::getTarget()
{
    return dynamic_cast<zek::BufferArray*> (target.get());
}

juce::int64 GLTransformFeedback::getTargetVersion()
{
    return getTarget() != nullptr ? targetVersion : -1;
}

// The array's change count is stored as it is now, so a later difference from the array's own
// count shows that it has changed since.
void GLTransformFeedback::setTarget (zek::BufferArray* bufferArray)
{
    target.set (bufferArray, true);
    targetVersion = bufferArray != nullptr ? bufferArray->getNumChanges() : -1;
    singleBuffer = bufferArray != nullptr && bufferArray->sharesOneBuffer();
}

bool GLTransformFeedback::bindTargetBuffers (GLFunctionTable& gl)
{
    auto* array = getTarget();

    if (array == nullptr)
        return false;

    for (int i = 0; i < array->getNumElements(); ++i)
    {
        // A gap anywhere in the chain from element to adapter to GL buffer ends as a null buffer,
        // so the one test below covers them all.
        auto* element = array->getTypedElement (i);
        auto* adapter = element != nullptr ? GLBufferAdapter::asGLBufferAdapter (element->buffer.get()) : nullptr;
        auto* buffer = adapter != nullptr ? adapter->getGLBuffer().get() : nullptr;

        if (buffer == nullptr || buffer->getGLName() == 0)
            return false;

        const auto size = buffer->getSize();
        // For separate buffers the range runs from the offset to the end: a size of 1000 and an
        // offset of 200 bind 800 bytes.
        const auto offset = element->layout.offset.getValue();

        if (size == 0 || (size % 2) != 0 || (offset % 2) != 0)
            return false;

        // When the elements share one buffer, the first of them stands for the rest: the whole
        // buffer goes to binding point 0 and the offset is not applied. Otherwise element i takes
        // binding point i.
        if (singleBuffer)
        {
            gl.gl().BindBufferBase (GL_TRANSFORM_FEEDBACK_BUFFER, 0, buffer->getGLName());
            return true;
        }

        // An offset at or past the end leaves nothing for a range: the whole buffer is bound.
        if (offset >= size)
            gl.gl().BindBufferBase (GL_TRANSFORM_FEEDBACK_BUFFER, (GLuint) i, buffer->getGLName());
        else
            gl.gl().BindBufferRange (GL_TRANSFORM_FEEDBACK_BUFFER, (GLuint) i, buffer->getGLName(), (GLintptr) offset,
                                     (GLsizeiptr) (size - offset));
    }

    return true;
}

// Only grows the two lists, since the names already there may hold results not yet read. With 2
// names present and a count of 3, one name is generated into slot 2 of each list.
void GLTransformFeedback::ensureQuerySegments (GLFunctionTable& gl, size_t count)
{
    for (auto* queries : { &generatedQueries, &writtenQueries })
    {
        const auto first = queries->size();

        if (first < count)
        {
            queries->resize (count, 0);
            gl.gl().GenQueries ((GLsizei) (count - first), queries->data() + first);
        }
    }
}

bool GLTransformFeedback::initialise (GLFunctionTable& gl, zek::BufferArray* bufferArray)
{
    if (bufferArray == nullptr || glTransformFeedback != 0)
        return false;

    setTarget (bufferArray);

    if (hasObjects (gl))
    {
        gl.gl().GenTransformFeedbacks (1, &glTransformFeedback);
        // Buffer bindings are recorded in whichever feedback object is bound, so it is bound
        // around the call and the default object put back after it, also on failure.
        gl.bindTransformFeedback (glTransformFeedback);
        const bool bound = bindTargetBuffers (gl);
        gl.bindTransformFeedback (0);

        if (! bound)
        {
            gl.gl().DeleteTransformFeedbacks (1, &glTransformFeedback);
            glTransformFeedback = 0;
            return false;
        }
    }

    // Two pairs let a capture be paused once without generating queries in the middle of it.
    ensureQuerySegments (gl, 2);
    // Set without a feedback object as well, because the query names alone already need release.
    holdsObjects = true;
    return true;
}

bool GLTransformFeedback::begin (GLFunctionTable& gl, juce::int64 kind, bool rasterize)
{
    GLenum mode = 0;
    int verticesPerPrimitive = 0;

    // A second begin during a capture would start queries that are already running.
    if (state != idle || getTarget() == nullptr || ! getCaptureMode (kind, mode, verticesPerPrimitive))
        return false;

    // Every capture starts again at the first pair, so the results of the one before are no longer
    // available.
    segment = 0;
    ensureQuerySegments (gl, 1);

    if (glTransformFeedback != 0)
        gl.bindTransformFeedback (glTransformFeedback);
    else if (! bindTargetBuffers (gl))
        return false;

    // Remembered so that end can restore it, whatever rasterize asks for.
    rasterizationWasOn = gl.isRasterizationEnabled();
    gl.gl().BeginQuery (GL_PRIMITIVES_GENERATED, generatedQueries[(size_t) segment]);
    gl.gl().BeginQuery (GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, writtenQueries[(size_t) segment]);
    gl.gl().BeginTransformFeedback (mode);

    if (rasterize != rasterizationWasOn)
        gl.setRasterizationEnabled (rasterize);

    state = active;
    // Stays set after end, so that getResult can tell a finished capture from none at all.
    hasResult = true;
    primitiveKind = kind;
    return true;
}

bool GLTransformFeedback::end (GLFunctionTable& gl)
{
    if (state == idle || getTarget() == nullptr)
        return false;

    // GL ends the capture of the bound object, and another one may have been bound during a pause.
    if (glTransformFeedback != 0 && gl.getBoundTransformFeedback() != glTransformFeedback)
        gl.bindTransformFeedback (glTransformFeedback);

    gl.gl().EndTransformFeedback();

    // A pause ended the queries already; the segment it opened saw no query and is not counted.
    if (state == paused)
    {
        // After begin, pause and end, segment goes 0, 1, 0, and getResult reads pair 0 alone.
        --segment;
    }
    else
    {
        gl.gl().EndQuery (GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
        gl.gl().EndQuery (GL_PRIMITIVES_GENERATED);
    }

    if (glTransformFeedback != 0)
    {
        gl.bindTransformFeedback (0);
    }
    else
    {
        // Without a feedback object the bindings belong to the context itself and would outlast
        // the capture, so each binding point is cleared, used or not.
        const auto bindingPoints = gl.getMaxTransformFeedbackSeparateAttribs();

        for (GLint index = 0; index < bindingPoints; ++index)
            gl.gl().BindBufferBase (GL_TRANSFORM_FEEDBACK_BUFFER, (GLuint) index, 0);
    }

    if (gl.isRasterizationEnabled() != rasterizationWasOn)
        gl.setRasterizationEnabled (rasterizationWasOn);

    state = idle;
    return true;
}

bool GLTransformFeedback::pause (GLFunctionTable& gl)
{
    if (glTransformFeedback == 0 || state != active)
        return false;

    gl.gl().PauseTransformFeedback();
    // The generated count goes on during a pause if its query is left running. A query cannot be
    // continued once ended, and beginning it again discards its count, hence the new segment.
    gl.gl().EndQuery (GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
    gl.gl().EndQuery (GL_PRIMITIVES_GENERATED);
    ++segment;
    // segment is an index, so one more pair than its value is needed: segment 2 takes 3 pairs.
    ensureQuerySegments (gl, (size_t) segment + 1);
    state = paused;
    return true;
}

bool GLTransformFeedback::resume (GLFunctionTable& gl)
{
    if (glTransformFeedback == 0 || state != paused)
        return false;

    // These pairs exist already, as pause made room for the segment it opened.
    gl.gl().BeginQuery (GL_PRIMITIVES_GENERATED, generatedQueries[(size_t) segment]);
    gl.gl().BeginQuery (GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, writtenQueries[(size_t) segment]);

    if (gl.getBoundTransformFeedback() != glTransformFeedback)
        gl.bindTransformFeedback (glTransformFeedback);

    gl.gl().ResumeTransformFeedback();
    state = active;
    return true;
}

// Refused during an active capture, whose last queries are still open. Before the first capture it
// succeeds with both counts at 0.
bool GLTransformFeedback::getResult (GLFunctionTable& gl, juce::uint64& generatedVertices, juce::uint64& writtenVertices)
{
    if (getTarget() == nullptr || state == active)
        return false;

    generatedVertices = 0;
    writtenVertices = 0;

    if (! hasResult)
        return true;

    GLenum mode = 0;
    int verticesPerPrimitive = 0;
    // The return value can be ignored, since begin stores only kinds that this lookup accepts.
    getCaptureMode (primitiveKind, mode, verticesPerPrimitive);

    // A paused capture has begun no query for its current segment yet: only the ended ones count.
    const auto lastSegment = state == paused ? segment - 1 : segment;

    for (int i = 0; i <= lastSegment; ++i)
    {
        GLuint64 generated = 0, written = 0;
        // Asking for GL_QUERY_RESULT waits until the GPU has finished the query, so a call right
        // after end can stall.
        gl.gl().GetQueryObjectui64v (generatedQueries[(size_t) i], GL_QUERY_RESULT, &generated);
        gl.gl().GetQueryObjectui64v (writtenQueries[(size_t) i], GL_QUERY_RESULT, &written);
        // Segments of 10 and 5 triangles add up to 45 vertices. A written count below the
        // generated one means that the buffers ran full.
        generatedVertices += generated * (juce::uint64) verticesPerPrimitive;
        writtenVertices += written * (juce::uint64) verticesPerPrimitive;
    }

    return true;
}

bool GLTransformFeedback::draw (GLFunctionTable& gl, juce::int64 mode)
{
    if (glTransformFeedback == 0)
        return false;

    // GL takes the vertex count from the feedback object, so no query result has to be read back
    // first.
    gl.gl().DrawTransformFeedback (PrimitiveType::toOpenGL (mode), glTransformFeedback);
    return true;
}

bool GLTransformFeedback::drawInstanced (GLFunctionTable& gl, juce::int64 mode, int instances)
{
    if (glTransformFeedback == 0 || ! gl.isSupported (GLFunctionTable::arbTransformFeedbackInstanced))
        return false;

    // A negative instance count is drawn as 0, because GL reports an error for negative ones.
    gl.gl().DrawTransformFeedbackInstanced (PrimitiveType::toOpenGL (mode), glTransformFeedback, (GLsizei) juce::jmax (0, instances));
    return true;
}

// The feedback object and the queries are kept; only the recorded buffer bindings change. That is
// possible only while idle, as GL does not allow them to change during a capture.
bool GLTransformFeedback::retarget (GLFunctionTable& gl, zek::BufferArray* bufferArray)
{
    if (state != idle || bufferArray == nullptr)
        return false;

    setTarget (bufferArray);

    if (glTransformFeedback == 0)
        return bindTargetBuffers (gl);

    gl.bindTransformFeedback (glTransformFeedback);
    const bool bound = bindTargetBuffers (gl);
    gl.bindTransformFeedback (0);
    return bound;
}

void GLTransformFeedback::release (GLFunctionTable& gl)
{
    if (! holdsObjects)
        return;

    for (auto* queries : { &generatedQueries, &writtenQueries })
    {
        for (auto name : *queries)
            gl.gl().DeleteQueries (1, &name);

        queries->clear();
    }

    segment = 0;

    if (glTransformFeedback != 0)
    {
        // Unbinding first keeps the table from going on reporting a deleted object as bound.
        if (gl.getBoundTransformFeedback() == glTransformFeedback)
            gl.bindTransformFeedback (0);

        gl.gl().DeleteTransformFeedbacks (1, &glTransformFeedback);
    }

    glTransformFeedback = 0;
    target.set (nullptr, false);
    targetVersion = -1;
    state = idle;
    hasResult = false;
    // With this cleared, a further release, the destructor's included, does nothing, and
    // initialise can be used again.
    holdsObjects = false;
}

} // namespace graphics
