/*
 * Gives an element selection its class and its item labels. The class falls back to the Selection
 * template over Element while ElementSelectionClass has no instance.
 */
#include "PalvoSDK/Element/ElementSelection.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

zek::Class* ElementSelection::computeClass()
{
    if (auto* cls = ElementSelectionClass::getInstance())
        return cls;

    return zek::getTemplateClass ("Selection", Element::getStaticClass());
}

juce::String ElementSelection::getItemLabel (int index) const
{
    auto* element = dynamic_cast<Element*> (get (index));

    // An item that is null or no Element gets an empty label.
    if (element == nullptr)
        return {};

    return getNumSelected() < 2 ? element->getShortPath() : element->getName();
}

PALVO_DEFINE_STATIC_CLASS (ElementSelection)

ElementSelectionClass::ElementSelectionClass() : CppClassOf ({ "Selection(Element)", false, {}, {} }) {}

} // namespace palvo
