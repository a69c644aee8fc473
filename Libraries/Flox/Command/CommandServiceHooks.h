#pragma once

#include "Zek/Core/Hook.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace zek
{
class ExecutionContext;
class Object;
class ObjectSelection;
}

namespace flox
{

class ObjectCommand;
class Widget;

//==============================================================================
// What the creation, deletion and drag-and-drop commands ask of the running UI service. The
// application library (which knows the service) installs them; without it, nothing is selected, a
// move is not announced, a deletion is accepted and a copy is made through a State with new uids.
// The notifications answer whether a service took them.

/** A command or widget (source) has created or chosen object: the service may select it. */
inline zek::Hook<bool (zek::Object* source, zek::Object* object)> selectObjectHook;
/** A command or widget (source) leaves selection behind: the service may select it. */
inline zek::Hook<bool (zek::Object* source, zek::ObjectSelection& selection)> selectObjectsHook;
/** object is about to move into vector, dropped on widget (may be null). */
inline zek::Hook<bool (Widget* widget, zek::Object& object, zek::Object& vector)> objectMovingHook;
/** A copy of source made under parent, counted at 0, or null (also when no service runs). */
inline zek::Hook<zek::Object* (zek::ExecutionContext& context, zek::Object& source, zek::Object* parent)> duplicateObjectHook;
/** Asked before the objects are deleted by command (may be null); false cancels. The service may add
    objects whose State the deletion's transaction records too. */
inline zek::Hook<bool (ObjectCommand* command, const std::vector<zek::Object*>& objects,
                       std::vector<zek::Object*>& extraObjectsToRecord)> prepareObjectsDestructionHook;

/** Whether a window of the running UI service can be opened now (a service with a main window). */
inline zek::Hook<bool ()> canOpenWindowHook;
/** Opens a window of the running UI service titled title (made unique among its windows) holding
    content, which it takes over: the window, or null when none opened (content then went). */
inline zek::Hook<Widget* (const juce::String& title, Widget* content)> openWindowHook;

/** canOpenWindowHook's answer; false without it. */
bool canOpenWindowForCommand();
/** openWindowHook's window for content (counted at 0, taken over); without the hook, content (when
    nothing else holds it) is destroyed and null returned. */
Widget* openWindowForCommand (const juce::String& title, Widget* content);

/** The service's copy of source under parent (counted at 0), else a copy made through a State whose
    uids are all new; null when none can be made. */
zek::Object* duplicateObjectForCommand (zek::ExecutionContext& context, zek::Object& source, zek::Object* parent);

} // namespace flox
