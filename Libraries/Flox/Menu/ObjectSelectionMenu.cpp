/*
 * Offers adding to a selection and clearing it, with both commands aimed at the same target and
 * added without looking at what the selection holds.
 */
#include "Flox/Menu/ObjectSelectionMenu.h"

#include "Flox/Command/ClearContainerCommand.h"
#include "Flox/Command/InsertInSelectionCommand.h"
#include "Flox/Core/ObjectMenuBuilder.h"

namespace flox
{

void ObjectSelectionMenu::fill (ObjectMenuBuilder& builder)
{
    auto* selection = getTypedTarget();
    builder.addCommand (new InsertInSelectionCommand (selection), false, false);
    builder.addCommand (new ClearContainerCommand (selection, {}), false, false);
}

ObjectSelectionMenuClass::ObjectSelectionMenuClass()
    : CppClassOf ({ "Menu(ObjectSelection)" })
{
}

} // namespace flox
