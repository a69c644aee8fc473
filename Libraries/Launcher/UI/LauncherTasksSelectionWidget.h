#pragma once

#include "Launcher/UI/LauncherTasksBaseWidget.h"

namespace launcher
{

//==============================================================================
/**
    The task rows of a selection of tasks (every task the console knows of), in the selection's
    order, the newest scrolled into view; see LauncherTasksBaseWidget. Message thread only.
*/
class LauncherTasksSelectionWidget : public LauncherTasksBaseWidget<zek::Selection<zek::Task>>
{
public:
    LauncherTasksSelectionWidget();
    ~LauncherTasksSelectionWidget() override;
};

/** The meta-class "LauncherTasksSelectionWidget": base "ValueWidget(Selection(Task))", concrete,
    nothing declared of its own. */
class LauncherTasksSelectionWidgetClass : public zek::CppClassOf<LauncherTasksSelectionWidget, LauncherTasksSelectionWidgetClass>
{
public:
    LauncherTasksSelectionWidgetClass();
};

} // namespace launcher
