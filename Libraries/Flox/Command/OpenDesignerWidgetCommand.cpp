/*
 * Builds a designer for a widget from two editors and shows it in a window. The target and the
 * chance of a window are checked before any widget is made. The finished split layout goes to
 * openWindowForCommand(), which destroys it if no hook for opening windows is set.
 */
#include "Flox/Command/OpenDesignerWidgetCommand.h"

#include "Flox/Command/CommandServiceHooks.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Layout/SplitLayout.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

OpenDesignerWidgetCommand::OpenDesignerWidgetCommand() = default;

OpenDesignerWidgetCommand::OpenDesignerWidgetCommand (Widget* widget)
    : Command<Widget> (widget)
{
}

OpenDesignerWidgetCommand::~OpenDesignerWidgetCommand() = default;

void OpenDesignerWidgetCommand::execute (zek::ExecutionContext&)
{
    auto* widget = getTypedTarget();

    if (widget == nullptr || ! canOpenWindowForCommand())
        return;

    auto* editor = createValueWidgetByClassName (editorClassName, widget, nullptr);

    if (editor == nullptr)
        return;

    auto* variablesEditor = createWidget (FloxLookAndFeel::variablesEditorClass.callOr (nullptr), nullptr);

    // An editor without a weak-pointer variable of this name is accepted: the cast gives null and
    // the link is skipped.
    if (auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (editor->findVariable ("variablesEditor")))
        pointer->set (variablesEditor, true);

    editor->caption.setValue ("Design " + widget->getName(), zek::Notify::yes);

    auto* split = new SplitLayout();
    split->setFirst (editor);
    split->setSecond (variablesEditor);
    split->orientation.setValue (zek::Orientation::horizontal, zek::Notify::yes);

    openWindowForCommand ("Designer", split);
}

OpenDesignerWidgetCommandClass::OpenDesignerWidgetCommandClass()
    : CppClassOf ({ "Command(Widget)" })
{
}

} // namespace flox
