#pragma once

#include "Zek/Atomic/StringObject.h"

namespace zek
{

//==============================================================================
/**
    A text that offers a list of choices: fonts, skins, languages, addresses and the like supply
    their own lists by overriding getChoices. Its value is still any text.
*/
class ConfigurableString : public StringObject
{
public:
    ConfigurableString() = default;
    explicit ConfigurableString (const juce::String& initialValue) : StringObject (initialValue) {}

    /** Fills choices with the texts the value may take (replacing what it held). */
    virtual void getChoices (juce::StringArray& choices) const = 0;
    /** The text shown for a choice; the choice itself unless overridden. */
    virtual juce::String getChoiceName (const juce::String& choice) const;
    /** A further description shown with a choice; empty unless overridden. */
    virtual juce::String getChoiceDescription (const juce::String& choice) const;
};

/** The abstract meta-class "ConfigurableString". */
class ConfigurableStringClass : public CppClassOf<ConfigurableString, ConfigurableStringClass>
{
public:
    ConfigurableStringClass();
};

} // namespace zek
