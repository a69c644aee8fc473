#pragma once

#include "Zek/Network/Transaction.h"

namespace zek
{

//==============================================================================
/** A transaction that changes nothing: it marks a point in a history without any step to undo. */
class DummyTransaction : public Transaction
{
public:
    DummyTransaction() = default;
};

/** The meta-class "DummyTransaction": no own variables. */
class DummyTransactionClass : public CppClassOf<DummyTransaction, DummyTransactionClass>
{
public:
    DummyTransactionClass();
};

} // namespace zek
