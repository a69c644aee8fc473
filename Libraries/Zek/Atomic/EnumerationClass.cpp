/*
 * Holds the element list of an enumeration and converts between indices, values, names and
 * captions by scanning it in declaration order, so the first match wins. One instance, remembered
 * in an atomic pointer, is the plain class; it has no elements, and an index there doubles as the
 * value. Flag sets are split into the elements that share bits with them and joined again as text.
 * Elements have to be added before the look-ups can find them, as nothing is cached.
 */
#include "Zek/Atomic/EnumerationClass.h"

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Core/CoreMetaClasses.h"

namespace zek
{

std::atomic<EnumerationClass*> EnumerationClass::plainInstance { nullptr };

namespace
{
    // Only the space and the characters 9 to 13 count as white space here, whatever the locale.
    bool isTrimmedSpace (juce::juce_wchar c) noexcept
    {
        return c == ' ' || (c >= 9 && c <= 13);
    }

    // Narrows a start and an end pointer, with end just past the last character kept. A text of
    // nothing but spaces brings start to the terminator, so the second loop doesn't run and the
    // result is empty.
    juce::String trimSpaces (const juce::String& text)
    {
        auto start = text.getCharPointer();

        while (! start.isEmpty() && isTrimmedSpace (*start))
            ++start;

        auto end = start.findTerminatingNull();

        while (end > start)
        {
            auto previous = end;
            --previous;

            if (! isTrimmedSpace (*previous))
                break;

            end = previous;
        }

        return juce::String (start, end);
    }
}

//==============================================================================
EnumerationClass::EnumerationClass() = default;

EnumerationClass::~EnumerationClass()
{
    // This destructor also runs for declared enumerations, so the pointer is cleared only if it
    // still designates this object. The exchange overwrites its expected value on failure, hence
    // the local copy.
    EnumerationClass* self = this;
    plainInstance.compare_exchange_strong (self, nullptr);
}

EnumerationClass* EnumerationClass::getInstance() noexcept
{
    return plainInstance.load();
}

std::unique_ptr<EnumerationClass> EnumerationClass::createPlainClass()
{
    std::unique_ptr<EnumerationClass> cls (new EnumerationClass());
    // Only a raw pointer is kept here; the caller owns the class, and the destructor withdraws the
    // pointer.
    plainInstance.store (cls.get());
    return cls;
}

bool EnumerationClass::isPlainClass() const noexcept
{
    return plainInstance.load() == this;
}

Class* EnumerationClass::getBaseClass()
{
    // The plain class is itself the one named "Enumeration"; resolving that name for it would make
    // it its own base.
    if (isPlainClass())
        return ObjectClass::getInstance();

    return resolveClassExpression ("Enumeration");
}

Object* EnumerationClass::createInstance()
{
    return new Enumeration (this, 0);
}

//==============================================================================
void EnumerationClass::reserveElements (int count)
{
    // A negative count cast to size_t would become an enormous request.
    if (count > 0)
        elements.reserve ((size_t) count);
}

void EnumerationClass::addElement (const juce::String& name, const juce::String& alternativeName, juce::int32 value,
                                   const std::map<juce::String, juce::String>& labels)
{
    elements.push_back ({ name, alternativeName, value, labels });
}

const EnumerationElement& EnumerationClass::getElement (int index) const
{
    // Callers loop over getNumElements(): an index outside it is a mistake of theirs.
    jassert (index >= 0 && index < getNumElements());
    // jassert checks only in debug builds; otherwise a bad index gets this shared empty element,
    // so the returned reference is still valid.
    static const EnumerationElement none;
    return index >= 0 && index < getNumElements() ? elements[(size_t) index] : none;
}

int EnumerationClass::findElementByName (const juce::String& text) const
{
    const auto trimmed = trimSpaces (text);

    // Without this, an empty text would match the first element that has no alternative name.
    if (trimmed.isEmpty())
        return -1;

    // Both names are tried element by element, so an earlier element's alternative name beats a
    // later element's name.
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].name == trimmed || elements[i].alternativeName == trimmed)
            return (int) i;

    return -1;
}

int EnumerationClass::findElementByValue (juce::int32 value) const
{
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].value == value)
            return (int) i;

    return -1;
}

int EnumerationClass::findElementByLabel (const juce::String& caption, const juce::String& language) const
{
    // Captions are compared after the fallback, so an element without a caption in this language
    // is found by its friendly name.
    for (int i = 0; i < getNumElements(); ++i)
        if (getElementLabel (i, language) == caption)
            return i;

    return -1;
}

juce::String EnumerationClass::getElementLabel (int index, const juce::String& language) const
{
    const auto& labels = getElement (index).labels;
    const auto found = labels.find (language);
    return found != labels.end() ? found->second : getElementFriendlyName (index);
}

juce::String EnumerationClass::getElementFriendlyName (int index) const
{
    return makeFriendlyName (getElement (index).name, true);
}

juce::String EnumerationClass::elementToString (int index) const
{
    if (isPlainClass())
        return juce::String (index);

    return getElement (index).name;
}

juce::int32 EnumerationClass::getElementValue (int index) const
{
    if (isPlainClass())
        return (juce::int32) index;

    return getElement (index).value;
}

//==============================================================================
int EnumerationClass::collectFlagElements (juce::int64 value, std::vector<int>& indices) const
{
    indices.clear();
    indices.reserve (elements.size());

    int zero = -1;

    for (int i = 0; i < getNumElements(); ++i)
    {
        const auto elementValue = (juce::int64) getElementValue (i);

        // Zero shares no bit with anything and could never pass the test below, so its index is
        // returned separately.
        if (elementValue == 0)
            zero = i;
        else if ((value & elementValue) != 0)
            indices.insert (indices.begin(), i);
    }

    return zero;
}

juce::uint32 EnumerationClass::getFlagsMask() const
{
    if (! getBooleanAttribute ("bitFlags", false))
        return 0;

    juce::uint32 mask = 0;

    for (auto& element : elements)
        mask |= (juce::uint32) element.value;

    return mask;
}

bool EnumerationClass::isValidValue (juce::int32 value) const
{
    if (isPlainClass())
        return true;

    // With elements 1, 2 and 4 the mask is 7: 5 is valid, 8 is not, and 0 is valid even if no
    // element has it.
    if (getBooleanAttribute ("bitFlags", false))
        return ((juce::uint32) value & ~getFlagsMask()) == 0;

    return findElementByValue (value) >= 0;
}

juce::String EnumerationClass::bitFlagsToText (juce::int64 value, ElementText elementText) const
{
    std::vector<int> indices;
    const auto zero = collectFlagElements (value, indices);

    // The zero element speaks only for a value that matches no flag. With a = 1 and c = 4, the
    // value 5 gives "c | a", while 8 gives the zero element's text or "8".
    if (indices.empty())
        return zero >= 0 ? (this->*elementText) (zero) : juce::String ((juce::uint64) value);

    juce::String text;

    for (auto index : indices)
    {
        if (text.isNotEmpty())
            text << " | ";

        text << (this->*elementText) (index);
    }

    return text;
}

} // namespace zek
