/*
 * Maps an element's position to what a button shows of it: the class's label in the current
 * language, and the icon path found through IconPaths.
 */
#include "Flox/ValueWidget/EnumerationElements.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Utilities/IconPaths.h"

namespace flox
{

juce::String getEnumerationElementCaption (zek::EnumerationClass& enumerationClass, int index)
{
    return enumerationClass.getElementLabel (index, getCurrentLanguage());
}

juce::String getEnumerationElementIcon (zek::EnumerationClass& enumerationClass, int index)
{
    return getEnumerationIconPath (&enumerationClass, index);
}

} // namespace flox
