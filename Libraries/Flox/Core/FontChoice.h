#pragma once

#include "Zek/Atomic/ConfigurableString.h"

namespace flox
{

//==============================================================================
/** The name of a font family, chosen among the typefaces installed on the machine. */
class FontChoice : public zek::ConfigurableString
{
public:
    FontChoice() = default;
    explicit FontChoice (const juce::String& fontName) : ConfigurableString (fontName) {}

    /** The installed typeface names, one per typeface, in the order JUCE's font list gives them. */
    void getChoices (juce::StringArray& choices) const override;
};

/** The meta-class "FontChoice": no variables; its text is picked, not typed ("editableText" false). */
class FontChoiceClass : public zek::CppClassOf<FontChoice, FontChoiceClass>
{
public:
    FontChoiceClass() : CppClassOf ({ "ConfigurableString", false, { { "editableText", "false" } } }) {}
};

} // namespace flox
