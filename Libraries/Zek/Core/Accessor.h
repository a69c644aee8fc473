#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectSpaceBase.h"

namespace zek
{

//==============================================================================
/**
    A named change of an object, made on the stack around the edit. It enters the section
    "Transaction " + name of the current execution context for its lifetime. When the object (or its
    substitute) lies in an object space that records transactions, the space opens a builder that
    captures the object's State now and records what changes until the scope ends; the outermost
    recorded scope then becomes one undoable step. Scopes nest, in stack order, on the space's thread.
*/
class TransactionScope
{
public:
    /** atomic: the object's owned objects are captured with it, as one State. */
    TransactionScope (const juce::String& name, Object& object, bool atomic = false);
    ~TransactionScope();

    TransactionScope (const TransactionScope&) = delete;
    TransactionScope& operator= (const TransactionScope&) = delete;

    /** Captures the State of another object about to change; nothing when none records. */
    void recordObject (Object& object, bool atomic);

    /** object changed from the value previous holds: recorded as one step, then object signals changed. */
    void recordChangeFrom (Object& object, const Object& previous);
    /** Records an update of object to its present State. */
    void recordUpdate (Object& object);
    /** Records the update still pending. */
    void flushPendingUpdate();
    /** Whether every change made so far lies in object (true when nothing records). */
    bool changesAreWithin (Object& object);

    ObjectSpaceBase* getSpace() const noexcept          { return space; }
    TransactionBuilder* getBuilder() const noexcept     { return builder; }

private:
    ScopedExecutionSection section;
    ObjectSpaceBase* space = nullptr;
    TransactionBuilder* builder = nullptr;
};

/** A nested change scope whose changes do not become undoable steps of their own (the intermediate
    steps of a drag, values put back before the recorded change); they are still replicated. */
class VolatileTransactionScope
{
public:
    explicit VolatileTransactionScope (Object& object);
    explicit VolatileTransactionScope (ObjectSpaceBase* space);
    ~VolatileTransactionScope();

    VolatileTransactionScope (const VolatileTransactionScope&) = delete;
    VolatileTransactionScope& operator= (const VolatileTransactionScope&) = delete;

private:
    ObjectSpaceBase* space = nullptr;
    TransactionBuilder* builder = nullptr;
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
