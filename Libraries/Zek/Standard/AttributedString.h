#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Core/Class.h"

#include <juce_graphics/juce_graphics.h>

namespace zek
{

//==============================================================================
/**
    A reflected value holding a JUCE attributed string: text, line spacing, justification, word wrap,
    reading direction and attributes (character ranges with a font and a colour). Only the text is
    saved and loaded; fonts, colours and layout live with the value in memory.

    The text is the identity of the value: setting a value whose text equals the stored one changes
    nothing, whatever its other parts.
*/
class AttributedString : public Object
{
public:
    /** An empty text. */
    AttributedString();
    /** The given text with line spacing 0, word wrap by word, natural reading direction, justified
        centred, the whole text in opaque white. */
    explicit AttributedString (const juce::String& text);
    /** A copy of value. */
    explicit AttributedString (const juce::AttributedString& value);

    const juce::AttributedString& getAttributedString() const noexcept  { return value; }
    const juce::String& getText() const noexcept                        { return value.getText(); }

    /** When value's text differs from the stored text, takes every part of value and, with notify,
        signals one change; when the texts are equal, nothing changes. */
    void setAttributedString (const juce::AttributedString& newValue, Notify notify = Notify::yes);

    /** When text differs, it becomes the text (the attributes keep their ranges, as JUCE adjusts
        them) and, with notify, one change is signalled. */
    void setText (const juce::String& text, Notify notify = Notify::yes);

    //==============================================================================
    /** Gives the target this class when it has none, then setAttributedString on it (notified).
        False for a target that is not an attributed string. */
    bool copyTo (Object& target) const override;
    /** The texts are equal. */
    bool equals (const Object& other) const override;
    /** The text. */
    juce::String toString() const override;
    /** The text as one string State. */
    void exportTo (ObjectExporter& exporter) const override;
    /** Reads one string State and applies setText with notification. */
    bool load (ObjectImporter& importer) override;

private:
    juce::AttributedString value;
};

/** The meta-class "AttributedString": base "Object", no variables (a native value). */
class AttributedStringClass : public CppClassOf<AttributedString, AttributedStringClass>
{
public:
    AttributedStringClass();
};

} // namespace zek
