#pragma once

#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/Transaction.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace zek
{

//==============================================================================
/**
    The undo history of an object space: the transactions performed so far and the position between
    the ones done and the ones undone, for the message processor that owns the space. Its variables,
    in order: messageProcessor (WeakPointer(MessageProcessor)), transactions
    (OwnedVector(Transaction)), position (PositiveInteger).
*/
class History : public Object
{
public:
    /** No processor, no transactions, position 0. */
    History();

    WeakPointer<MessageProcessor> messageProcessor;
    OwnedVector<Transaction> transactions;
    PositiveInteger position;
};

/** The meta-class "History". */
class HistoryClass : public CppClassOf<History, HistoryClass>
{
public:
    HistoryClass();
};

} // namespace zek
