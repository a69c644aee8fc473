/*
 * Binds the shared task list to the value type "ValueWidget(Selection(Task))" through the
 * meta-class, adding no behaviour of its own.
 */
#include "Launcher/UI/LauncherTasksSelectionWidget.h"

namespace launcher
{

LauncherTasksSelectionWidget::LauncherTasksSelectionWidget() = default;
LauncherTasksSelectionWidget::~LauncherTasksSelectionWidget() = default;

LauncherTasksSelectionWidgetClass::LauncherTasksSelectionWidgetClass()
    : CppClassOf ({ "ValueWidget(Selection(Task))", false, {}, {} })
{
}

} // namespace launcher
