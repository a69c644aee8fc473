#include "Zek/Core/Accessor.h"

namespace zek
{

//==============================================================================
TransactionScope::TransactionScope (const juce::String& name, Object& object, bool recursive)
    : section (getCurrentExecutionContext(), "Transaction " + name)
{
    recordObject (object, recursive);
}

TransactionScope::~TransactionScope() = default;

void TransactionScope::recordObject (Object&, bool)
{
    // No object space keeps a history yet: there is no open builder to tell.
}

void TransactionScope::recordChangeFrom (Object& object, const Object&)
{
    object.changed();
}

VolatileTransactionScope::VolatileTransactionScope (Object& o) : object (o) {}
VolatileTransactionScope::~VolatileTransactionScope() = default;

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
        const VolatileTransactionScope scope (object);
        value.convertTo (object);
        return;
    }

    if (backup != nullptr)
    {
        auto* parent = object.getParent();

        if (parent == nullptr || ! parent->isVariableChangeAtomic (object))
        {
            value.convertTo (object);
            TransactionScope transaction (name, object);

            if (auto* substitute = object.getSubstitute())
                transaction.recordChangeFrom (*substitute, *backup);

            return;
        }

        // The parent records changes of this variable as its own: the old value comes back without
        // recording, and the change is then recorded as a whole.
        const VolatileTransactionScope scope (object);
        backup->convertTo (object);
    }

    const TransactionScope transaction (name, object);
    value.convertTo (object);
}

} // namespace zek
