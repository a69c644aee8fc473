/*
 * Builds a tree of memory blocks in which a block owns its properties and sub-blocks and stores
 * its size rather than deriving it on reading. Sizes move up one level at a time: addChild()
 * raises the size of the direct parent only. Later growth reaches the ancestors through
 * updateSizeFromChildren(), called from the deepest blocks upwards.
 */
#include "Zek/Standard/MemoryBlockDescription.h"

#include <limits>

namespace zek
{

namespace
{
    /** Sizes add up without wrapping: a sum beyond the 64-bit range stays at the largest count. */
    juce::uint64 addSizes (juce::uint64 a, juce::uint64 b) noexcept
    {
        // Comparing with max - b keeps the test itself from wrapping: for a = max - 1 and b = 3, a
        // exceeds max - 3, so the result is max.
        return a > std::numeric_limits<juce::uint64>::max() - b ? std::numeric_limits<juce::uint64>::max() : a + b;
    }
}

MemoryBlockDescription::MemoryBlockDescription()
{
    // The variables are held by value, so each constructor has to make this block their parent; a
    // new variable belongs in both lists.
    for (auto* variable : std::initializer_list<Object*> { &identifier, &sizeInBytes, &properties, &subBlocks })
        variable->setParent (this);
}

MemoryBlockDescription::MemoryBlockDescription (const juce::String& initialIdentifier, juce::uint64 initialSizeInBytes)
    : identifier (initialIdentifier), sizeInBytes (initialSizeInBytes)
{
    for (auto* variable : std::initializer_list<Object*> { &identifier, &sizeInBytes, &properties, &subBlocks })
        variable->setParent (this);
}

MemoryBlockDescription::~MemoryBlockDescription()
{
    // Trees of blocks can be deep: releasing the sub-blocks here, while this block is still whole,
    // keeps their views and owners from meeting a block whose members are already gone.
    subBlocks.clear (false);
    properties.clear (false);
    sizeInBytes.setValue (0, Notify::no);
}

Property* MemoryBlockDescription::addProperty (const juce::String& name, const juce::String& value)
{
    auto* property = new Property (name, value);
    properties.append (property, true);
    return property;
}

MemoryBlockDescription* MemoryBlockDescription::addChild (std::unique_ptr<MemoryBlockDescription> block)
{
    jassert (block != nullptr);     // a null block adds nothing

    if (block == nullptr)
        return nullptr;

    auto* added = block.release();
    subBlocks.append (added, true);
    // Adds to the present size: a block made with 100 bytes that gets a child of 50 holds 150,
    // which updateSizeFromChildren() would turn into 50.
    sizeInBytes.setValue (addSizes (sizeInBytes.getValue(), added->sizeInBytes.getValue()), Notify::yes);
    return added;
}

MemoryBlockDescription* MemoryBlockDescription::getOrAddChild (const juce::String& childIdentifier)
{
    for (int i = 0; i < subBlocks.getNumElements(); ++i)
        if (auto* child = subBlocks.getTypedElement (i))
            if (child->identifier.getValue() == childIdentifier)
                return child;

    // A size of 0 leaves the parent's sum unchanged; once the caller gives the child a size, the
    // sum has to be refreshed.
    auto* child = new MemoryBlockDescription (childIdentifier, 0);
    subBlocks.append (child, true);
    return child;
}

void MemoryBlockDescription::updateSizeFromChildren()
{
    juce::uint64 total = 0;

    for (int i = 0; i < subBlocks.getNumElements(); ++i)
        if (auto* child = subBlocks.getTypedElement (i))
            total = addSizes (total, child->sizeInBytes.getValue());

    // Without sub-blocks the total is 0, so a leaf loses the size it was given.
    sizeInBytes.setValue (total, Notify::yes);
}

void MemoryBlockDescription::clear()
{
    subBlocks.clear (true);
    properties.clear (true);
    sizeInBytes.setValue (0, Notify::yes);
}

MemoryBlockDescriptionClass::MemoryBlockDescriptionClass()
    : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (MemoryBlockDescription, identifier, "String", false),
        ZEK_VARIABLE (MemoryBlockDescription, sizeInBytes, "MemorySize", false),
        ZEK_VARIABLE (MemoryBlockDescription, properties, "OwnedVector(Property)", false),
        ZEK_VARIABLE (MemoryBlockDescription, subBlocks, "OwnedVector(MemoryBlockDescription)", false) } })
{
}

} // namespace zek
