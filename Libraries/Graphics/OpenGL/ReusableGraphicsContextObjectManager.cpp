/*
 * Recycles frame buffers by moving entries between two lists: acquire takes a match from the idle
 * list or allocates a new one, and giveBack returns it there. Memory is freed from the idle list
 * alone, through one eviction routine that the age limit, the release calls and the request for
 * the oldest object share. A running byte total follows each allocation and eviction, the dummy
 * included. A frame buffer that is never given back therefore stays out of reach of every
 * eviction.
 */
#include "Graphics/OpenGL/ReusableGraphicsContextObjectManager.h"

#include "Graphics/OpenGL/GLFrameBuffer.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/Type/FrameBufferParameters.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Zek/Standard/MemoryBlockDescription.h"

namespace graphics
{

namespace
{
juce::uint64 reusableMemorySize (GraphicsContextObject& object)
{
    zek::MemoryBlockDescription block;
    object.describeMemory (block);
    return block.sizeInBytes.getValue();
}
} // namespace

//==============================================================================
ReusableGraphicsContextObjectManager::ReusableGraphicsContextObjectManager (GLGraphicsContext& contextToUse,
                                                                            const juce::String& managerName)
    : context (contextToUse), name (managerName)
{
}

ReusableGraphicsContextObjectManager::~ReusableGraphicsContextObjectManager()
{
    releaseAllObjects();
}

std::shared_ptr<GLFrameBuffer> ReusableGraphicsContextObjectManager::acquire (const FrameBufferParameters& parameters,
                                                                              juce::String& errorText)
{
    // The first idle entry whose parameters match wins. Erasing invalidates the iterator, so the
    // function returns straight after it.
    for (auto it = idle.begin(); it != idle.end(); ++it)
    {
        if (it->key->equalsSameClass (parameters))
        {
            auto frameBuffer = it->frameBuffer;
            inUse.push_back (std::move (*it));
            idle.erase (it);
            return frameBuffer;
        }
    }

    // The dummy is made before the allocation is tried, so a failure below always has something to
    // return.
    if (dummy == nullptr)
    {
        dummy = std::make_shared<DummyGLFrameBuffer> (context);
        usedBytes += reusableMemorySize (*dummy);
    }

    auto frameBuffer = std::make_shared<GLFrameBuffer> (context, juce::String());

    // On failure the new frame buffer dies with its local pointer and is neither listed nor
    // counted.
    if (! frameBuffer->allocate (parameters, errorText))
        return dummy;

    Entry entry;
    entry.key = std::make_unique<FrameBufferParameters>();
    // The entry keeps its own copy of the parameters, so the key does not depend on the caller's
    // object.
    parameters.copyTo (*entry.key);
    entry.frameBuffer = frameBuffer;
    inUse.push_back (std::move (entry));
    usedBytes += reusableMemorySize (*frameBuffer);
    return frameBuffer;
}

void ReusableGraphicsContextObjectManager::giveBack (GLFrameBuffer* frameBuffer)
{
    if (frameBuffer == nullptr || frameBuffer == dummy.get())
        return;

    // Counts down with an unsigned index: the test comes before the decrement, so the loop ends
    // cleanly at 0 and on an empty list.
    for (auto i = inUse.size(); i-- > 0;)
    {
        if (inUse[i].frameBuffer.get() == frameBuffer)
        {
            idle.push_back (std::move (inUse[i]));
            inUse.erase (inUse.begin() + (std::ptrdiff_t) i);
            return;
        }
    }
}

GLFrameBuffer* ReusableGraphicsContextObjectManager::getIdleFrameBuffer (int index) const
{
    return juce::isPositiveAndBelow (index, (int) idle.size()) ? idle[(size_t) index].frameBuffer.get() : nullptr;
}

//==============================================================================
juce::uint64 ReusableGraphicsContextObjectManager::evictIdle (size_t index)
{
    // The entry is moved out first, which keeps the frame buffer alive after its slot is erased.
    auto entry = std::move (idle[index]);
    idle.erase (idle.begin() + (std::ptrdiff_t) index);
    // Measured before the release, while the resources still count towards the reported size.
    const auto size = reusableMemorySize (*entry.frameBuffer);
    // The size may differ from the one added at allocation, and the total is unsigned: with 100
    // bytes counted and 120 reported, the total becomes 0 instead of wrapping round.
    usedBytes -= juce::jmin (usedBytes, size);
    entry.frameBuffer->releaseResources();
    return size;
}

int ReusableGraphicsContextObjectManager::findOldestIdle() const
{
    int oldest = -1;

    // The strict comparison keeps the first of equals: last used frames 7, 3, 3 give index 1. The
    // test for -1 must come first, as it guards the index.
    for (size_t i = 0; i < idle.size(); ++i)
        if (oldest < 0 || idle[i].frameBuffer->getLastUsedFrame() < idle[(size_t) oldest].frameBuffer->getLastUsedFrame())
            oldest = (int) i;

    return oldest;
}

void ReusableGraphicsContextObjectManager::releaseUnusedObjects()
{
    // Evicting from the back means that no remaining entry has to be shifted.
    while (! idle.empty())
        evictIdle (idle.size() - 1);
}

void ReusableGraphicsContextObjectManager::releaseAllObjects()
{
    releaseUnusedObjects();

    if (dummy != nullptr)
    {
        usedBytes -= juce::jmin (usedBytes, reusableMemorySize (*dummy));
        dummy->releaseResources();
        dummy.reset();
    }
}

void ReusableGraphicsContextObjectManager::collectMemoryUsage (zek::MemoryBlockDescription& report)
{
    auto node = std::make_unique<zek::MemoryBlockDescription> (name, 0);

    const auto addBlock = [&node] (GraphicsContextObject& object)
    {
        auto block = std::make_unique<zek::MemoryBlockDescription>();
        object.describeMemory (*block);
        node->addChild (std::move (block));
    };

    for (auto& entry : inUse)
        addBlock (*entry.frameBuffer);

    for (auto& entry : idle)
        addBlock (*entry.frameBuffer);

    if (dummy != nullptr)
        addBlock (*dummy);

    // The pool's size is the sum of its children, so it has to be taken after the last one is
    // added.
    node->updateSizeFromChildren();
    report.addChild (std::move (node));
}

juce::uint64 ReusableGraphicsContextObjectManager::freeOldestObject()
{
    const auto oldest = findOldestIdle();
    return oldest < 0 ? 0 : evictIdle ((size_t) oldest);
}

GraphicsFrameNumber ReusableGraphicsContextObjectManager::getOldestObjectFrame()
{
    const auto oldest = findOldestIdle();
    // Here -1 means that nothing is idle, just as freeOldestObject reports 0 bytes.
    return oldest < 0 ? -1 : idle[(size_t) oldest].frameBuffer->getLastUsedFrame();
}

void ReusableGraphicsContextObjectManager::beginFrame (GraphicsFrameNumber frameNumber)
{
    const auto maximumAge = (GraphicsFrameNumber) context.getConfiguration().maxAgeOfUnusedReusableObjectInFrames.getValue();

    for (size_t i = 0; i < idle.size();)
    {
        // The limit itself is still allowed: with a maximum age of 10, a buffer last used in frame
        // 5 survives frame 15 and goes in frame 16. After an eviction the index stays, because the
        // next entry has moved into that slot.
        if (frameNumber - idle[i].frameBuffer->getLastUsedFrame() > maximumAge)
            evictIdle (i);
        else
            ++i;
    }
}

} // namespace graphics
