/*
 * Compares native handles to tell whether two contexts share objects, and answers false to copies
 * between contexts.
 */
#include "Graphics/OpenGL/NativeContextSharing.h"

#include "Graphics/Context/NativeGraphicsContext.h"

namespace graphics
{

bool sharesObjectsWith (NativeGraphicsContext& context, NativeGraphicsContext& other)
{
    const auto handle = context.getHandle(), otherHandle = other.getHandle();
    const auto shared = context.getSharedHandle(), otherShared = other.getSharedHandle();

    // The null tests matter: two unrelated contexts that were made without sharing both have a
    // null shared handle, and would otherwise compare equal.
    return handle == otherHandle
        || (shared != nullptr && shared == otherHandle)
        || (otherShared != nullptr && otherShared == handle)
        || (shared != nullptr && shared == otherShared);
}

bool copyTexture2dBetweenContexts (NativeGraphicsContext&, juce::uint32, NativeGraphicsContext&, juce::uint32, int, int)
{
    return false;
}

} // namespace graphics
