/*
 * Fills the menu with one command that destroys the target, which is read at each fill rather than
 * stored when the menu is made.
 */
#include "Flox/Menu/ObjectOwnedVectorMemberMenu.h"

#include "Flox/Command/DestroyObjectCommand.h"
#include "Flox/Core/ObjectMenuBuilder.h"

namespace flox
{

void ObjectOwnedVectorMemberMenu::fill (ObjectMenuBuilder& builder)
{
    builder.addCommand (new DestroyObjectCommand (getTarget(), {}), false, false);
}

ObjectOwnedVectorMemberMenuClass::ObjectOwnedVectorMemberMenuClass()
    : CppClassOf ({ "ObjectMenu" })
{
}

} // namespace flox
