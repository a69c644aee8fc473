/*
 * Builds the meta-class by passing "Transaction" and false to its base.
 */
#include "Zek/Network/DummyTransaction.h"

namespace zek
{

DummyTransactionClass::DummyTransactionClass()
    : CppClassOf ({ "Transaction", false })
{
}

} // namespace zek
