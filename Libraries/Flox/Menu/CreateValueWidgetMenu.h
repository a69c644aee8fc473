#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <functional>

namespace flox
{

//==============================================================================
/**
    A menu offering the value widgets and editors that can show one object (targetValue), each
    entry creating its widget in the menu's target (the widget that receives it): "Default Widget"
    (or "Default Widget: " + the class's friendly name when the look-and-feel's default widget class
    is not the one named after the value's class), "Default Editor" likewise (an editor named
    "...VariablesEditor" counts as the value's own), then every other value-widget class that accepts
    the value, under its own caption.

    With includeSubTargets, the menu offers those entries for the value itself, then, after a
    separator, one sub-menu of the same kind per variable of the value, titled with its name.

    Its name is the value's name. Variables: targetValue (ObjectWeakPointer), includeSubTargets
    (Boolean). Message thread only.
*/
class CreateValueWidgetMenu : public ObjectMenu
{
public:
    CreateValueWidgetMenu();
    CreateValueWidgetMenu (zek::Object* target, zek::Object* targetValue, bool includeSubTargets);

    /** The name of the object targetValue points to (the menu's own name without one). */
    juce::String getName() const override;

    void fill (ObjectMenuBuilder& builder) override;

    /** How a menu is shown to the user: true when an entry was chosen (and has run). */
    using Showing = std::function<bool (ObjectMenu& menu)>;

    /** The widget that an object dropped where a widget goes becomes: this menu over the object,
        sub-targets included, filling a temporary owned pointer, shown by show (at the mouse and
        modally by default). The widget chosen, given up by the pointer to the caller, or null when
        nothing was chosen. */
    static Widget* chooseWidgetFor (zek::Object& object, const Showing& show = {});

    zek::ObjectWeakPointer targetValue;
    zek::Boolean includeSubTargets;

private:
    void addValueWidgetEntries (ObjectMenuBuilder& builder, zek::Object& value);
};

/** The meta-class "CreateValueWidgetMenu": base "ObjectMenu", concrete; variables targetValue and
    includeSubTargets. */
class CreateValueWidgetMenuClass : public zek::CppClassOf<CreateValueWidgetMenu, CreateValueWidgetMenuClass>
{
public:
    CreateValueWidgetMenuClass();
};

} // namespace flox
