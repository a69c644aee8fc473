/*
 * Extends the general widget menu with commands that put new children into a layout's widget list.
 * The inherited entries come first. The creation commands follow only when the target really is a
 * vector layout, and they are all handed the same list to insert into.
 */
#include "Flox/Menu/VectorLayoutMenu.h"

#include "Flox/Command/WidgetCreateCommand.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Menu/CreateWidgetMenu.h"

namespace flox
{

void VectorLayoutMenu::fill (ObjectMenuBuilder& builder)
{
    WidgetMenu::fill (builder);

    auto* layout = dynamic_cast<VectorLayout*> (getTarget());

    if (layout == nullptr)
        return;

    builder.addSeparator();

    auto* lookAndFeel = FloxLookAndFeel::getInstance();
    auto* widgets = &layout->widgets;

    // The class lists come from the look-and-feel, so without one the three sub-menus are left
    // out, while the two button commands below still appear.
    if (lookAndFeel != nullptr)
    {
        builder.addMenu (new CreateWidgetMenu (widgets, lookAndFeel->getLayoutClasses(), "Create Layout", false), false, true);
        builder.addMenu (new CreateWidgetMenu (widgets, lookAndFeel->getStaticWidgetClasses(), "Create Static Widget", false), false, true);
        builder.addMenu (new CreateWidgetMenu (widgets, lookAndFeel->getNullTargetWidgetClasses(), "Create Value Widget", false), false, true);
    }

    builder.addCommand (new WidgetCreateCommand (widgets, zek::findClass ("Button"), "Create Button", false));
    builder.addCommand (new WidgetCreateCommand (widgets, zek::findClass ("HyperlinkButton"), "Create Hyperlink Button", false));
}

VectorLayoutMenuClass::VectorLayoutMenuClass()
    : CppClassOf ({ "Menu(VectorLayout)" })
{
}

} // namespace flox
