#pragma once

#include "Graphics/Context/GraphicsContextTypes.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace zek
{
class MemoryBlockDescription;
}

namespace graphics
{

//==============================================================================
/**
    A keeper of GPU objects of a graphics context that takes part in the frame cycle and gives memory
    back under video-memory pressure (the reusable pool, the uploads). Used on the rendering thread.
*/
class GraphicsContextObjectManager
{
public:
    virtual ~GraphicsContextObjectManager() = default;

    /** Drops what only the manager still holds. */
    virtual void releaseUnusedObjects() = 0;
    /** Frees every object's GPU resources and forgets them. */
    virtual void releaseAllObjects() = 0;
    /** Adds one block per object to report. */
    virtual void collectMemoryUsage (zek::MemoryBlockDescription& report) = 0;
    /** Frees the object unused for longest; the bytes freed, 0 when nothing could be freed. */
    virtual juce::uint64 freeOldestObject() = 0;
    /** The frame in which the oldest freeable object was last used; -1 when there is none. */
    virtual GraphicsFrameNumber getOldestObjectFrame() = 0;
    /** The bytes held. */
    virtual juce::uint64 getMemorySize() = 0;
    /** A frame begins; nothing by default. */
    virtual void beginFrame (GraphicsFrameNumber /*frameNumber*/) {}
};

//==============================================================================
/**
    The managers of a graphics context that take part in its frame cycle, driven as one: every
    operation is forwarded to the members in the order they joined, the memory size is their sum.

    Under memory pressure the member to free from is the one whose oldest object was used longest
    ago: the smallest oldest frame other than -1 (nothing freeable) and 0 (never used in a frame);
    failing that, the first member that answers 0; none when every member answers -1.

    The members are not owned; the destructor releases all their objects first.
*/
class CompositeGraphicsContextObjectManager : public GraphicsContextObjectManager
{
public:
    CompositeGraphicsContextObjectManager() = default;
    ~CompositeGraphicsContextObjectManager() override;

    void addManager (GraphicsContextObjectManager& manager);
    int getNumManagers() const noexcept                         { return (int) managers.size(); }
    GraphicsContextObjectManager* getManager (int index) const;

    void releaseUnusedObjects() override;
    void releaseAllObjects() override;
    void collectMemoryUsage (zek::MemoryBlockDescription& report) override;
    /** Frees in the chosen member; 0 when none is chosen. */
    juce::uint64 freeOldestObject() override;
    /** The chosen member's oldest frame; -1 when none is chosen. */
    GraphicsFrameNumber getOldestObjectFrame() override;
    juce::uint64 getMemorySize() override;
    void beginFrame (GraphicsFrameNumber frameNumber) override;

private:
    std::vector<GraphicsContextObjectManager*> managers;

    GraphicsContextObjectManager* chooseOldest (GraphicsFrameNumber& frame) const;

    JUCE_DECLARE_NON_COPYABLE (CompositeGraphicsContextObjectManager)
};

} // namespace graphics
