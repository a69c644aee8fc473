#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Core/Class.h"

namespace zek
{

//==============================================================================
/**
    A reflected text value, registered under the class name "String". Its State form is a bare string.
    Like every object it belongs to the thread that owns its tree.
*/
class StringObject : public Object
{
public:
    StringObject() = default;
    explicit StringObject (const juce::String& initialValue) : value (initialValue) {}

    const juce::String& getValue() const noexcept   { return value; }
    /** Stores the text when it differs (exact, case-sensitive comparison) and then, when notify is
        yes, signals changed(). An equal text changes and signals nothing. */
    void setValue (const juce::String& newValue, Notify notify = Notify::yes);

    /** Short forms of getValue and setValue. */
    const juce::String& get() const noexcept        { return value; }
    void set (const juce::String& newValue, Notify notify = Notify::yes)   { setValue (newValue, notify); }

    //==============================================================================
    /** "String" for a plain text; subclasses report their own class name. */
    juce::String getClassName() const override;

    /** Gives a target of this type without class this class, then sets the target's text (with
        notification). False for a target that is not a text. */
    bool copyTo (Object& target) const override;
    /** The texts are equal (the class is not compared). */
    bool equals (const Object& other) const override;
    /** The text itself. */
    juce::String toString() const override;
    /** Writes the text as a string State. */
    void exportTo (ObjectExporter& exporter) const override;
    /** Reads a string State (a wrong type is reported by the importer and gives false). */
    bool load (ObjectImporter& importer) override;
    /** Any text can be assigned from any other text. */
    bool canAssignFrom (const Object& source) const override;
    bool assignFrom (const Object& source) override;

private:
    juce::String value;
};

/** The meta-class "String": friendlyName "Text", learnable. */
class StringObjectClass : public CppClassOf<StringObject, StringObjectClass>
{
public:
    StringObjectClass();
};

} // namespace zek
