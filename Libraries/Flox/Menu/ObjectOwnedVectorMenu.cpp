#include "Flox/Menu/ObjectOwnedVectorMenu.h"

#include "Flox/Command/ClearContainerCommand.h"
#include "Flox/Command/CreateCommand.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Menu/CreateFromPresetsObjectMenu.h"
#include "Flox/Menu/CreateObjectMenu.h"

namespace flox
{

int countMenuEntries (const juce::PopupMenu& popup)
{
    int count = 0;

    for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
        if (! it.getItem().isSeparator)
            ++count;

    return count;
}

bool isDeclaredEditable (const zek::Object& object)
{
    auto* declaration = object.getDeclaration();
    return declaration == nullptr || declaration->getBooleanAttribute ("editable", true);
}

void ObjectOwnedVectorMenu::fill (ObjectMenuBuilder& builder)
{
    auto* vector = getTypedTarget();

    if (vector == nullptr || ! isDeclaredEditable (*vector) || ! vector->isEditable())
        return;

    // Counted on the root popup: nested in another menu's sub-menu, the counts stay equal.
    const int entriesBefore = countMenuEntries (builder.getRootPopup());
    auto* elementClass = vector->getElementClass();

    if (elementClass != nullptr && elementClass->hasAttribute ("presets"))
    {
        builder.addMenu (new CreateFromPresetsObjectMenu (vector, nullptr, {}, {}, juce::String ("presets")));
    }
    else
    {
        auto* creation = new CreateObjectMenu (vector, nullptr, {}, DefaultCreateCommandClass::getInstance(), true, nullptr, false);
        creation->entryPrefix = "Create";
        builder.addMenu (creation);
    }

    const int entriesAfter = countMenuEntries (builder.getRootPopup());

    if (vector->getNumElements() > 0)
        builder.addCommand (new ClearContainerCommand (vector, {}), entriesAfter - entriesBefore > 1, false);
}

ObjectOwnedVectorMenuClass::ObjectOwnedVectorMenuClass()
    : CppClassOf ({ "Menu(ObjectOwnedVector)" })
{
}

} // namespace flox
