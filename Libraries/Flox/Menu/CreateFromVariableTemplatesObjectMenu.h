#pragma once

#include "Flox/Core/ObjectMenu.h"

namespace flox
{

//==============================================================================
/** A menu holding, for each owned vector among the target's variables (in declaration order) whose
    element class declares "presets", a sub-menu of those presets titled with the vector's name.
    Message thread only. */
class CreateFromVariableTemplatesObjectMenu : public ObjectMenu
{
public:
    CreateFromVariableTemplatesObjectMenu() = default;
    explicit CreateFromVariableTemplatesObjectMenu (zek::Object* target) : ObjectMenu (target) {}

    void fill (ObjectMenuBuilder& builder) override;
};

/** The meta-class "CreateFromVariableTemplatesObjectMenu": base "ObjectMenu", concrete. */
class CreateFromVariableTemplatesObjectMenuClass : public zek::CppClassOf<CreateFromVariableTemplatesObjectMenu, CreateFromVariableTemplatesObjectMenuClass>
{
public:
    CreateFromVariableTemplatesObjectMenuClass();
};

} // namespace flox
