#pragma once

#include "Flox/Core/ObjectMenu.h"

namespace flox
{

/** The menu of one element of an owned vector (a row of the vector in a table): its one entry
    deletes the element ("Delete"). Message thread only. */
class ObjectOwnedVectorMemberMenu : public ObjectMenu
{
public:
    ObjectOwnedVectorMemberMenu() = default;
    explicit ObjectOwnedVectorMemberMenu (zek::Object* target) : ObjectMenu (target) {}

    void fill (ObjectMenuBuilder& builder) override;
};

/** The meta-class "ObjectOwnedVectorMemberMenu": base "ObjectMenu", concrete. */
class ObjectOwnedVectorMemberMenuClass : public zek::CppClassOf<ObjectOwnedVectorMemberMenu, ObjectOwnedVectorMemberMenuClass>
{
public:
    ObjectOwnedVectorMemberMenuClass();
};

} // namespace flox
