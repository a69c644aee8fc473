/*
 * Makes the three saved variables children of the state object and describes them to the class
 * system by name and type.
 */
#include "Flox/Window/MainWindowState.h"

namespace flox
{

MainWindowState::MainWindowState()
    : windowState (defaultWindowState)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &windowState, &lastKnownMonitorsDisplayAreas, &mainViewState })
        variable->setParent (this);
}

MainWindowState::~MainWindowState() = default;

// The default attribute repeats the text of defaultWindowState as a quoted string, so a change to
// one has to be made in the other.
MainWindowStateClass::MainWindowStateClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (MainWindowState, windowState, "String", false,
                                    { { "default", "\"fs 0 0 1920 1080\"" } }),
                      ZEK_VARIABLE (MainWindowState, lastKnownMonitorsDisplayAreas, "OwnedVector(PixelRectangle)", false),
                      ZEK_VARIABLE (MainWindowState, mainViewState, "State", false) } })
{
}

} // namespace flox
