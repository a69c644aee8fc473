#pragma once

#include "Graphics/Context/GraphicsTime.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>

namespace graphics
{

class GraphicsContext;

//==============================================================================
/**
    Three GPU time stamps used in turn: every step issues a new time stamp into one slot and reads the
    one issued two steps earlier, whose result the GPU has had time to produce, so that reading never
    stalls the frame. The read slot is always the write slot plus one, modulo 3.

    Owned by a per-frame timing record; initialize and step run on the rendering thread with the
    graphics context current, and the ring is used by that thread only.
*/
class GraphicsTimeRing
{
public:
    /** Three empty slots; write index 0, read index 1. */
    GraphicsTimeRing();
    /** Deletes the time stamps (the context they were made on must be current). */
    ~GraphicsTimeRing();

    /** When all three slots hold a time stamp, changes nothing (indexes included). Otherwise makes
        three new ones with the context's createTime, deleting those the slots held, and sets the write
        index to 0 and the read index to 1. Always true. */
    bool initialize (GraphicsContext& context);

    /** Issues the write slot's time stamp, then, when the read slot's time stamp is issued, stores its
        value (GPU nanoseconds) into timestamp; answers whether it stored one. Both indexes then
        advance by one, modulo 3. Without time stamps (before initialize, or a context that made
        none) nothing is issued, nothing stored, and the indexes still advance. */
    bool step (uint64_t& timestamp);

    int getWriteIndex() const noexcept      { return writeIndex; }
    int getReadIndex() const noexcept       { return readIndex; }
    /** The time stamp of a slot (0 to 2); null when the slot is empty. */
    GraphicsTime* getSlot (int index) const noexcept;

private:
    std::array<std::unique_ptr<GraphicsTime>, 3> slots;
    juce::int32 writeIndex = 0;
    juce::int32 readIndex = 1;

    JUCE_DECLARE_NON_COPYABLE (GraphicsTimeRing)
};

} // namespace graphics
