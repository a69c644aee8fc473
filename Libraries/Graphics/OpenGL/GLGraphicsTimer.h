#pragma once

#include "Graphics/Context/GraphicsTimer.h"

#include <glad/gl.h>
#include <juce_core/juce_core.h>

namespace graphics
{

class GLFunctionTable;

//==============================================================================
/**
    A GPU timer over two OpenGL time-stamp queries (begin and end), made on construction and deleted
    on destruction through the table of the native context it was created on; that context must be
    current whenever the timer is used or deleted.

    The elapsed time is the larger of the GPU's (the difference of the two time stamps) and the CPU's
    (the high-resolution millisecond counter between start and stop): a GPU that had nothing to do
    still reports at least the time the commands took to give. The GPU results are read once per
    measure, at the first getElapsedMilliseconds after a stop.
*/
class GLGraphicsTimer : public GraphicsTimer
{
public:
    /** Makes the two queries on the table's context (current on the calling thread). The table must
        outlive the timer. */
    explicit GLGraphicsTimer (GLFunctionTable& table);
    /** Deletes the queries; the timer's context must be current. */
    ~GLGraphicsTimer() override;

    bool isRunning() override                       { return running; }
    /** Forgets the previous result, notes the CPU time and records a time stamp into the begin query. */
    void start() override;
    /** Notes the CPU time and records a time stamp into the end query. */
    void stop() override;
    /** Whether the end query's result is available; false before the first stop. */
    bool isResultAvailable() override;
    /** At the first call after a stop, reads both time stamps (waiting for them); always answers the
        larger of the GPU and the CPU durations in milliseconds. While running and before the first
        stop, the GPU is not asked and the answer is 0. */
    double getElapsedMilliseconds() override;

private:
    GLFunctionTable& table;
    GLuint beginQuery = 0, endQuery = 0;
    bool running = false;
    double startTime = 0.0, endTime = 0.0;
    double gpuDuration = 0.0;
    bool resultRead = false;
    // A query that never received a time stamp has no result to read: reading it would be an OpenGL
    // error, or a wait for nothing.
    bool stoppedOnce = false;

    JUCE_DECLARE_NON_COPYABLE (GLGraphicsTimer)
};

} // namespace graphics
