#pragma once

#include "Graphics/OpenGL/GraphicsContextObjectManager.h"

#include <memory>
#include <vector>

namespace graphics
{

class DummyGLFrameBuffer;
class FrameBufferParameters;
class GLFrameBuffer;
class GLGraphicsContext;

//==============================================================================
/**
    The context's pool of off-screen frame buffers, keyed by the parameters they were allocated with.
    A frame buffer given back stays allocated and is handed out again to the next request with equal
    parameters; it is deleted only when it stayed idle more than the configured number of frames, or
    when the context needs video memory (the least recently used first), or when idle objects are
    released.

    A request that cannot be allocated gets the pool's dummy frame buffer, which binds to nothing, with
    the reason in its error text. Used on the thread that renders with the context; no lock.
*/
class ReusableGraphicsContextObjectManager : public GraphicsContextObjectManager
{
public:
    ReusableGraphicsContextObjectManager (GLGraphicsContext& context, const juce::String& name);
    ~ReusableGraphicsContextObjectManager() override;

    /** An idle frame buffer of equal parameters, else a new one; the dummy when none can be made
        (errorText says why; it may also hold a note after a success). Never null. */
    std::shared_ptr<GLFrameBuffer> acquire (const FrameBufferParameters& parameters, juce::String& errorText);
    /** Makes a frame buffer in use idle again; nothing for null, the dummy or one not in use. */
    void giveBack (GLFrameBuffer* frameBuffer);

    const juce::String& getName() const noexcept                    { return name; }
    int getNumInUse() const noexcept                                { return (int) inUse.size(); }
    int getNumIdle() const noexcept                                 { return (int) idle.size(); }
    /** The idle frame buffer at index (in the order they were given back); null out of range. */
    GLFrameBuffer* getIdleFrameBuffer (int index) const;
    /** Null until a request first missed the idle list. */
    DummyGLFrameBuffer* getDummy() const noexcept                   { return dummy.get(); }

    //==============================================================================
    /** Evicts every idle frame buffer. */
    void releaseUnusedObjects() override;
    /** Evicts every idle frame buffer and the dummy; those in use stay. */
    void releaseAllObjects() override;
    /** One block named after the pool, with a block per frame buffer in use, idle, then the dummy. */
    void collectMemoryUsage (zek::MemoryBlockDescription& report) override;
    /** Evicts the idle frame buffer used longest ago (the first of equals); its bytes, 0 without any. */
    juce::uint64 freeOldestObject() override;
    GraphicsFrameNumber getOldestObjectFrame() override;
    juce::uint64 getMemorySize() override                           { return usedBytes; }
    /** Evicts the idle frame buffers unused for more than the configured number of frames. */
    void beginFrame (GraphicsFrameNumber frameNumber) override;

private:
    struct Entry
    {
        std::unique_ptr<FrameBufferParameters> key;
        std::shared_ptr<GLFrameBuffer> frameBuffer;
    };

    GLGraphicsContext& context;
    const juce::String name;
    juce::uint64 usedBytes = 0;
    std::vector<Entry> inUse, idle;
    std::shared_ptr<DummyGLFrameBuffer> dummy;

    juce::uint64 evictIdle (size_t index);
    int findOldestIdle() const;

    JUCE_DECLARE_NON_COPYABLE (ReusableGraphicsContextObjectManager)
};

} // namespace graphics
