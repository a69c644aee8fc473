/*
 * Binds the shared task list to "ValueWidget(OwnedVector(Task))" through the meta-class, adding no
 * behaviour.
 */
#include "Launcher/UI/LauncherTasksWidget.h"

namespace launcher
{

LauncherTasksWidget::LauncherTasksWidget() = default;
LauncherTasksWidget::~LauncherTasksWidget() = default;

LauncherTasksWidgetClass::LauncherTasksWidgetClass()
    : CppClassOf ({ "ValueWidget(OwnedVector(Task))", false, {}, {} })
{
}

} // namespace launcher
