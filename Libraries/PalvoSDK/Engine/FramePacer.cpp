/*
 * Spaces frame starts by a due time carried over between calls.
 */
#include "PalvoSDK/Engine/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace palvo
{

double FramePacer::scheduleNextFrame (double nowMs, double frameDurationMs) noexcept
{
    if (! (frameDurationMs > 0.0) || ! std::isfinite (frameDurationMs))
    {
        scheduled = false;
        return nowMs;
    }

    // With 10 ms frames and 100 due, now 104 gives 110, now 115 gives 115.
    nextFrameMs = scheduled ? std::max (nextFrameMs + frameDurationMs, nowMs)
                            : nowMs + frameDurationMs;
    scheduled = true;
    return nextFrameMs;
}

} // namespace palvo
