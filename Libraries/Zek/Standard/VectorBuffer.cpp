/*
 * Gives each typed buffer its meta-class and lets a float buffer load from a plain list of
 * numbers. Such a load picks the list or the generic form by the first entry, grows the buffer if
 * needed, then overwrites the elements in place.
 */
#include "Zek/Standard/VectorBuffer.h"

#include "Zek/Core/ObjectImporter.h"

namespace zek
{

//==============================================================================
// A typed buffer made by code (not through its meta-class) gets its class at once, so that its
// exports and comparisons never fall back to the compiled type name.
UInt8Buffer::UInt8Buffer()      { setClass (UInt8BufferClass::getInstance()); }
Int32Buffer::Int32Buffer()      { setClass (Int32BufferClass::getInstance()); }
UInt32Buffer::UInt32Buffer()    { setClass (UInt32BufferClass::getInstance()); }
Float32Buffer::Float32Buffer()  { setClass (Float32BufferClass::getInstance()); }
Float64Buffer::Float64Buffer()  { setClass (Float64BufferClass::getInstance()); }

//==============================================================================
bool Float32Buffer::load (ObjectImporter& importer)
{
    const auto numEntries = importer.getStateType() == State::Type::variables ? importer.getNumVariables() : 0;

    // The count is tested first, so an empty State never has its entry 0 asked for. Only the first
    // name decides; later names are not looked at.
    if (numEntries == 0 || importer.getVariableName (0).isNotEmpty())
        return MemoryBuffer::load (importer);

    if (getNumElements() < (juce::uint64) numEntries)
    {
        setNumElements ((juce::uint64) numEntries, true);

        // setNumElements() ignores a count it cannot meet and returns nothing, so reading the
        // count again is how failure shows. No element has been written yet.
        if (getNumElements() < (juce::uint64) numEntries)
        {
            importer.reportError (importer.getContextName ("Float32Buffer::load()"),
                                  "Not enough memory for " + juce::String (numEntries) + " elements");
            return false;
        }
    }

    bool result = true;
    bool differed = false;
    // Fetched after the growth, which may move the storage.
    auto* elements = getElements();

    for (int i = 0; i < numEntries; ++i)
    {
        const ObjectImporter::VariableScope entry (importer, i);
        double value = 0.0;

        // readReal reports the wrong-type error; the element still takes 0 and the rest is read.
        if (! importer.readReal (value))
        {
            value = 0.0;
            result = false;
        }

        // Narrowed before comparing: 0.1 as a double differs from the stored float 0.1, so
        // comparing as doubles would find a change on each load.
        const auto element = (float) value;

        // Comparing bytes lets an identical NaN count as unchanged, while -0.0 still replaces 0.0.
        if (std::memcmp (&elements[i], &element, sizeof (float)) != 0)
        {
            elements[i] = element;
            differed = true;
        }
    }

    // One signal covers all the elements, and it is sent even when some entries failed to read.
    if (differed)
        changed();

    return result;
}

//==============================================================================
UInt8BufferClass::UInt8BufferClass()        : CppClassOf ({ "MemoryBuffer" }) {}
Int32BufferClass::Int32BufferClass()        : CppClassOf ({ "MemoryBuffer" }) {}
UInt32BufferClass::UInt32BufferClass()      : CppClassOf ({ "MemoryBuffer" }) {}
Float32BufferClass::Float32BufferClass()    : CppClassOf ({ "MemoryBuffer", false, { { "heightWhenUsedInParameterRow", "50" } } }) {}
Float64BufferClass::Float64BufferClass()    : CppClassOf ({ "MemoryBuffer" }) {}

} // namespace zek
