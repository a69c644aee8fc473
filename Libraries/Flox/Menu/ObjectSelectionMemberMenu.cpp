/*
 * Offers two removal commands aimed at the same weak pointer; the final flag alone tells them
 * apart, false removing this member and true the others.
 */
#include "Flox/Menu/ObjectSelectionMemberMenu.h"

#include "Flox/Command/RemoveSelectionCommand.h"
#include "Flox/Core/ObjectMenuBuilder.h"

namespace flox
{

void ObjectSelectionMemberMenu::fill (ObjectMenuBuilder& builder)
{
    auto* member = getTypedTarget();
    builder.addCommand (new RemoveSelectionCommand (member, false), false, false);
    builder.addCommand (new RemoveSelectionCommand (member, true), false, false);
}

ObjectSelectionMemberMenuClass::ObjectSelectionMemberMenuClass()
    : CppClassOf ({ "Menu(ObjectWeakPointer)" })
{
}

} // namespace flox
