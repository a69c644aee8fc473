/*
 * Makes the trigger member a child of its owner and declares it as a reflected variable.
 */
#include "Zek/Atomic/Triggerable.h"

namespace zek
{

Triggerable::Triggerable()
{
    trigger.setParent (this);
}

TriggerableClass::TriggerableClass()
    : CppClassOf ({ "Object", true, {}, { ZEK_VARIABLE (Triggerable, trigger, "Trigger", false) } })
{
}

} // namespace zek
