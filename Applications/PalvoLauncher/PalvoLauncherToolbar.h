#pragma once

#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "PalvoLauncherMainWindow.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Atomic/Trigger.h"

namespace launcher
{

//==============================================================================
/**
    The console's title bar: the product image, the version text and three window buttons
    (minimise, maximise, close), over the main window (its target). The main window has no title
    bar of its own: this toolbar stands in for it. The layout is the description
    "PalvoLauncherToolbar.flox" of this folder, compiled in as the class attribute "floxSourceCode".

    Firing minimize minimises the target's JUCE window; maximize switches it between full screen and
    its previous bounds; close is the target's close request (which hides the console window). The
    triggers do nothing while the target is not a PalvoLauncherMainWindow.

    Variables, after those of the designed widget, none with attributes: minimize, maximize, close
    (Trigger) and softwareVersionString (String, set by the console service once). Message thread only.
*/
class PalvoLauncherToolbar : public flox::DesignedValueWidget<PalvoLauncherMainWindow>
{
public:
    PalvoLauncherToolbar();
    ~PalvoLauncherToolbar() override;

    zek::Trigger minimize;
    zek::Trigger maximize;
    zek::Trigger close;
    zek::StringObject softwareVersionString;

    /** The three triggers act on the target window (see the class); then the base handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
};

/** The meta-class "PalvoLauncherToolbar": base "DesignedValueWidget(PalvoLauncherMainWindow)", not
    abstract; the attributes "floxSourceCode" and "floxSourceCodeOrigin"; the variables minimize,
    maximize, close (Trigger) and softwareVersionString (String). */
class PalvoLauncherToolbarClass : public zek::CppClassOf<PalvoLauncherToolbar, PalvoLauncherToolbarClass>
{
public:
    PalvoLauncherToolbarClass();
};

} // namespace launcher
