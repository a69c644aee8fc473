/*
 * Gives the console's title bar its behaviour: a change of one of its triggers arrives in
 * variableChanged, is recognised by the variable's address and becomes a call on the target
 * window. The meta-class at the end supplies the compiled-in layout and lists the variables by
 * name and type.
 */
#include "PalvoLauncherToolbar.h"

#include "Zek/Core/Accessor.h"

#include "PalvoLauncherToolbar.flox.h"

namespace launcher
{

PalvoLauncherToolbar::PalvoLauncherToolbar()
{
    // The list type is spelled out because the pointers are of two classes, Trigger and
    // StringObject, from which no common type would be deduced.
    for (auto* variable : std::initializer_list<zek::Object*> { &minimize, &maximize, &close, &softwareVersionString })
        variable->setParent (this);
}

PalvoLauncherToolbar::~PalvoLauncherToolbar()
{
    // Runs while the four variables still exist, as members are destroyed after this body.
    deinitialize();
}

void PalvoLauncherToolbar::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Null while there is no target of the right type; the triggers then have no effect.
    if (auto* window = getTypedTarget())
    {
        // May be null, which the maximize branch checks before use.
        auto* documentWindow = window->getDocumentWindow();

        if (&variable == &minimize)
        {
            window->setMinimised (true);
        }
        else if (&variable == &maximize)
        {
            if (documentWindow != nullptr)
                documentWindow->setFullScreen (! documentWindow->isFullScreen());
        }
        else if (&variable == &close)
        {
            window->closeRequested();
        }
    }

    // Reached for every change, the triggers' included and with or without a target, so the base
    // class misses none.
    DesignedValueWidget::variableChanged (variable, changedObject);
}

//==============================================================================
PalvoLauncherToolbarClass::PalvoLauncherToolbarClass()
    : CppClassOf ({ "DesignedValueWidget(PalvoLauncherMainWindow)", false,
                    { { "floxSourceCode", PalvoLauncherToolbarFloxSource },
                      { "floxSourceCodeOrigin", "\"Applications/PalvoLauncher/PalvoLauncherToolbar.flox\"" } },
                    { ZEK_VARIABLE (PalvoLauncherToolbar, minimize, "Trigger", false),
                      ZEK_VARIABLE (PalvoLauncherToolbar, maximize, "Trigger", false),
                      ZEK_VARIABLE (PalvoLauncherToolbar, close, "Trigger", false),
                      ZEK_VARIABLE (PalvoLauncherToolbar, softwareVersionString, "String", false) } })
{
}

} // namespace launcher
