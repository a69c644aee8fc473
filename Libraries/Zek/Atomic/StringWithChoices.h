#pragma once

#include "Zek/Atomic/ConfigurableString.h"

namespace zek
{

//==============================================================================
/**
    A text with its own list of choices (a multiple-choices option). In a saved file it keeps only
    its text; an exported copy that carries a uid (mirroring), or one taken with read-only variables,
    carries its choices too.
*/
class StringWithChoices : public ConfigurableString
{
public:
    StringWithChoices() = default;
    explicit StringWithChoices (const juce::String& initialValue) : ConfigurableString (initialValue) {}

    /** Replaces the choices when the list differs (count or any element), then signals changed()
        when notify is yes. */
    void setChoices (const juce::StringArray& newChoices, Notify notify = Notify::yes);
    const juce::StringArray& getChoiceList() const noexcept  { return choices; }

    /** The index of the first choice equal to text, or -1. */
    int indexOfChoice (const juce::String& text) const;
    /** indexOfChoice of the current text. */
    int getValueIndex() const                                { return indexOfChoice (getValue()); }

    void getChoices (juce::StringArray& result) const override;

    //==============================================================================
    /** When the target is not already equal, copies text and choices and signals its changed() once. */
    bool copyTo (Object& target) const override;
    /** The texts and the choice lists are equal. */
    bool equals (const Object& other) const override;
    /** The text alone, or { value = text, choices = { ... } } when the choices travel (see the class). */
    void exportTo (ObjectExporter& exporter) const override;
    /** Reads either form; a plain string keeps the current choices. One changed() when anything differs. */
    bool load (ObjectImporter& importer) override;
    /** Also convertible to a Percentage (the position of the text among the choices) and to any text. */
    bool isConvertibleTo (Object& target) override;
    /** To a Percentage: (index + 0.5) / count, 0 when the text is not a choice. To a text of another
        class: its text. Otherwise the generic rule. */
    bool assignTo (Object& target) const override;

private:
    juce::StringArray choices;
};

/** The meta-class "StringWithChoices": friendlyName "Multiple-choices option". */
class StringWithChoicesClass : public CppClassOf<StringWithChoices, StringWithChoicesClass>
{
public:
    StringWithChoicesClass();
};

} // namespace zek
