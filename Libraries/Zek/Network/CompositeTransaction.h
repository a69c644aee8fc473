#pragma once

#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/Transaction.h"

namespace zek
{

//==============================================================================
/**
    A transaction made of other transactions, performed in order and undone in reverse order. Its
    variables, in order: name, performTime, transactions (OwnedVector(Transaction)).
*/
class CompositeTransaction : public Transaction
{
public:
    /** An empty name and no sub-transactions. */
    CompositeTransaction();
    explicit CompositeTransaction (const juce::String& transactionName);

    OwnedVector<Transaction> transactions;

    /** Appends a transaction; the composite owns it. */
    void addTransaction (Transaction* transaction);

    /** Each sub-transaction's, in list order. */
    void writePerformMessages (MessageProcessor& processor) override;
    /** Each sub-transaction's, last first. */
    void writeUndoMessages (MessageProcessor& processor) override;
    /** Each sub-transaction's, in list order. */
    void writeRedoMessages (MessageProcessor& processor) override;

    /** The name, or "Composite Transaction" without one. */
    juce::String toString() const override;
};

/** The meta-class "CompositeTransaction". */
class CompositeTransactionClass : public CppClassOf<CompositeTransaction, CompositeTransactionClass>
{
public:
    CompositeTransactionClass();
};

} // namespace zek
