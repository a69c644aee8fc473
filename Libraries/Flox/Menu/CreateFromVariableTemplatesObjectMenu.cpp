/*
 * Adds one preset sub-menu for each owned vector among the target's variables whose element class
 * has the attribute "presets", aimed at the vector itself rather than at this menu's target.
 */
#include "Flox/Menu/CreateFromVariableTemplatesObjectMenu.h"

#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Menu/CreateFromPresetsObjectMenu.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace flox
{

void CreateFromVariableTemplatesObjectMenu::fill (ObjectMenuBuilder& builder)
{
    auto* target = getTarget();

    if (target == nullptr)
        return;

    for (int i = 0; i < target->getNumVariables(); ++i)
    {
        // Variables of other types fail the cast and are passed over, as is a vector without an
        // element class.
        auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (target->getVariable (i));
        auto* elementClass = vector != nullptr ? vector->getElementClass() : nullptr;

        if (elementClass == nullptr || ! elementClass->hasAttribute ("presets"))
            continue;

        // Titled with the vector's name (the menu's name falls back to its target's).
        builder.addMenu (new CreateFromPresetsObjectMenu (vector, nullptr, {}, {}, juce::String ("presets")), false, true);
    }
}

CreateFromVariableTemplatesObjectMenuClass::CreateFromVariableTemplatesObjectMenuClass()
    : CppClassOf ({ "ObjectMenu" })
{
}

} // namespace flox
