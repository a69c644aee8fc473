#include "PalvoSDK/Element/ElementProfileRecord.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/OpenGL/GLGraphicsTimer.h"

namespace palvo
{

ElementProfileRecord::ElementProfileRecord() = default;
ElementProfileRecord::~ElementProfileRecord() = default;

std::unique_ptr<graphics::GraphicsTimer> ElementProfileRecord::createTimer (graphics::GraphicsContext& context)
{
    return std::unique_ptr<graphics::GraphicsTimer> (context.createTimer());
}

void ElementProfileRecord::changeFrame (graphics::GraphicsFrameNumber frame)
{
    // A timer still running belongs to the frame that ends: stop it so that its result is complete.
    endGpuTimer();

    // The frame that ends is measured by the timers it started; those its list holds from older
    // frames are not counted. The new frame records into the other list, so the one just read is
    // left alone for a frame.
    double gpuTime = 0.0;
    auto& finished = lists[currentList];

    for (size_t i = 0; i < numStarted && i < finished.size(); ++i)
        if (finished[i] != nullptr)
            gpuTime += finished[i]->getElapsedMilliseconds();

    total = gpuTime + cpuTime;
    cpuTime = 0.0;
    numStarted = 0;
    currentList = 1 - currentList;
    recordedFrame = frame;
}

void ElementProfileRecord::beginGpuTimer (graphics::GraphicsContext& context)
{
    drawn = true;

    if (const auto frame = context.getCurrentFrame(); frame != recordedFrame)
        changeFrame (frame);

    endGpuTimer();
    auto& list = lists[currentList];

    if (numStarted == list.size())
        list.push_back (createTimer (context));

    if (auto& timer = list[numStarted++]; timer != nullptr)
    {
        timer->start();
        running = timer.get();
    }
}

void ElementProfileRecord::endGpuTimer()
{
    if (running != nullptr)
        running->stop();

    running = nullptr;
}

} // namespace palvo
