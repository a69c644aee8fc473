#include "Zek/Network/CompositeTransaction.h"

namespace zek
{

CompositeTransaction::CompositeTransaction()
{
    transactions.setParent (this);
}

CompositeTransactionClass::CompositeTransactionClass()
    : CppClassOf ({ "Transaction", false, {},
                    { ZEK_VARIABLE (CompositeTransaction, transactions, "OwnedVector(Transaction)", false) } })
{
}

} // namespace zek
