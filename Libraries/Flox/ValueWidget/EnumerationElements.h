#pragma once

#include "Zek/Atomic/EnumerationClass.h"

namespace flox
{

/*
    What the button-based enumeration widgets show of an element, by its position in the class's
    element list: its caption in the current user-interface language (the same as the enumeration
    combo box shows) and its icon in the skin (see getEnumerationIconPath). Message thread.
*/

/** The caption of the element at index for the current language. */
juce::String getEnumerationElementCaption (zek::EnumerationClass& enumerationClass, int index);

/** The skin path of the element's icon: "Enumeration/<class>-<element>.png" when the skin has it, else
    the class's icon ("" when there is none). */
juce::String getEnumerationElementIcon (zek::EnumerationClass& enumerationClass, int index);

} // namespace flox
