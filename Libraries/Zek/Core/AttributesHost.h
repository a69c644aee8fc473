#pragma once

#include "Zek/Core/State.h"

#include <atomic>

namespace zek
{

class Class;

//==============================================================================
/**
    An ordered list of named attributes, each a shared State (which may be empty). Look-up is a linear
    scan; the first entry of a name wins. Copying the list shares the States.

    Every list made, copied, changed or destroyed advances one process-wide generation: a reader that
    remembers which States it found (a number its bounds) keeps them only while the generation it saw
    them under is current. Any thread.
*/
class AttributesHost
{
public:
    AttributesHost() noexcept;
    AttributesHost (const AttributesHost& other);
    AttributesHost& operator= (const AttributesHost& other);
    ~AttributesHost();

    /** The generation of all attribute lists: it changes whenever any list is made, copied, given
        or stripped of an entry, or destroyed, so that no remembered look-up outlives what it read. */
    static juce::uint64 getGeneration() noexcept    { return generation.load (std::memory_order_acquire); }

    /** The slot of the named entry, appending an empty entry when there is none. */
    StatePtr& getOrAddAttribute (const juce::String& name);
    void setAttribute (const juce::String& name, const StatePtr& state);

    int indexOfAttribute (const juce::String& name) const;
    bool hasAttribute (const juce::String& name) const      { return indexOfAttribute (name) >= 0; }
    StatePtr getAttribute (const juce::String& name) const;
    int getNumAttributes() const noexcept                   { return (int) attributes.size(); }
    const StatePtr& getAttributeAt (int index) const;
    const juce::String& getAttributeNameAt (int index) const;

    /** Typed getters: the default when the entry is missing, empty or not of the expected type. */
    bool getBooleanAttribute (const juce::String& name, bool defaultValue) const;
    juce::int64 getIntegerAttribute (const juce::String& name, juce::int64 defaultValue) const;
    double getRealAttribute (const juce::String& name, double defaultValue) const;
    juce::String getStringAttribute (const juce::String& name, const juce::String& defaultValue) const;
    /** Resolves a class-expression value to its class. */
    Class* getClassAttribute (const juce::String& name, Class* defaultValue) const;

    /** Sets every attribute of other in its order: known names keep their place, new ones are appended. */
    void mergeAttributes (const AttributesHost& other);
    void removeAttribute (const juce::String& name);
    void clearAttributes();

    /** The names of the entries of the given type whose names start with prefix (every name for an empty prefix). */
    juce::StringArray collectAttributeNames (State::Type type, const juce::String& prefix) const;

private:
    struct Entry
    {
        juce::String name;
        StatePtr value;
    };
    std::vector<Entry> attributes;

    static std::atomic<juce::uint64> generation;
    static void advanceGeneration() noexcept        { generation.fetch_add (1, std::memory_order_acq_rel); }
};

//==============================================================================
/** The declaration of one variable of a class: its attributes, declared class, name and read-only flag. */
class VariableDeclaration : public AttributesHost
{
public:
    VariableDeclaration (Class* declaredClass, const juce::String& name, bool readOnly, const AttributesHost& attributes);

    Class* getDeclaredClass() const noexcept        { return declaredClass; }
    const juce::String& getName() const noexcept    { return name; }
    bool isReadOnly() const noexcept                { return readOnly; }

    /** The "friendlyName" attribute when not empty, else makeFriendlyName (name, true). */
    juce::String getFriendlyName() const;

private:
    friend class Class;
    Class* declaredClass = nullptr;
    juce::String name;
    bool readOnly = false;
};

using VariableDeclarationPtr = std::shared_ptr<VariableDeclaration>;

/** Splits an identifier into capitalised words: sizeInPixels gives "Size in Pixels", HTTPServer stays. */
juce::String makeFriendlyName (const juce::String& identifier, bool capitalise);

} // namespace zek
