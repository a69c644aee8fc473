/*
 * Makes the command the parent of its two flags, and declares them as Boolean variables of the
 * abstract meta-class.
 */
#include "Flox/Command/ObjectCommand.h"

namespace flox
{

ObjectCommand::ObjectCommand()
{
    enabled.setParent (this);
    ticked.setParent (this);
}

ObjectCommand::~ObjectCommand() = default;

ObjectCommandClass::ObjectCommandClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (ObjectCommand, enabled, "Boolean", false),
                      ZEK_VARIABLE (ObjectCommand, ticked, "Boolean", false) } })
{
}

} // namespace flox
