/*
 * Connects the launcher widget to its layout: the class adds no behaviour, and the meta-class
 * carries the layout text as an attribute. The origin attribute's value includes its own quotation
 * marks, as part of the string.
 */
#include "Launcher/UI/ProgramLauncherDefaultWidget.h"

#include "ProgramLauncherDefaultWidget.flox.h"

namespace launcher
{

ProgramLauncherDefaultWidget::ProgramLauncherDefaultWidget() = default;
ProgramLauncherDefaultWidget::~ProgramLauncherDefaultWidget() = default;

//==============================================================================
ProgramLauncherDefaultWidgetClass::ProgramLauncherDefaultWidgetClass()
    : CppClassOf ({ "DesignedValueWidget(ProgramLauncher)", false,
                    { { "floxSourceCode", ProgramLauncherDefaultWidgetFloxSource },
                      { "floxSourceCodeOrigin", "\"Libraries/Launcher/UI/ProgramLauncherDefaultWidget.flox\"" } },
                    {} })
{
}

} // namespace launcher
