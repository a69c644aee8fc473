#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectOwnedVector.h"

#include <vector>

namespace zek
{

//==============================================================================
/** An owned vector of String objects, with list operations on their texts. Its class is
    "StringVector", whose base is the generated OwnedVector(String). */
class StringVector : public OwnedVector<StringObject>
{
public:
    StringVector() = default;
    explicit StringVector (const std::vector<juce::String>& strings);
    explicit StringVector (const juce::StringArray& strings);

    /** Resizes to the count (silently), then sets element i to string i with the notify flag; one more
        change on the vector when it was resized and notify is set. */
    void setStrings (const std::vector<juce::String>& strings, bool notify);
    void setStrings (const juce::StringArray& strings, bool notify);

    /** The index of the first element with exactly that text, or -1. */
    int indexOfText (const juce::String& text) const;
    bool containsText (const juce::String& text) const      { return indexOfText (text) >= 0; }

    juce::StringArray toStringArray() const;
    std::vector<juce::String> toStringList() const;

    /** The class expression text, "<InvalidClass>" without class. */
    juce::String getClassName() const override;
    /** "StringVector" when registered, else OwnedVector(String). */
    Class* computeClass() override;
};

/** The meta-class "StringVector": base "OwnedVector(String)". */
class StringVectorClass : public CppClassOf<StringVector, StringVectorClass>
{
public:
    StringVectorClass() : CppClassOf ({ "OwnedVector(String)" }) {}
};

} // namespace zek
