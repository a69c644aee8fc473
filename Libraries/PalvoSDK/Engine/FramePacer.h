#pragma once

namespace palvo
{

//==============================================================================
/**
    Keeps a frame loop from running faster than its frame rate where nothing else paces it: a swap
    that does not wait for a blank (EGL, a virtual X server without swap control) or an off-screen
    context. After each frame it tells when the next one may start: one frame duration after the
    moment the previous one could, so that the loop keeps the rate on average whatever a wait
    oversleeps. A frame that ends later than that makes the next one due at once and the count start
    again from there: frames never come in a burst to catch up.
    Times are milliseconds of one steady clock. Used by one thread.
*/
class FramePacer
{
public:
    /** After a frame that ended at nowMs: the time from which the next frame may start. The first
        frame after construction, reset() or an unpaced frame counts from nowMs. A duration that is
        not a positive finite number paces nothing: the next frame is due at nowMs. */
    double scheduleNextFrame (double nowMs, double frameDurationMs) noexcept;

    /** Forgets the frames so far. */
    void reset() noexcept                       { scheduled = false; }

private:
    double nextFrameMs = 0.0;
    bool scheduled = false;
};

} // namespace palvo
