#include "Zek/Core/StateBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace zek
{

namespace
{
    // A new block holding a copy of size bytes from source; null when size is 0 or the allocation
    // fails (the caller then ends up with an empty buffer rather than a block of the wrong size).
    void* copyBytes (juce::uint64 size, const void* source)
    {
        if (size == 0 || source == nullptr || size > (juce::uint64) std::numeric_limits<size_t>::max())
            return nullptr;

        auto* block = std::malloc ((size_t) size);

        if (block != nullptr)
            std::memcpy (block, source, (size_t) size);

        return block;
    }
}

//==============================================================================
StateBuffer::SharedBytes::~SharedBytes()
{
    std::free (data);
}

//==============================================================================
StateBuffer::StateBuffer (juce::uint64 newSize, const void* newData, bool copy)
{
    assign (newSize, newData, copy);
}

StateBuffer::StateBuffer (std::shared_ptr<SharedBytes> sharedHolder, juce::uint64 newSize, const void* newData)
{
    if (sharedHolder != nullptr && newSize != 0 && newData != nullptr)
    {
        size = newSize;
        data = const_cast<void*> (newData);
        holder = std::move (sharedHolder);
    }
}

StateBuffer::StateBuffer (const StateBuffer& other)
{
    *this = other;
}

StateBuffer& StateBuffer::operator= (const StateBuffer& other)
{
    if (this == &other)
        return *this;

    if (other.holder != nullptr)
    {
        auto sharedHolder = other.holder;   // other may be held by what clear releases
        const auto sharedSize = other.size;
        auto* sharedData = other.data;
        clear();
        size = sharedSize;
        data = sharedData;
        holder = std::move (sharedHolder);
        return *this;
    }

    assign (other.size, other.data, other.ownsData);
    return *this;
}

StateBuffer::~StateBuffer()
{
    clear();
}

//==============================================================================
void StateBuffer::assign (juce::uint64 newSize, const void* newData, bool copy)
{
    // The source may lie inside our own block (assign (n, getData(), true)): copy it before the
    // old block is freed.
    if (copy)
    {
        auto* block = copyBytes (newSize, newData);
        clear();

        if (block != nullptr)
        {
            size = newSize;
            data = block;
            ownsData = true;
        }

        return;
    }

    clear();

    if (newSize != 0 && newData != nullptr)
    {
        size = newSize;
        data = const_cast<void*> (newData);
        ownsData = false;
    }
}

void* StateBuffer::allocate (juce::uint64 newSize)
{
    clear();

    if (newSize == 0 || newSize > (juce::uint64) std::numeric_limits<size_t>::max())
        return nullptr;

    data = std::malloc ((size_t) newSize);

    if (data != nullptr)
    {
        size = newSize;
        ownsData = true;
    }

    return data;
}

void* StateBuffer::setSize (juce::uint64 newSize, bool zeroNewBytes)
{
    if (newSize == size)
        return data;

    if (newSize == 0 || newSize > (juce::uint64) std::numeric_limits<size_t>::max())
    {
        clear();
        return nullptr;
    }

    auto* block = std::malloc ((size_t) newSize);

    if (block == nullptr)
        return nullptr;     // the old contents stay as they were

    const auto kept = std::min (size, newSize);

    if (kept != 0 && data != nullptr)
        std::memcpy (block, data, (size_t) kept);

    if (zeroNewBytes && newSize > kept)
        std::memset (static_cast<char*> (block) + kept, 0, (size_t) (newSize - kept));

    clear();
    size = newSize;
    data = block;
    ownsData = true;
    return data;
}

void StateBuffer::clear() noexcept
{
    if (ownsData)
        std::free (data);

    size = 0;
    data = nullptr;
    ownsData = false;
    holder.reset();
}

bool StateBuffer::share()
{
    if (holder != nullptr || size == 0)
        return true;

    if (! ownsData)
    {
        auto* block = copyBytes (size, data);

        if (block == nullptr)
            return false;

        data = block;
        ownsData = true;
    }

    // Made before the bytes change hands: a failed allocation leaves them owned.
    auto sharedHolder = std::make_shared<SharedBytes> (nullptr);
    sharedHolder->data = data;
    ownsData = false;
    holder = std::move (sharedHolder);
    return true;
}

bool StateBuffer::makeOwn()
{
    if (holder == nullptr)
        return true;

    // Copied even when no other holder seems left: the count alone does not tell that another
    // thread's reads of the bytes are over.
    auto* block = copyBytes (size, data);

    if (block == nullptr)
        return false;

    const auto ownedSize = size;
    clear();
    size = ownedSize;
    data = block;
    ownsData = true;
    return true;
}

void StateBuffer::moveTo (StateBuffer& target)
{
    if (&target == this)
        return;

    if (ownsData)
    {
        target.clear();
        target.size = size;
        target.data = data;
        target.ownsData = true;
        // This buffer still names the bytes, but the target frees them now.
        ownsData = false;
        return;
    }

    if (holder != nullptr)
    {
        target = *this;
        return;
    }

    target.assign (size, data, true);
}

void StateBuffer::swapWith (StateBuffer& other) noexcept
{
    std::swap (size, other.size);
    std::swap (data, other.data);
    std::swap (ownsData, other.ownsData);
    std::swap (holder, other.holder);
}

bool StateBuffer::equals (const StateBuffer& other) const noexcept
{
    const auto holds = ownsData || holder != nullptr;
    const auto otherHolds = other.ownsData || other.holder != nullptr;

    if (size != other.size || holds != otherHolds)
        return false;

    if (size == 0 || data == other.data)
        return true;

    if (data == nullptr || other.data == nullptr)
        return false;

    return std::memcmp (data, other.data, (size_t) size) == 0;
}

} // namespace zek
