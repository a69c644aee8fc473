#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/Class.h"

namespace flox
{

//==============================================================================
/**
    A command of the user interface: an object that knows whether it can run (enabled) and whether
    it shows as ticked, and brings both up to date in refresh, which the UI service calls after every
    command has run. The base refreshes nothing.

    Variables: enabled (Boolean, true), ticked (Boolean, false). Message thread only.
*/
class ObjectCommand : public zek::Object
{
public:
    ObjectCommand();
    ~ObjectCommand() override;

    /** Brings enabled and ticked up to date with the command's target; nothing in the base. */
    virtual void refresh() {}

    zek::Boolean enabled { true };
    zek::Boolean ticked;
};

/** The meta-class "ObjectCommand": abstract, base "Object". */
class ObjectCommandClass : public zek::CppClassOf<ObjectCommand, ObjectCommandClass>
{
public:
    ObjectCommandClass();
};

} // namespace flox
