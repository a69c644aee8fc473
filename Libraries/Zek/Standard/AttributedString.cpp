#include "Zek/Standard/AttributedString.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

namespace
{
    /** The look every new attributed string starts with: centred, wrapped by word, white. */
    juce::AttributedString makeDefaultAttributedString (const juce::String& text)
    {
        juce::AttributedString result;
        result.setLineSpacing (0.0f);
        result.setWordWrap (juce::AttributedString::byWord);
        result.setReadingDirection (juce::AttributedString::natural);
        result.setJustification (juce::Justification (juce::Justification::centred));

        // Even an empty text gets its (empty) white run: a text set or loaded later extends the last
        // run, and without one JUCE would start a black one. The font is JUCE's default font named
        // explicitly, which equals juce::Font() without reaching the process-wide typeface cache
        // that every default instance would otherwise create.
        const juce::Font defaultFont (juce::Font::getDefaultSansSerifFontName(), juce::Font::getDefaultStyle(), 14.0f);
        result.append (text, defaultFont, juce::Colour (0xffffffff));

        return result;
    }
}

AttributedString::AttributedString()
    : value (makeDefaultAttributedString ({}))
{
}

AttributedString::AttributedString (const juce::String& text)
    : value (makeDefaultAttributedString (text))
{
}

AttributedString::AttributedString (const juce::AttributedString& initialValue)
    : value (initialValue)
{
}

void AttributedString::setAttributedString (const juce::AttributedString& newValue, Notify notify)
{
    // The text is what identifies the value (it is all that is saved): a value with the same text is
    // the same value, and its fonts and colours do not overwrite the ones chosen here.
    if (newValue.getText() == value.getText())
        return;

    value = newValue;

    if (notify == Notify::yes)
        changed();
}

void AttributedString::setText (const juce::String& text, Notify notify)
{
    if (text == value.getText())
        return;

    value.setText (text);

    if (notify == Notify::yes)
        changed();
}

bool AttributedString::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<AttributedString*> (&target);

    if (other == nullptr)
        return false;

    copyClassTo (target);
    other->setAttributedString (value, Notify::yes);
    return true;
}

bool AttributedString::equals (const Object& other) const
{
    auto* string = dynamic_cast<const AttributedString*> (&other);
    return string != nullptr && string->value.getText() == value.getText();
}

juce::String AttributedString::toString() const
{
    return value.getText();
}

void AttributedString::exportTo (ObjectExporter& exporter) const
{
    exporter.writeString (value.getText());
}

bool AttributedString::load (ObjectImporter& importer)
{
    juce::String text;

    if (! importer.readString (text))
        return false;

    setText (text, Notify::yes);
    return true;
}

AttributedStringClass::AttributedStringClass()
    : CppClassOf ({ "Object" })
{
}

} // namespace zek
