#include "TaskDefaultWidget.h"

#include "TaskDefaultWidget.flox.h"

namespace launcher
{

TaskDefaultWidget::TaskDefaultWidget() = default;
TaskDefaultWidget::~TaskDefaultWidget() = default;

//==============================================================================
TaskDefaultWidgetClass::TaskDefaultWidgetClass()
    : CppClassOf ({ "DesignedValueWidget(Task)", false,
                    { { "floxSourceCode", TaskDefaultWidgetFloxSource },
                      { "floxSourceCodeOrigin", "\"Applications/PalvoLauncher/TaskDefaultWidget.flox\"" } },
                    {} })
{
}

} // namespace launcher
