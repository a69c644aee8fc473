/*
 * Makes each command the parent of its two variables and describes them to the meta-class after
 * those of NameableObject.
 */
#include "Launcher/CustomCommand.h"

namespace launcher
{

CustomCommand::CustomCommand()
{
    command.setParent (this);
    arguments.setParent (this);
}

CustomCommandClass::CustomCommandClass()
    : CppClassOf ({ "NameableObject", false, {},
                    { ZEK_VARIABLE (CustomCommand, command, "String", false),
                      ZEK_VARIABLE (CustomCommand, arguments, "MultiLineString", false) } })
{
}

} // namespace launcher
