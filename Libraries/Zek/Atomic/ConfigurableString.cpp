/*
 * Supplies the fallbacks for lists of choices: a choice is shown as its own text, without further
 * description.
 */
#include "Zek/Atomic/ConfigurableString.h"

namespace zek
{

juce::String ConfigurableString::getChoiceName (const juce::String& choice) const
{
    return choice;
}

juce::String ConfigurableString::getChoiceDescription (const juce::String&) const
{
    return {};
}

ConfigurableStringClass::ConfigurableStringClass()
    : CppClassOf ({ "String", true })
{
}

} // namespace zek
