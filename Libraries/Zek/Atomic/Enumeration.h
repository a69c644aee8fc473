#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace zek
{

//==============================================================================
/**
    A value holding one element of an enumeration (or, with the attribute "bitFlags", a set of
    elements combined as bits). It stores nothing but a 64-bit value; its meta-class, an
    EnumerationClass, knows the elements and makes every text.

    Values are never rejected: any 64-bit number may be stored, and isValid() tells whether it
    designates an element. Single-valued enumerations are saved as the element's name, flag sets and
    values of the plain class "Enumeration" as integers.

    Declared types derive from it and add nothing; their default constructor passes their meta-class
    and default value.
*/
class Enumeration : public Object
{
public:
    /** A value of the given enumeration class (the plain class when null) holding initialValue. */
    explicit Enumeration (Class* enumerationClass = nullptr, juce::int64 initialValue = 0) noexcept;
    ~Enumeration() override;

    juce::int64 getValue() const noexcept           { return value; }
    /** Stores the value when it differs and then, when notify is yes, signals changed(). */
    void setValue (juce::int64 newValue, Notify notify = Notify::yes);

    /** The enumeration class of this value; null when it has none and no plain class is registered. */
    EnumerationClass* getEnumerationClass() const;
    /** Whether the value is a set of flags: "bitFlags" of the declaration in the parent, else of the class. */
    bool isBitFlags() const;

    /** The display text: captions ("us-en") of single values, capitalised names joined by " | " for
        flag sets, "Invalid value <n>" for a value no element has; the plain class gives the number. */
    juce::String getElementName() const;
    /** Whether the low 32 bits designate an element (bit flags: only known bits). */
    bool isValid() const;

    //==============================================================================
    /** Gives a target without class this class, then the target takes this value. */
    bool copyTo (Object& target) const override;
    /** Also convertible to integers. */
    bool isConvertibleTo (Object& target) override;
    /** The 64-bit values are equal (the classes are not compared). */
    bool equals (const Object& other) const override;
    /** The stored text: the element's name, the flag names joined by " | ", or the number. */
    juce::String toString() const override;
    /** The element's name as a string; flag sets and the plain class as an integer. */
    void exportTo (ObjectExporter& exporter) const override;
    /** An integer is stored as it is; a string is looked up by name (an unknown name is reported as
        "Could not find enumeration element "x"" and gives the class's default value). */
    bool load (ObjectImporter& importer) override;
    /** Same class: the value. An integer: the low 32 bits. Otherwise the generic rule. */
    bool assignTo (Object& target) const override;

private:
    juce::int64 value;

    /** The element index of the value's low 32 bits, or -1. */
    static juce::int32 low32 (juce::int64 v) noexcept   { return (juce::int32) (juce::uint32) (juce::uint64) v; }
};

} // namespace zek
