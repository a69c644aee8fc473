#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"

namespace zek
{

//==============================================================================
/**
    A named change of an object, made on the stack around the edit. It enters the section
    "Transaction " + name of the current execution context for its lifetime.

    Recording is where undo will plug in: until the object spaces keep a history, recordObject()
    has nothing to tell and recordChangeFrom() only signals the change.
*/
class TransactionScope
{
public:
    TransactionScope (const juce::String& name, Object& object, bool recursive = false);
    ~TransactionScope();

    TransactionScope (const TransactionScope&) = delete;
    TransactionScope& operator= (const TransactionScope&) = delete;

    /** Tells the open transaction that object is about to change; nothing when none records. */
    void recordObject (Object& object, bool recursive);

    /** object changed from the value previous holds: recorded as one step, then object signals changed. */
    void recordChangeFrom (Object& object, const Object& previous);

private:
    ScopedExecutionSection section;
};

/** A nested change scope whose changes do not become undoable steps of their own (the intermediate
    steps of a drag, values put back before the recorded change). */
class VolatileTransactionScope
{
public:
    explicit VolatileTransactionScope (Object& object);
    ~VolatileTransactionScope();

    VolatileTransactionScope (const VolatileTransactionScope&) = delete;
    VolatileTransactionScope& operator= (const VolatileTransactionScope&) = delete;

private:
    Object& object;
};

//==============================================================================
/**
    Applies a new value to an object as an undoable transaction. Every service owns one; widgets and
    commands find theirs through Attachable::getAccessor. Edits of objects that are not editable are
    dropped silently.
*/
class Accessor : public Object
{
public:
    Accessor() = default;

    /** A copy of object, made before a continuous edit (a drag), without parent. The caller owns it
        (it is counted at 0: take a reference or destroy it). */
    virtual Object* createBackup (Object& object);

    /** Converts value into object inside a transaction named name. An empty name makes the change
        volatile (an intermediate step); a backup (the value before a continuous edit whose steps were
        applied without recording) makes the whole edit one change from the backup. */
    virtual void assign (Object& object, const Object& value, const juce::String& name, const Object* backup);
};

/** The meta-class "Accessor". */
class AccessorClass : public CppClassOf<Accessor, AccessorClass>
{
public:
    AccessorClass() : CppClassOf ({ "Object" }) {}
};

} // namespace zek
