#pragma once

#include "Flox/Core/ObjectMenu.h"

namespace flox
{

//==============================================================================
/** A menu of the presets of the target's own class (its attribute "presets", named entries): one
    entry per preset, named after it in capitalised words, loading that State into the target.
    Message thread only. */
class SetPresetsObjectMenu : public ObjectMenu
{
public:
    SetPresetsObjectMenu() = default;
    explicit SetPresetsObjectMenu (zek::Object* target) : ObjectMenu (target) {}

    void fill (ObjectMenuBuilder& builder) override;
};

/** The meta-class "SetPresetsObjectMenu": base "ObjectMenu", concrete. */
class SetPresetsObjectMenuClass : public zek::CppClassOf<SetPresetsObjectMenu, SetPresetsObjectMenuClass>
{
public:
    SetPresetsObjectMenuClass();
};

} // namespace flox
