#pragma once

#include "Graphics/Context/GraphicsTimer.h"

namespace palvo::test
{

/** A GPU timer whose elapsed time the test sets: stopping it keeps the duration it refers to. */
class FakeGraphicsTimer : public graphics::GraphicsTimer
{
public:
    explicit FakeGraphicsTimer (double& nextDuration) : duration (nextDuration) {}

    bool isRunning() override                   { return running; }
    void start() override                       { running = true; ++starts; }
    void stop() override                        { if (running) measured = duration; running = false; }
    bool isResultAvailable() override           { return ! running; }
    double getElapsedMilliseconds() override    { return measured; }

    double& duration;
    double measured = 0.0;
    bool running = false;
    int starts = 0;
};

} // namespace palvo::test
