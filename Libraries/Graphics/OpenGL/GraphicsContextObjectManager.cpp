/*
 * Presents several object managers as one by forwarding each call through a list of plain
 * pointers. freeOldestObject and getOldestObjectFrame share chooseOldest, so the frame reported
 * and the member freed from follow the same rule.
 */
#include "Graphics/OpenGL/GraphicsContextObjectManager.h"

namespace graphics
{

CompositeGraphicsContextObjectManager::~CompositeGraphicsContextObjectManager()
{
    // Calls into the members, so they must outlive this object.
    releaseAllObjects();
}

void CompositeGraphicsContextObjectManager::addManager (GraphicsContextObjectManager& manager)
{
    // Duplicates are not filtered: a manager added twice gets each forwarded call twice and counts
    // twice in the memory size.
    managers.push_back (&manager);
}

GraphicsContextObjectManager* CompositeGraphicsContextObjectManager::getManager (int index) const
{
    return juce::isPositiveAndBelow (index, (int) managers.size()) ? managers[(size_t) index] : nullptr;
}

void CompositeGraphicsContextObjectManager::releaseUnusedObjects()
{
    for (auto* manager : managers)
        manager->releaseUnusedObjects();
}

void CompositeGraphicsContextObjectManager::releaseAllObjects()
{
    for (auto* manager : managers)
        manager->releaseAllObjects();
}

void CompositeGraphicsContextObjectManager::collectMemoryUsage (zek::MemoryBlockDescription& report)
{
    for (auto* manager : managers)
        manager->collectMemoryUsage (report);
}

GraphicsContextObjectManager* CompositeGraphicsContextObjectManager::chooseOldest (GraphicsFrameNumber& frame) const
{
    GraphicsContextObjectManager* oldest = nullptr;
    GraphicsContextObjectManager* neverUsed = nullptr;
    frame = -1;

    for (auto* manager : managers)
    {
        const auto candidate = manager->getOldestObjectFrame();

        // Answers of -1, 0, 12 and 7 make the second member neverUsed, then move oldest from 12 to
        // 7, which wins. The strict comparison keeps the earlier member on a tie.
        if (candidate == 0 && neverUsed == nullptr)
            neverUsed = manager;
        else if (candidate != -1 && candidate != 0 && (oldest == nullptr || candidate < frame))
        {
            oldest = manager;
            frame = candidate;
        }
    }

    if (oldest != nullptr)
        return oldest;

    // Reached when no member has a positive frame; 0 tells the caller that a never-used object can
    // still be freed, -1 that nothing can.
    frame = neverUsed != nullptr ? 0 : -1;
    return neverUsed;
}

juce::uint64 CompositeGraphicsContextObjectManager::freeOldestObject()
{
    GraphicsFrameNumber frame = -1;
    auto* chosen = chooseOldest (frame);
    // Frees from one member per call, and the choice is made afresh each time.
    return chosen != nullptr ? chosen->freeOldestObject() : 0;
}

GraphicsFrameNumber CompositeGraphicsContextObjectManager::getOldestObjectFrame()
{
    GraphicsFrameNumber frame = -1;
    chooseOldest (frame);
    return frame;
}

juce::uint64 CompositeGraphicsContextObjectManager::getMemorySize()
{
    juce::uint64 total = 0;

    for (auto* manager : managers)
        total += manager->getMemorySize();

    return total;
}

void CompositeGraphicsContextObjectManager::beginFrame (GraphicsFrameNumber frameNumber)
{
    for (auto* manager : managers)
        manager->beginFrame (frameNumber);
}

} // namespace graphics
