#pragma once

#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glad/gl.h>

#include <vector>

namespace zek
{
class BufferArray;
}

namespace graphics
{

class GLFunctionTable;
class GLGraphicsContext;

//==============================================================================
/**
    The GL side of one transform-feedback target in one graphics context: the buffers of a buffer
    array bound to the transform-feedback binding points, a capture wrapped in begin, pause, resume
    and end, the primitives generated and written counted by GL queries (one pair per capture
    segment between pauses), and the draw of what was captured.

    With GL_ARB_transform_feedback2 the bindings live in a GL transform-feedback object, set once at
    initialisation and retargeting; without it they are bound at every begin, and pause, resume and
    draw give false.

    Rendering thread only, with a native context of the graphics context current (the table passed
    in is that context's). Every failure is a false result and leaves the state as it was.
*/
class GLTransformFeedback
{
public:
    enum State : juce::uint32 { idle = 0, active = 1, paused = 2 };

    explicit GLTransformFeedback (GLGraphicsContext& context);
    /** Releases on the calling thread's native context when GL objects are still held. */
    ~GLTransformFeedback();

    /** Targets bufferArray and, with transform-feedback objects, makes one holding its buffers.
        False for a null array, a second initialisation or buffers that cannot be bound. */
    bool initialise (GLFunctionTable& gl, zek::BufferArray* bufferArray);
    /** Starts a capture of points, lines or triangles (a GeometryType value; the others are refused),
        with rasterisation on or off until the end. */
    bool begin (GLFunctionTable& gl, juce::int64 primitiveKind, bool rasterize);
    /** Ends the capture and its queries, unbinds, puts rasterisation back. */
    bool end (GLFunctionTable& gl);
    bool pause (GLFunctionTable& gl);
    bool resume (GLFunctionTable& gl);
    State getState() const noexcept                         { return state; }
    /** The vertices generated and written by the last capture, summed over its segments (0 before
        any capture); waits for the queries. False while a capture is active. */
    bool getResult (GLFunctionTable& gl, juce::uint64& generatedVertices, juce::uint64& writtenVertices);
    /** The GL draw of what was captured (mode a PrimitiveType value); false without transform-feedback
        objects (instanced: without GL_ARB_transform_feedback_instanced too). */
    bool draw (GLFunctionTable& gl, juce::int64 mode);
    bool drawInstanced (GLFunctionTable& gl, juce::int64 mode, int instances);
    /** Points at another buffer array; refused while a capture is active or paused. False too when
        its buffers cannot be bound. */
    bool retarget (GLFunctionTable& gl, zek::BufferArray* bufferArray);
    /** Deletes the queries and the transform-feedback object and forgets the target. */
    void release (GLFunctionTable& gl);

    /** The target array when it still lives. */
    zek::BufferArray* getTarget();
    /** The numChanges of the target when its buffers were bound; -1 when it no longer resolves. */
    juce::int64 getTargetVersion();
    GLuint getGLName() const noexcept                       { return glTransformFeedback; }
    int getNumQuerySegments() const noexcept                { return (int) generatedQueries.size(); }

    /** GL's mode and vertices per primitive of a GeometryType value; false for a refused kind. */
    static bool getCaptureMode (juce::int64 primitiveKind, GLenum& mode, int& verticesPerPrimitive) noexcept;

private:
    GLGraphicsContext& context;
    zek::ObjectWeakPointer target;
    juce::int64 targetVersion = -1;
    GLuint glTransformFeedback = 0;
    std::vector<GLuint> generatedQueries, writtenQueries;
    int segment = 0;
    bool rasterizationWasOn = true;
    bool singleBuffer = false;
    State state = idle;
    bool hasResult = false;
    bool holdsObjects = false;
    juce::int64 primitiveKind = 0;

    bool bindTargetBuffers (GLFunctionTable& gl);
    void ensureQuerySegments (GLFunctionTable& gl, size_t count);
    void setTarget (zek::BufferArray* bufferArray);
    static bool hasObjects (GLFunctionTable& gl);

    JUCE_DECLARE_NON_COPYABLE (GLTransformFeedback)
};

} // namespace graphics
