/*
 * Turns a list of classes into widget-creation commands. The constructor stores the settings and
 * sorts the list once; fill then walks it in that order and reads the dimming flag anew, so a
 * later change of the variable shows at the next fill.
 */
#include "Flox/Menu/CreateWidgetMenu.h"

#include "Flox/Command/WidgetCreateCommand.h"
#include "Flox/Core/ObjectMenuBuilder.h"

#include <algorithm>

namespace flox
{

CreateWidgetMenu::CreateWidgetMenu()
{
    description.setParent (this);
    disableIfAlreadyExists.setParent (this);
}

CreateWidgetMenu::CreateWidgetMenu (zek::Object* target, const std::vector<zek::Class*>& offered,
                                    const juce::String& text, bool disable)
    : ObjectMenu (target),
      classes (offered)
{
    description.setParent (this);
    disableIfAlreadyExists.setParent (this);
    description.setValue (text, zek::Notify::no);
    disableIfAlreadyExists.setValue (disable, zek::Notify::no);

    // Stable, so classes of equal name keep the order in which they were offered.
    std::stable_sort (classes.begin(), classes.end(), compareOfferedClasses);
}

bool CreateWidgetMenu::compareOfferedClasses (zek::Class* a, zek::Class* b)
{
    // A null goes before a class, and two nulls count as equal (false both ways), which keeps the
    // strict weak ordering that std::stable_sort requires and keeps getName() off a null pointer.
    if (a == nullptr || b == nullptr)
        return a == nullptr && b != nullptr;

    // Code-point order on purpose: capitals come before every small letter.
    return a->getName().compare (b->getName()) < 0;
}

juce::String CreateWidgetMenu::getName() const
{
    return description.getValue();
}

void CreateWidgetMenu::fill (ObjectMenuBuilder& builder)
{
    for (auto* cls : classes)
        builder.addCommand (new WidgetCreateCommand (getTarget(), cls, {}, disableIfAlreadyExists.getValue()));
}

CreateWidgetMenuClass::CreateWidgetMenuClass()
    : CppClassOf ({ "ObjectMenu", false, {},
                    { ZEK_VARIABLE (CreateWidgetMenu, description, "String", false),
                      ZEK_VARIABLE (CreateWidgetMenu, disableIfAlreadyExists, "Boolean", false) } })
{
}

} // namespace flox
