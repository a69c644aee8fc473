#pragma once

#include "Zek/Atomic/Trigger.h"

namespace zek
{

/** The base of objects that carry one trigger variable. Its class is abstract: only subclasses are made. */
class Triggerable : public Object
{
public:
    Triggerable();

    /** The trigger, a variable of this object. */
    Trigger trigger;
};

/** The abstract meta-class "Triggerable": one variable, trigger (Trigger). */
class TriggerableClass : public CppClassOf<Triggerable, TriggerableClass>
{
public:
    TriggerableClass();
};

} // namespace zek
