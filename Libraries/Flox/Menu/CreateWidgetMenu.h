#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/StringObject.h"

#include <vector>

namespace flox
{

//==============================================================================
/**
    A menu offering one widget-creation command per class of a fixed list, aimed at its target (a
    layout's list of widgets, an owned pointer of a widget). The classes are kept sorted: missing ones
    (null) first, then by friendly name compared by code point (capitals before small letters). With
    disableIfAlreadyExists, the entry of a class the target already holds (exactly that class) is
    dimmed.

    Its name is its description. Variables: description (String), disableIfAlreadyExists (Boolean).
    Message thread only.
*/
class CreateWidgetMenu : public ObjectMenu
{
public:
    CreateWidgetMenu();
    CreateWidgetMenu (zek::Object* target, const std::vector<zek::Class*>& classes,
                      const juce::String& description, bool disableIfAlreadyExists);

    /** The description's text. */
    juce::String getName() const override;

    void fill (ObjectMenuBuilder& builder) override;

    /** The classes offered, in the menu's order. */
    const std::vector<zek::Class*>& getClasses() const noexcept     { return classes; }

    /** Whether a goes before b in the menu: a missing class before any other, then by friendly name. */
    static bool compareOfferedClasses (zek::Class* a, zek::Class* b);

private:
    std::vector<zek::Class*> classes;

public:
    zek::StringObject description;
    zek::Boolean disableIfAlreadyExists;
};

/** The meta-class "CreateWidgetMenu": base "ObjectMenu", concrete; variables description and
    disableIfAlreadyExists. */
class CreateWidgetMenuClass : public zek::CppClassOf<CreateWidgetMenu, CreateWidgetMenuClass>
{
public:
    CreateWidgetMenuClass();
};

} // namespace flox
