#pragma once

namespace graphics
{

//==============================================================================
/**
    Measures how long a piece of rendering takes: start before it, stop after it, then read the
    elapsed time once the result is available. The graphics context hands timers out on its rendering
    thread (GraphicsContext::createTimer); a timer is used on that thread, with its context current,
    and deleted there by its owner.
*/
class GraphicsTimer
{
public:
    virtual ~GraphicsTimer() = default;

    /** True between start and stop. */
    virtual bool isRunning() = 0;
    /** Notes the start of the measure (forgetting the result of the previous one). */
    virtual void start() = 0;
    /** Notes the end of the measure. */
    virtual void stop() = 0;
    /** True when the elapsed time can be read without waiting for the GPU. */
    virtual bool isResultAvailable() = 0;
    /** The time from start to stop in milliseconds; waits for the GPU when the result is not yet
        available (check isResultAvailable first). */
    virtual double getElapsedMilliseconds() = 0;
};

} // namespace graphics
