#pragma once

#include "Zek/Core/Hook.h"

namespace zek
{
class Class;
class Object;
class ObjectSelection;
}

namespace flox
{

/** The entry to designed widgets for the modules before the value-widget library, which holds them:
    the value-widget library installs these hooks while it is registered.

    reloadDesignedWidgetClass (cls): reads cls's description again from its source file and rebuilds
    every live instance of exactly cls (the widget command "Reload all instances of designed widget");
    false for a null class.
    isDesignedWidget (object): whether object is a designed widget. */
inline zek::Hook<bool (zek::Class* cls)> reloadDesignedWidgetClass;
inline zek::Hook<bool (zek::Object* object)> isDesignedWidget;

/** The designed widgets of the current UI service (FloxService::designedWidgets), or null without one:
    the library "Flox" installs it while it is registered. Message thread only. */
inline zek::Hook<zek::ObjectSelection* ()> currentServiceDesignedWidgets;

} // namespace flox
