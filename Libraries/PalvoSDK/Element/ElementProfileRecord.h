#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/Context/GraphicsTimer.h"

#include <memory>
#include <vector>

namespace graphics { class GraphicsContext; }

namespace palvo
{

//==============================================================================
/**
    The GPU and CPU time one element took in a frame. Two lists of GPU timers serve alternate
    frames. The frame changes when beginGpuTimer sees a graphics-context frame other than the one
    it recorded last: the timers the ending frame started, plus the CPU time added until then,
    become the measured total, the CPU time restarts at 0 and the new frame records into the other
    list, whose timers are reused. Used on the rendering thread, with the context current.
*/
class ElementProfileRecord
{
public:
    ElementProfileRecord();
    virtual ~ElementProfileRecord();

    /** Marks the record drawn this frame, changes frame when the context's current frame differs
        from the record's, and starts the current list's next timer, creating it on the context when
        the list has none left. A context that gives no timer leaves the GPU part unmeasured. */
    void beginGpuTimer (graphics::GraphicsContext& context);
    /** Stops the timer started last; nothing when none runs. */
    void endGpuTimer();
    /** Ends the current frame without a drawing, as a change of frame does: for a frame in which
        the element drew nothing. */
    void closeFrame()                                   { changeFrame (recordedFrame); }
    /** Adds CPU time in milliseconds to the current frame. */
    void addCpuTime (double milliseconds) noexcept      { cpuTime += milliseconds; }

    /** The previous frame's total in milliseconds: its timers' times plus its CPU time. */
    double measuredTotal() const noexcept               { return total; }
    /** Whether beginGpuTimer ran since the last clearDrawn. */
    bool wasDrawn() const noexcept                      { return drawn; }
    void clearDrawn() noexcept                          { drawn = false; }

protected:
    /** Makes a timer for a list; the graphics context's own by default. Null: no GPU measure. */
    virtual std::unique_ptr<graphics::GraphicsTimer> createTimer (graphics::GraphicsContext& context);

private:
    void changeFrame (graphics::GraphicsFrameNumber frame);

    std::vector<std::unique_ptr<graphics::GraphicsTimer>> lists[2];
    int currentList = 0;
    size_t numStarted = 0;
    graphics::GraphicsTimer* running = nullptr;
    graphics::GraphicsFrameNumber recordedFrame = -1;
    double cpuTime = 0.0, total = 0.0;
    bool drawn = false;

    JUCE_DECLARE_NON_COPYABLE (ElementProfileRecord)
};

} // namespace palvo
