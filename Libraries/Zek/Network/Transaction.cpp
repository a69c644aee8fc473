#include "Zek/Network/Transaction.h"

namespace zek
{

Transaction::Transaction()
{
    performTime.setParent (this);
}

Transaction::Transaction (const juce::String& transactionName)
    : NameableObject (transactionName)
{
    performTime.setParent (this);
}

TransactionClass::TransactionClass()
    : CppClassOf ({ "NameableObject", true, {},
                    { ZEK_VARIABLE (Transaction, performTime, "Time", false) } })
{
}

} // namespace zek
