/*
 * Keeps an enumeration value as a bare 64-bit number and asks its meta-class for whatever concerns
 * elements: names, captions, flags and validity. Text, export and load first settle whether the
 * value is a plain number, a flag set or a single element, and branch on that. Element look-ups
 * see only the low 32 bits, while storage, comparison and integer export use all 64. Loading,
 * copying and assigning to another enumeration of the same class end in the same setter, so an
 * unchanged value signals nothing.
 */
#include "Zek/Atomic/Enumeration.h"

#include "Zek/Atomic/Integer.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

namespace
{
    // A value whose class can't be found is treated like the plain class, so callers may use cls
    // freely once this returns false.
    bool isPlain (const EnumerationClass* cls) noexcept
    {
        return cls == nullptr || cls->isPlainClass();
    }

    bool inheritsFromClassNamed (Object& object, const char* name)
    {
        auto* cls = object.getClass();
        auto* named = findClass (name);
        return cls != nullptr && named != nullptr && cls->inheritsFrom (named);
    }
}

Enumeration::Enumeration (Class* enumerationClass, juce::int64 initialValue) noexcept
    : Object (enumerationClass), value (initialValue)
{
}

Enumeration::~Enumeration() = default;

void Enumeration::setValue (juce::int64 newValue, Notify notify)
{
    if (value == newValue)
        return;

    // Stored before changed() runs, so whoever reacts to the signal already reads the new value.
    value = newValue;

    if (notify == Notify::yes)
        changed();
}

EnumerationClass* Enumeration::getEnumerationClass() const
{
    // A value made without class finds "Enumeration" (its type name) in the registry.
    return dynamic_cast<EnumerationClass*> (const_cast<Enumeration&> (*this).getClass());
}

bool Enumeration::isBitFlags() const
{
    auto* cls = getEnumerationClass();
    return cls != nullptr && cls->getBooleanAttribute (getDeclaration(), "bitFlags", false);
}

//==============================================================================
juce::String Enumeration::toString() const
{
    auto* cls = getEnumerationClass();

    if (isPlain (cls))
        return juce::String (low32 (value));

    if (isBitFlags())
        return cls->bitFlagsToText (value, &EnumerationClass::elementToString);

    // 0x100000002 is looked up as 2 and shows that element's name; without a match the whole
    // 64-bit value is printed unsigned.
    const auto index = cls->findElementByValue (low32 (value));
    return index >= 0 ? cls->getElement (index).name : juce::String ((juce::uint64) value);
}

juce::String Enumeration::getElementName() const
{
    auto* cls = getEnumerationClass();

    if (isPlain (cls))
        return juce::String (low32 (value));

    if (isBitFlags())
        return cls->bitFlagsToText (value, &EnumerationClass::getElementFriendlyName);

    const auto index = cls->findElementByValue (low32 (value));
    return index >= 0 ? cls->getElementLabel (index, "us-en") : "Invalid value " + juce::String ((juce::uint64) value);
}

bool Enumeration::isValid() const
{
    auto* cls = getEnumerationClass();
    return cls == nullptr || cls->isValidValue (low32 (value));
}

//==============================================================================
bool Enumeration::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<Enumeration*> (&target);

    if (other == nullptr)
        return false;

    // The class goes first: setValue() signals the change, and a reader reacting to it needs the
    // class to find the element.
    copyClassTo (target);
    other->setValue (value, Notify::yes);
    return true;
}

bool Enumeration::isConvertibleTo (Object& target)
{
    if (inheritsFromClassNamed (target, "Integer"))
        return true;

    return Object::isConvertibleTo (target);
}

bool Enumeration::equals (const Object& other) const
{
    auto* enumeration = dynamic_cast<const Enumeration*> (&other);
    return enumeration != nullptr && enumeration->value == value;
}

void Enumeration::exportTo (ObjectExporter& exporter) const
{
    auto* cls = getEnumerationClass();

    // load() matches a string against one element name as a whole, so a joined text such as "b |
    // a" would not be found again; flag sets therefore travel as integers.
    if (! isPlain (cls) && ! isBitFlags())
        exporter.writeString (toString());
    else
        exporter.writeInteger (value);
}

bool Enumeration::load (ObjectImporter& importer)
{
    if (importer.getStateType() == State::Type::integer)
    {
        juce::int64 number = 0;
        importer.readInteger (number);
        setValue (number, Notify::yes);
        return true;
    }

    juce::String text;

    if (! importer.readString (text))
        return false;

    auto* cls = getEnumerationClass();
    const auto index = cls != nullptr ? cls->findElementByName (text) : -1;
    juce::int64 newValue = 0;

    if (index >= 0)
    {
        newValue = (juce::int64) cls->getElementValue (index);
    }
    else
    {
        // An unknown name is reported, yet loading still succeeds with the default object's value,
        // or 0 when there is no such object.
        const auto className = cls != nullptr ? cls->getClassExpressionText() : getClassName();
        importer.reportError (className + "::load", "Could not find enumeration element " + text.quoted());

        if (cls != nullptr)
            if (auto* defaultValue = dynamic_cast<Enumeration*> (cls->getDefaultObject()))
                newValue = defaultValue->value;
    }

    setValue (newValue, Notify::yes);
    return true;
}

bool Enumeration::assignTo (Object& target) const
{
    auto& self = const_cast<Enumeration&> (*this);

    if (auto* other = dynamic_cast<Enumeration*> (&target))
    {
        // The same number means different elements in different enumerations, so the value passes
        // directly only between identical classes; other pairs go on to the rules below.
        if (other->getClass() == self.getClass())
        {
            other->setValue (value, Notify::yes);
            return true;
        }
    }

    if (inheritsFromClassNamed (target, "Integer"))
    {
        if (auto* integer = dynamic_cast<Integer*> (&target))
        {
            integer->setValue (low32 (value), Notify::yes);
            return true;
        }
    }

    return Object::assignTo (target);
}

} // namespace zek
