/*
 * Converts between an owned vector of string objects and plain lists of texts. The constructors
 * and the StringArray overload funnel into one setStrings, which reuses existing elements instead
 * of rebuilding the vector. Reading methods skip elements that are not StringObject.
 */
#include "Zek/Container/StringVector.h"

namespace zek
{

StringVector::StringVector (const std::vector<juce::String>& strings)
{
    setStrings (strings, false);
}

StringVector::StringVector (const juce::StringArray& strings)
{
    setStrings (strings, false);
}

void StringVector::setStrings (const std::vector<juce::String>& strings, bool notify)
{
    // Taken before the resize, because afterwards the counts would match and the closing change
    // signal would be lost.
    const auto resized = (int) strings.size() != getNumElements();

    if (resized)
        resize ((int) strings.size(), false);

    for (int i = 0; i < getNumElements() && i < (int) strings.size(); ++i)
        if (auto* element = dynamic_cast<StringObject*> (getElement (i)))
            element->setValue (strings[(size_t) i], notify ? Notify::yes : Notify::no);

    if (resized && notify)
        changed();
}

void StringVector::setStrings (const juce::StringArray& strings, bool notify)
{
    setStrings (std::vector<juce::String> (strings.begin(), strings.end()), notify);
}

int StringVector::indexOfText (const juce::String& text) const
{
    for (int i = 0; i < getNumElements(); ++i)
        if (auto* element = dynamic_cast<StringObject*> (getElement (i)))
            if (element->getValue() == text)
                return i;

    return -1;
}

juce::StringArray StringVector::toStringArray() const
{
    juce::StringArray result;

    // Skipped elements leave no gap, so positions in the result match those of indexOfText only
    // when every element is a StringObject.
    for (auto* element : getElements())
        if (auto* string = dynamic_cast<StringObject*> (element))
            result.add (string->getValue());

    return result;
}

std::vector<juce::String> StringVector::toStringList() const
{
    std::vector<juce::String> result;

    for (auto* element : getElements())
        if (auto* string = dynamic_cast<StringObject*> (element))
            result.push_back (string->getValue());

    return result;
}

juce::String StringVector::getClassName() const
{
    if (auto* cls = const_cast<StringVector*> (this)->getClass())
        return cls->getClassExpressionText();

    return "<InvalidClass>";
}

Class* StringVector::computeClass()
{
    // The handle is null while the class is not registered; the generated vector class then stands
    // in for it.
    if (auto* cls = StringVectorClass::getInstance())
        return cls;

    return getTemplateClass ("OwnedVector", findClass ("String"));
}

} // namespace zek
