#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Container/ObjectOwnedVector.h"

namespace flox
{

//==============================================================================
/**
    The context menu of an owned vector: entries creating an element (from the element class's
    "presets" when it has them, else one per creatable class, each reading "Create " + its caption),
    then, while the vector holds something, the entry clearing it. The clear entry is set apart by a
    separator when the creation part added two or more entries to the root popup.

    A vector that is not editable, or whose declaration in its parent says "editable" false, gets no
    entry at all (so no menu is shown). Message thread only.
*/
class ObjectOwnedVectorMenu : public Menu<zek::ObjectOwnedVector>
{
public:
    ObjectOwnedVectorMenu() = default;
    explicit ObjectOwnedVectorMenu (zek::ObjectOwnedVector* target) : Menu (target) {}

    void fill (ObjectMenuBuilder& builder) override;
};

/** The meta-class "ObjectOwnedVectorMenu": base "Menu(ObjectOwnedVector)", concrete. */
class ObjectOwnedVectorMenuClass : public zek::CppClassOf<ObjectOwnedVectorMenu, ObjectOwnedVectorMenuClass>
{
public:
    ObjectOwnedVectorMenuClass();
};

} // namespace flox
