#include "Zek/Standard/MemoryBuffer.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <cstring>

namespace zek
{

//==============================================================================
void MemoryBuffer::clear (bool notify)
{
    if (usedSize == 0)
        return;

    usedSize = 0;

    if (notify)
        changed();
}

bool MemoryBuffer::setSizeInBytes (juce::uint64 n, bool notify)
{
    if (n == usedSize)
        return true;

    if (n > usedSize)
    {
        if (n > maxSizeInBytes)
            return false;

        if (getCapacity() < n ? storage.setSize (n, true) == nullptr : ! storage.makeOwn())
            return false;

        // Every byte between the old and the new size becomes zero, also those that a shrink left
        // behind in the storage: an element that is added again must not bring back old values.
        std::memset (static_cast<char*> (storage.getData()) + usedSize, 0, (size_t) (n - usedSize));
    }

    usedSize = n;

    if (notify)
        changed();

    return true;
}

void* MemoryBuffer::appendUninitialised (juce::uint64 n)
{
    // Checked as a difference so that usedSize + n cannot wrap around.
    if (n > maxSizeInBytes - usedSize)
        return nullptr;

    const auto needed = usedSize + n;

    if (needed > getCapacity())
    {
        // 1.5 × needed, its integer part, as needed + needed / 2: it cannot overflow where
        // needed * 3 / 2 would. Capped at the limit, which needed itself never exceeds.
        auto newCapacity = juce::jmax ((juce::uint64) 16, needed + needed / 2);
        newCapacity = juce::jmin (newCapacity, juce::jmax (needed, maxSizeInBytes));

        if (storage.setSize (newCapacity, false) == nullptr)
            return nullptr;
    }
    else if (! storage.makeOwn())
    {
        return nullptr;
    }

    auto* first = static_cast<char*> (storage.getData());

    if (first == nullptr)
        return nullptr;

    first += usedSize;
    usedSize = needed;
    return first;
}

bool MemoryBuffer::reserveBytes (juce::uint64 n)
{
    if (n <= getCapacity())
        return true;

    if (n > maxSizeInBytes)
        return false;

    return storage.setSize (n, false) != nullptr;
}

//==============================================================================
void MemoryBuffer::exportTo (ObjectExporter& exporter) const
{
    Object::exportTo (exporter);

    if (getNumElements() == 0)
        return;

    if (storage.isShared())
        exporter.writeSharedBufferVariable ("buffer", StateBuffer (storage.getSharedHolder(), usedSize, storage.getData()));
    else
        exporter.writeBufferVariable ("buffer", usedSize, storage.getData(), true);
}

bool MemoryBuffer::shareBytes()
{
    return storage.share();
}

StateBuffer MemoryBuffer::shareUsedBytes()
{
    if (usedSize == 0 || ! storage.share())
        return {};

    return StateBuffer (storage.getSharedHolder(), usedSize, storage.getData());
}

bool MemoryBuffer::takeBytes (StateBuffer& bytes, bool notify)
{
    if (bytes.getSize() > maxSizeInBytes || ! bytes.share())
        return false;

    storage.swapWith (bytes);
    bytes.clear();
    usedSize = storage.getSize();

    if (notify)
        changed();

    return true;
}

bool MemoryBuffer::loadVariable (ObjectImporter& importer, const juce::String& name)
{
    if (name == "buffer")
        return loadBufferValue (importer);

    if (name == "name")
        return true;

    return ResizableBuffer::loadVariable (importer, name);
}

bool MemoryBuffer::loadBufferValue (ObjectImporter& importer)
{
    if (! importer.checkType (State::Type::buffer))
        return false;

    auto* source = importer.getCurrentState()->getBuffer();

    if (source == nullptr)
        return false;

    const auto size = source->getSize();
    auto* bytes = source->getData();

    if (size == usedSize && (size == 0 || (bytes != nullptr && std::memcmp (bytes, storage.getData(), (size_t) size) == 0)))
        return true;

    // The size of a buffer value comes from outside: a value that no memory can hold is refused
    // (and the buffer keeps its bytes) instead of failing an allocation inside the copy. Shared
    // bytes (a large value of a binary State) are shared, not copied: the next change of this
    // buffer copies them first.
    StateBuffer copy;

    if (source->isShared() && size <= maxSizeInBytes)
    {
        copy = *source;
    }
    else if (size != 0)
    {
        auto* block = size <= maxSizeInBytes && bytes != nullptr ? copy.allocate (size) : nullptr;

        if (block == nullptr)
        {
            importer.reportError (importer.getContextName (getClassName() + "::load()"),
                                  "Not enough memory for a buffer of " + juce::String (size) + " bytes");
            return false;
        }

        std::memcpy (block, bytes, (size_t) size);
    }

    storage.swapWith (copy);
    usedSize = size;
    changed();
    return true;
}

//==============================================================================
MemoryBufferClass::MemoryBufferClass()
    : CppClassOf ({ "ResizableBuffer", true })
{
}

} // namespace zek
