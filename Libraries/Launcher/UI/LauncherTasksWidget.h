#pragma once

#include "Launcher/UI/LauncherTasksBaseWidget.h"

namespace launcher
{

//==============================================================================
/**
    The task rows of an owned vector of tasks (the console's own tasks, a launcher's tasks), the
    newest scrolled into view; see LauncherTasksBaseWidget. Message thread only.
*/
class LauncherTasksWidget : public LauncherTasksBaseWidget<zek::OwnedVector<zek::Task>>
{
public:
    LauncherTasksWidget();
    ~LauncherTasksWidget() override;
};

/** The meta-class "LauncherTasksWidget": base "ValueWidget(OwnedVector(Task))", concrete, nothing
    declared of its own. */
class LauncherTasksWidgetClass : public zek::CppClassOf<LauncherTasksWidget, LauncherTasksWidgetClass>
{
public:
    LauncherTasksWidgetClass();
};

} // namespace launcher
