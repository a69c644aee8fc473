#pragma once

// A stand-in for a colour buffer that lives in a graphics context's memory, for the tests of the
// reference image's releaser: it names its graphics context and remembers which native context was
// current on the locking thread when it was locked and unlocked.

#include "Graphics/Buffer/OwnedColor2dBuffer.h"
#include "Graphics/Context/GraphicsContextColorBuffer.h"
#include "Graphics/Context/NativeGraphicsContextManager.h"

#include <functional>

namespace graphics::test
{

class GpuSideTestBuffer : public OwnedColor2dBuffer, public GraphicsContextColorBuffer
{
public:
    GpuSideTestBuffer (GraphicsContext& owner, NativeGraphicsContextManager& managerToWatch)
        : OwnedColor2dBuffer (PixelFormat (PixelColorSpace::bgra, 0, PixelSubSampling::none,
                                           zek::BufferComponentType::int8, PixelCompression::none), 2, 2),
          context (owner), manager (managerToWatch)
    {
    }

    GraphicsContext& getOwningGraphicsContext() const override      { return context; }

    juce::uint8* lockForReadWrite() override
    {
        currentWhenLocked = manager.getThreadCurrentContext();

        if (whileLocked)
            whileLocked();

        return OwnedColor2dBuffer::lockForReadWrite();
    }

    bool unlockReadWrite (juce::uint8* bytes) override
    {
        currentWhenUnlocked = manager.getThreadCurrentContext();
        ++unlocks;
        return OwnedColor2dBuffer::unlockReadWrite (bytes);
    }

    GraphicsContext& context;
    NativeGraphicsContextManager& manager;
    NativeGraphicsContext* currentWhenLocked = nullptr;
    NativeGraphicsContext* currentWhenUnlocked = nullptr;
    int unlocks = 0;
    /** Called on the locking thread as the lock is taken (with currentWhenLocked already set). */
    std::function<void()> whileLocked;
};

} // namespace graphics::test
