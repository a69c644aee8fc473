/*
 * Rotates three time stamps so that each step issues one and reads an older one, with two indexes
 * that move together.
 */
#include "Graphics/OpenGL/GraphicsTimeRing.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/OpenGL/GLGraphicsTime.h"

namespace graphics
{

GraphicsTimeRing::GraphicsTimeRing() = default;
GraphicsTimeRing::~GraphicsTimeRing() = default;

bool GraphicsTimeRing::initialize (GraphicsContext& context)
{
    if (slots[0] != nullptr && slots[1] != nullptr && slots[2] != nullptr)
        return true;

    for (auto& slot : slots)
        slot.reset (context.createTime());

    writeIndex = 0;
    readIndex = 1;
    return true;
}

// With three fresh time stamps the first two calls read slots 1 and 2, not yet issued, and return
// false; the third issues slot 2 and reads slot 0, issued by the first call. When false is
// returned, timestamp is left untouched.
bool GraphicsTimeRing::step (uint64_t& timestamp)
{
    bool stored = false;

    if (auto* written = slots[(size_t) writeIndex].get())
        written->issue();

    if (auto* read = slots[(size_t) readIndex].get(); read != nullptr && read->isIssued())
    {
        timestamp = read->getTimestamp();
        stored = true;
    }

    writeIndex = (writeIndex + 1) % 3;
    readIndex = (readIndex + 1) % 3;
    return stored;
}

GraphicsTime* GraphicsTimeRing::getSlot (int index) const noexcept
{
    return index >= 0 && index < 3 ? slots[(size_t) index].get() : nullptr;
}

} // namespace graphics
