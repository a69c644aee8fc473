#pragma once

#include <cstdint>

namespace graphics
{

//==============================================================================
/**
    A time stamp taken on the GPU: issue it where the rendering should be timed, then read the GPU's
    clock at that point once the result is available. The graphics context hands them out on its
    rendering thread (GraphicsContext::createTime); a time stamp is used on that thread, with its
    context current, and deleted there by its owner.
*/
class GraphicsTime
{
public:
    virtual ~GraphicsTime() = default;

    /** True from issue until the time stamp was read. */
    virtual bool isIssued() = 0;
    /** Asks the GPU to record its clock once the commands given so far have run. */
    virtual void issue() = 0;
    /** True when getTimestamp can answer without waiting for the GPU. */
    virtual bool isResultAvailable() = 0;
    /** The GPU clock in nanoseconds when the time stamp was reached; 0 when it was never issued. Waits
        for the GPU when the result is not yet available (check isResultAvailable first). */
    virtual uint64_t getTimestamp() = 0;
};

} // namespace graphics
