/*
 * Offers the widget classes that can show or edit a value, each as a command that creates the
 * widget in the menu's target. With includeSubTargets the menu holds sub-menus instead, one for
 * the value and one for each of its variables; these are made with the flag off, so the nesting
 * ends after one level. The look-and-feel decides which classes are offered. chooseWidgetFor uses
 * such a menu as a picker, with a local pointer as the target.
 */
#include "Flox/Menu/CreateValueWidgetMenu.h"

#include "Flox/Command/ValueWidgetCreateCommand.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/Widget.h"

namespace flox
{

namespace
{
    /** The entry name of the value's default widget or editor: plain when the class is the one named
        after the value's class with suffix (or counts as such), else followed by the class's friendly
        name. */
    juce::String valueWidgetEntryName (const juce::String& plain, zek::Class& widgetClass, bool isValuesOwn)
    {
        return isValuesOwn ? plain : plain + ": " + widgetClass.getName();
    }
}

CreateValueWidgetMenu::CreateValueWidgetMenu()
{
    targetValue.setParent (this);
    includeSubTargets.setParent (this);
}

CreateValueWidgetMenu::CreateValueWidgetMenu (zek::Object* target, zek::Object* value, bool subTargets)
    : ObjectMenu (target)
{
    targetValue.setParent (this);
    includeSubTargets.setParent (this);
    targetValue.set (value, false);
    includeSubTargets.setValue (subTargets, zek::Notify::no);
}

Widget* CreateValueWidgetMenu::chooseWidgetFor (zek::Object& object, const Showing& show)
{
    // The menu's commands create their widget in this local pointer, so show must not return
    // before the picked command has run.
    zek::OwnedPointer<Widget> chosen;
    auto* menu = new CreateValueWidgetMenu (&chosen, &object, true);
    // This reference keeps the menu alive while it is shown, even if another holder takes and
    // drops its own in the meantime; the release below lets it go.
    menu->addReference();

    const bool picked = show ? show (*menu) : menu->showAt (-1, -1, false);
    menu->releaseReference();

    // release hands the widget over to the caller. When nothing was picked, the local pointer
    // disposes of whatever it still holds.
    return picked ? chosen.release() : nullptr;
}

juce::String CreateValueWidgetMenu::getName() const
{
    // The value is held weakly, so it can be gone while the menu still exists; the name then falls
    // back to the base class's rule, and fill adds nothing.
    if (auto* value = const_cast<zek::ObjectWeakPointer&> (targetValue).get())
        return value->getName();

    return ObjectMenu::getName();
}

void CreateValueWidgetMenu::fill (ObjectMenuBuilder& builder)
{
    auto* value = targetValue.get();

    if (value == nullptr)
        return;

    if (includeSubTargets.getValue())
    {
        builder.addMenu (new CreateValueWidgetMenu (getTarget(), value, false));

        for (int i = 0; i < value->getNumVariables(); ++i)
            if (auto* variable = value->getVariable (i))
                builder.addMenu (new CreateValueWidgetMenu (getTarget(), variable, false), i == 0, true);

        return;
    }

    addValueWidgetEntries (builder, *value);
}

void CreateValueWidgetMenu::addValueWidgetEntries (ObjectMenuBuilder& builder, zek::Object& value)
{
    auto* lookAndFeel = FloxLookAndFeel::getInstance();
    auto* valueClass = value.getClass();

    if (lookAndFeel == nullptr || valueClass == nullptr)
        return;

    const auto identifier = valueClass->getIdentifierName();
    auto* defaultWidgetClass = lookAndFeel->getDefaultValueWidgetClass (value);
    auto* editorClass = lookAndFeel->getDefaultEditorClass (value);

    if (defaultWidgetClass != nullptr)
    {
        // For the identifier "Boolean", a class BooleanDefaultWidget gives the plain "Default
        // Widget", while a class with the friendly name "Toggle" gives "Default Widget: Toggle".
        const auto name = defaultWidgetClass->getClassExpressionText();
        builder.addCommand (new ValueWidgetCreateCommand (getTarget(), &value, defaultWidgetClass,
                                                          valueWidgetEntryName ("Default Widget", *defaultWidgetClass,
                                                                                name == identifier + "DefaultWidget")));
    }

    if (editorClass != nullptr)
    {
        // An editor class whose name ends in "VariablesEditor" also gets the plain name, whatever
        // the value's class is called.
        const auto name = editorClass->getClassExpressionText();
        builder.addCommand (new ValueWidgetCreateCommand (getTarget(), &value, editorClass,
                                                          valueWidgetEntryName ("Default Editor", *editorClass,
                                                                                name == identifier + "Editor"
                                                                                    || name.endsWith ("VariablesEditor"))));
    }

    // The default widget and the default editor have their entries above, so they are passed over
    // here instead of being listed again.
    for (auto* cls : lookAndFeel->getCreatableValueWidgetClasses (value))
        if (cls != defaultWidgetClass && cls != editorClass)
            builder.addCommand (new ValueWidgetCreateCommand (getTarget(), &value, cls, {}));
}

CreateValueWidgetMenuClass::CreateValueWidgetMenuClass()
    : CppClassOf ({ "ObjectMenu", false, {},
                    { ZEK_VARIABLE (CreateValueWidgetMenu, targetValue, "ObjectWeakPointer", false),
                      ZEK_VARIABLE (CreateValueWidgetMenu, includeSubTargets, "Boolean", false) } })
{
}

} // namespace flox
