/*
 * Groups transactions into one: each write call is passed on to the sub-transactions, which write
 * their own messages to the same processor. Undo walks the list backwards, so that a later step is
 * taken back before an earlier one it may build on.
 */
#include "Zek/Network/CompositeTransaction.h"

namespace zek
{

CompositeTransaction::CompositeTransaction()
{
    transactions.setParent (this);
}

CompositeTransaction::CompositeTransaction (const juce::String& transactionName)
    : Transaction (transactionName)
{
    // This constructor does not delegate to the default one, so it sets the parent link itself.
    transactions.setParent (this);
}

void CompositeTransaction::addTransaction (Transaction* transaction)
{
    if (transaction != nullptr)
        transactions.append (transaction, false);
}

void CompositeTransaction::writePerformMessages (MessageProcessor& processor)
{
    for (int i = 0; i < transactions.getNumElements(); ++i)
        if (auto* t = transactions.getTypedElement (i))
            t->writePerformMessages (processor);
}

void CompositeTransaction::writeUndoMessages (MessageProcessor& processor)
{
    // The decrement sits in the condition: with three elements i runs 2, 1, 0, and an empty list
    // stops at -1 before any access.
    for (int i = transactions.getNumElements(); --i >= 0;)
        if (auto* t = transactions.getTypedElement (i))
            t->writeUndoMessages (processor);
}

void CompositeTransaction::writeRedoMessages (MessageProcessor& processor)
{
    for (int i = 0; i < transactions.getNumElements(); ++i)
        if (auto* t = transactions.getTypedElement (i))
            t->writeRedoMessages (processor);
}

juce::String CompositeTransaction::toString() const
{
    return name.get().isNotEmpty() ? name.get() : juce::String ("Composite Transaction");
}

CompositeTransactionClass::CompositeTransactionClass()
    : CppClassOf ({ "Transaction", false, {},
                    { ZEK_VARIABLE (CompositeTransaction, transactions, "OwnedVector(Transaction)", false) } })
{
}

} // namespace zek
