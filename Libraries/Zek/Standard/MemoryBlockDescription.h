#pragma once

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Standard/MemorySize.h"
#include "Zek/Standard/Property.h"

#include <memory>

namespace zek
{

//==============================================================================
/**
    One node of a tree of named memory blocks, with which the graphics layer reports the memory its
    contexts and objects use: an identifier, a size in bytes, text properties and sub-blocks (both
    owned vectors). A block's size is normally the sum of its sub-blocks' sizes (addChild keeps it so;
    updateSizeFromChildren recomputes it after sub-blocks grew).
*/
class MemoryBlockDescription : public Object
{
public:
    /** A block with an empty identifier and a size of 0. */
    MemoryBlockDescription();
    MemoryBlockDescription (const juce::String& initialIdentifier, juce::uint64 initialSizeInBytes);
    /** Clears the sub-blocks and properties first. */
    ~MemoryBlockDescription() override;

    StringObject identifier;
    MemorySize sizeInBytes;
    OwnedVector<Property> properties;
    OwnedVector<MemoryBlockDescription> subBlocks;

    //==============================================================================
    /** Appends a new property (with notification); returns it (owned by this block). */
    Property* addProperty (const juce::String& name, const juce::String& value);

    /** Appends block to the sub-blocks (with notification) and adds its size to this block's size.
        Returns it (owned by this block); null for a null block. */
    MemoryBlockDescription* addChild (std::unique_ptr<MemoryBlockDescription> block);

    /** The first sub-block whose identifier is exactly identifier; when there is none, a new block
        with that identifier and size 0 is appended (with notification) and returned. */
    MemoryBlockDescription* getOrAddChild (const juce::String& identifier);

    /** Sets the size to the sum of the sub-blocks' sizes. */
    void updateSizeFromChildren();

    /** Clears the sub-blocks and properties (with notification) and sets the size to 0. */
    void clear();
};

/** The meta-class "MemoryBlockDescription": base "Object", variables identifier (String),
    sizeInBytes (MemorySize), properties (OwnedVector(Property)) and subBlocks
    (OwnedVector(MemoryBlockDescription)). */
class MemoryBlockDescriptionClass : public CppClassOf<MemoryBlockDescription, MemoryBlockDescriptionClass>
{
public:
    MemoryBlockDescriptionClass();
};

} // namespace zek
