/*
 * Fills the list of skin names through one provider function that every choice shares; the list is
 * emptied first, because the provider only appends to it.
 */
#include "Flox/Utilities/SkinChoice.h"

namespace flox
{

namespace
{
    SkinChoice::ChoicesProvider& choicesProvider()
    {
        static SkinChoice::ChoicesProvider provider;
        return provider;
    }
}

void SkinChoice::setChoicesProvider (ChoicesProvider provider)
{
    choicesProvider() = std::move (provider);
}

void SkinChoice::getChoices (juce::StringArray& choices) const
{
    choices.clear();

    if (auto& provider = choicesProvider())
        provider (choices);
    else
        choices.add ("Default");
}

} // namespace flox
