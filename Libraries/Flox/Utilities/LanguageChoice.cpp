/*
 * Replaces the caller's list of choices with one tag, "us-en".
 */
#include "Flox/Utilities/LanguageChoice.h"

namespace flox
{

void LanguageChoice::getChoices (juce::StringArray& choices) const
{
    choices = juce::StringArray ("us-en");
}

} // namespace flox
