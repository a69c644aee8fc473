#pragma once

#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Launcher/ProgramLauncher.h"

namespace launcher
{

//==============================================================================
/**
    The remote control of one mirrored launcher, and the default widget of every launcher state:
    the tabs "Installed" (its versions in a selector table), "Tasks" (its tasks, newest in view) and
    "Settings" (its settings, edited through the mirrored space). The layout is the description
    "ProgramLauncherDefaultWidget.flox" of this folder, compiled in as the class attribute
    "floxSourceCode". Message thread only.
*/
class ProgramLauncherDefaultWidget : public flox::DesignedValueWidget<ProgramLauncher>
{
public:
    ProgramLauncherDefaultWidget();
    ~ProgramLauncherDefaultWidget() override;
};

/** The meta-class "ProgramLauncherDefaultWidget": base "DesignedValueWidget(ProgramLauncher)",
    concrete; the attributes "floxSourceCode" and "floxSourceCodeOrigin"; no variables of its own. */
class ProgramLauncherDefaultWidgetClass : public zek::CppClassOf<ProgramLauncherDefaultWidget, ProgramLauncherDefaultWidgetClass>
{
public:
    ProgramLauncherDefaultWidgetClass();
};

} // namespace launcher
