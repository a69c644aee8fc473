/*
 * Fills a font setting's choices from JUCE's typeface list, replacing the array's previous
 * contents.
 */
#include "Flox/Core/FontChoice.h"

#include <juce_graphics/juce_graphics.h>

namespace flox
{

void FontChoice::getChoices (juce::StringArray& choices) const
{
    choices = juce::Font::findAllTypefaceNames();
}

} // namespace flox
