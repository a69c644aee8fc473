#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Container/ObjectSelection.h"

namespace flox
{

/** The context menu of a selection: "Add" (an object the user picks), then "Clear " + the
    selection's name, offered even while empty (dimmed then). Message thread only. */
class ObjectSelectionMenu : public Menu<zek::ObjectSelection>
{
public:
    ObjectSelectionMenu() = default;
    explicit ObjectSelectionMenu (zek::ObjectSelection* target) : Menu (target) {}

    void fill (ObjectMenuBuilder& builder) override;
};

/** The meta-class "ObjectSelectionMenu": base "Menu(ObjectSelection)", concrete. */
class ObjectSelectionMenuClass : public zek::CppClassOf<ObjectSelectionMenu, ObjectSelectionMenuClass>
{
public:
    ObjectSelectionMenuClass();
};

} // namespace flox
