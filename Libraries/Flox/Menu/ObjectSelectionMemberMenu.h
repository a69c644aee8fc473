#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

/** The menu of one member of a selection, aimed at the selection's own weak pointer to it:
    "Remove from selection", then "Remove all but this". Message thread only. */
class ObjectSelectionMemberMenu : public Menu<zek::ObjectWeakPointer>
{
public:
    ObjectSelectionMemberMenu() = default;
    explicit ObjectSelectionMemberMenu (zek::ObjectWeakPointer* target) : Menu (target) {}

    void fill (ObjectMenuBuilder& builder) override;
};

/** The meta-class "ObjectSelectionMemberMenu": base "Menu(ObjectWeakPointer)", concrete. */
class ObjectSelectionMemberMenuClass : public zek::CppClassOf<ObjectSelectionMemberMenu, ObjectSelectionMemberMenuClass>
{
public:
    ObjectSelectionMemberMenuClass();
};

} // namespace flox
