#pragma once

#include "Zek/Atomic/ConfigurableString.h"

namespace flox
{

//==============================================================================
/** The language tag of the user interface's texts; the system's texts are in "us-en". */
class LanguageChoice : public zek::ConfigurableString
{
public:
    LanguageChoice() = default;
    explicit LanguageChoice (const juce::String& language) : ConfigurableString (language) {}

    void getChoices (juce::StringArray& choices) const override;
    /** "Language". */
    juce::String getName() const override       { return "Language"; }
};

/** The meta-class "LanguageChoice": no variables; creates an empty choice. */
class LanguageChoiceClass : public zek::CppClassOf<LanguageChoice, LanguageChoiceClass>
{
public:
    LanguageChoiceClass() : CppClassOf ({ "ConfigurableString" }) {}
};

} // namespace flox
