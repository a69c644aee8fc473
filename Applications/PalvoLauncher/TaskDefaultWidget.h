#pragma once

#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Zek/Network/Task.h"

namespace launcher
{

//==============================================================================
/**
    The row of one task in the console's task lists, and the default widget of every task: a
    60-pixel band tinted light grey whose whole width is the task's progression bar, with the
    task's status icon, its name in bold and its status message drawn over the bar. The layout is
    the description "TaskDefaultWidget.flox" of this folder, compiled in as the class attribute
    "floxSourceCode"; the row follows the task's changes through the widgets it binds. Message
    thread only.
*/
class TaskDefaultWidget : public flox::DesignedValueWidget<zek::Task>
{
public:
    TaskDefaultWidget();
    ~TaskDefaultWidget() override;
};

/** The meta-class "TaskDefaultWidget": base "DesignedValueWidget(Task)", concrete; the attributes
    "floxSourceCode" and "floxSourceCodeOrigin"; no variables of its own. */
class TaskDefaultWidgetClass : public zek::CppClassOf<TaskDefaultWidget, TaskDefaultWidgetClass>
{
public:
    TaskDefaultWidgetClass();
};

} // namespace launcher
