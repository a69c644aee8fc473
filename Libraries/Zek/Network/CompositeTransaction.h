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

    OwnedVector<Transaction> transactions;
};

/** The meta-class "CompositeTransaction". */
class CompositeTransactionClass : public CppClassOf<CompositeTransaction, CompositeTransactionClass>
{
public:
    CompositeTransactionClass();
};

} // namespace zek
