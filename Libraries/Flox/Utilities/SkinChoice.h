#pragma once

#include "Zek/Atomic/ConfigurableString.h"

#include <functional>

namespace flox
{

//==============================================================================
/**
    The name of the chosen skin. Its choices are the skins the UI service lists, given through a
    provider that the service installs; without one the only choice is "Default".
*/
class SkinChoice : public zek::ConfigurableString
{
public:
    SkinChoice() = default;
    explicit SkinChoice (const juce::String& skinName) : ConfigurableString (skinName) {}

    void getChoices (juce::StringArray& choices) const override;
    /** "Skin". */
    juce::String getName() const override       { return "Skin"; }

    /** Appends the names of the skins to a list. */
    using ChoicesProvider = std::function<void (juce::StringArray&)>;
    /** Installs the provider (an empty one removes it). Message thread. */
    static void setChoicesProvider (ChoicesProvider provider);
};

/** The meta-class "SkinChoice": no variables; creates an empty choice. */
class SkinChoiceClass : public zek::CppClassOf<SkinChoice, SkinChoiceClass>
{
public:
    SkinChoiceClass() : CppClassOf ({ "ConfigurableString" }) {}
};

} // namespace flox
