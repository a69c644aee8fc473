/*
 * Applies edits to objects either as named transactions, as volatile changes, or as one change
 * measured from a backup. Each scope reaches the space through the object's substitute and keeps
 * the builder the space hands out; the destructor gives that builder back. Where there is no space
 * or builder, nothing is recorded but the edit still reaches the object.
 */
#include "Zek/Core/Accessor.h"

namespace zek
{

//==============================================================================
TransactionScope::TransactionScope (const juce::String& name, Object& object, bool atomic)
    : section (getCurrentExecutionContext(), "Transaction " + name)
{
    auto* target = object.getSubstitute();
    space = target != nullptr ? target->getSpace() : nullptr;

    if (space != nullptr)
        builder = space->beginTransaction (name, *target);

    // A builder exists only if target gave a space, so target cannot be null here.
    if (builder != nullptr)
        builder->recordObject (*target, atomic, true);
}

TransactionScope::~TransactionScope()
{
    if (builder != nullptr)
        space->endTransaction (builder);
}

void TransactionScope::recordObject (Object& object, bool atomic)
{
    if (builder != nullptr)
        builder->recordObject (object, atomic, true);
}

void TransactionScope::recordChangeFrom (Object& object, const Object& previous)
{
    // Without a builder the object signals the change itself.
    if (builder != nullptr)
        builder->recordChangeFrom (object, previous);
    else
        object.changed();
}

void TransactionScope::recordUpdate (Object& object)
{
    if (builder != nullptr)
        builder->recordUpdate (object);
}

void TransactionScope::flushPendingUpdate()
{
    if (builder != nullptr)
        builder->flushPendingUpdate();
}

bool TransactionScope::changesAreWithin (Object& object)
{
    return builder == nullptr || builder->changesAreWithin (object);
}

namespace
{
    ObjectSpaceBase* getSpaceOfSubstitute (Object& object)
    {
        auto* substitute = object.getSubstitute();
        return substitute != nullptr ? substitute->getSpace() : nullptr;
    }
}

VolatileTransactionScope::VolatileTransactionScope (Object& object)
    : VolatileTransactionScope (getSpaceOfSubstitute (object))
{
}

VolatileTransactionScope::VolatileTransactionScope (ObjectSpaceBase* s) : space (s)
{
    if (space != nullptr)
        builder = space->beginVolatileTransaction();
}

VolatileTransactionScope::~VolatileTransactionScope()
{
    if (builder != nullptr)
        space->endTransaction (builder);
}

//==============================================================================
Object* Accessor::createBackup (Object& object)
{
    return object.clone (nullptr);
}

void Accessor::assign (Object& object, const Object& value, const juce::String& name, const Object* backup)
{
    if (! object.isEditable())
        return;

    if (name.isEmpty())
    {
        // A named local, so that the volatile scope stays open during the conversion.
        const VolatileTransactionScope scope (object);
        value.convertTo (object);
        return;
    }

    if (backup != nullptr)
    {
        auto* parent = object.getParent();

        if (parent == nullptr || ! parent->isVariableChangeAtomic (object))
        {
            // The value goes in before the transaction opens, since the old value comes from the
            // backup: with backup 2 and value 7, the change is recorded from 2, whatever the drag
            // last showed.
            value.convertTo (object);
            TransactionScope transaction (name, object);

            if (auto* substitute = object.getSubstitute())
                transaction.recordChangeFrom (*substitute, *backup);

            return;
        }

        // The parent records changes of this variable as its own: the old value comes back without
        // recording, and the change is then recorded as a whole.
        const VolatileTransactionScope scope (object);
        // This scope ends with the block, before the named transaction below opens. With backup 2,
        // a drag now at 6 and value 7, the object returns to 2, and the transaction then captures
        // 2 before 7 goes in.
        backup->convertTo (object);
    }

    const TransactionScope transaction (name, object);
    value.convertTo (object);
}

} // namespace zek
