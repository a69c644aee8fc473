#pragma once

#include "Flox/ValueWidget/CommandDefaultWidget.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
/**
    A command button that holds its command in a declared owned pointer, so that a saved interface
    carries the command with the button. A command set into "command" (from code or when loaded)
    becomes the target; the widget and the command are kept alive while a click runs it, so that a
    command that closes what holds the button completes.

    Variables, after those of CommandDefaultWidget: command. Message thread only.
*/
class OwnedCommandWidget : public CommandDefaultWidget
{
public:
    OwnedCommandWidget();
    /** Takes command (a new, uncounted one, or one the caller gives up) into "command". */
    explicit OwnedCommandWidget (ObjectCommand* command);
    ~OwnedCommandWidget() override;

    zek::OwnedPointer<ObjectCommand> command;

    void clicked() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
};

/** The meta-class "OwnedCommandWidget": base "CommandDefaultWidget", concrete; command. */
class OwnedCommandWidgetClass : public zek::CppClassOf<OwnedCommandWidget, OwnedCommandWidgetClass>
{
public:
    OwnedCommandWidgetClass();
};

} // namespace flox
