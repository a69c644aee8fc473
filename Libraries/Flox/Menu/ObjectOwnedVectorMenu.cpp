#include "Flox/Menu/ObjectOwnedVectorMenu.h"

#include "Flox/Command/ClearContainerCommand.h"
#include "Flox/Command/CreateCommand.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Menu/CreateFromPresetsObjectMenu.h"
#include "Flox/Menu/CreateObjectMenu.h"

namespace flox
{

namespace
{
    /** The entries of popup's own level, separators not counted. */
    int countVectorMenuRootEntries (const juce::PopupMenu& popup)
    {
        int count = 0;

        for (juce::PopupMenu::MenuItemIterator it (popup); it.next();)
            if (! it.getItem().isSeparator)
                ++count;

        return count;
    }

    /** False when the vector is held under a declaration whose attribute "editable" is false. */
    bool isVectorDeclaredEditable (const zek::Object& vector)
    {
        auto* declaration = vector.getDeclaration();
        return declaration == nullptr || declaration->getBooleanAttribute ("editable", true);
    }
}

void ObjectOwnedVectorMenu::fill (ObjectMenuBuilder& builder)
{
    auto* vector = getTypedTarget();

    if (vector == nullptr || ! isVectorDeclaredEditable (*vector) || ! vector->isEditable())
        return;

    // Counted on the root popup: nested in another menu's sub-menu, the counts stay equal.
    const int entriesBefore = countVectorMenuRootEntries (builder.getRootPopup());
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

    const int entriesAfter = countVectorMenuRootEntries (builder.getRootPopup());

    if (vector->getNumElements() > 0)
        builder.addCommand (new ClearContainerCommand (vector, {}), entriesAfter - entriesBefore > 1, false);
}

ObjectOwnedVectorMenuClass::ObjectOwnedVectorMenuClass()
    : CppClassOf ({ "Menu(ObjectOwnedVector)" })
{
}

} // namespace flox
