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

    Entry 0 is the base of the history and is never undone; the entries after position are the
    undone ones, which can be redone. The history keeps at most getMaxSteps() entries: beyond that
    the oldest are dropped, so a long session does not grow memory without end.
*/
class History : public Object
{
public:
    /** No processor, no transactions, position 0. */
    History();

    WeakPointer<MessageProcessor> messageProcessor;
    OwnedVector<Transaction> transactions;
    PositiveInteger position;

    /** The default bound on the number of entries. */
    static constexpr int defaultMaxSteps = 1000;

    /** Appends a performed transaction (the history owns it). The first one of an empty history
        becomes its base; otherwise the undone entries are destroyed, the transaction is appended
        and the position moves onto it. The oldest entries go when the bound is passed. */
    void add (Transaction* transaction);

    bool canUndo() const;
    bool canRedo() const;
    /** Undoes the transaction at the position (its messages go to messageProcessor) and steps back. */
    void undo();
    /** Steps forward and redoes the transaction there. */
    void redo();
    /** Undoes or redoes until index is the position; an index outside the list is ignored. */
    void moveTo (int index);
    /** moveTo the index of transaction; nothing when it is not in the list. */
    void moveToTransaction (const Transaction& transaction);
    /** Whether transaction is in the list at or before the position. */
    bool isApplied (const Transaction& transaction) const;

    /** Destroys every transaction and leaves a single DummyTransaction called name, at position 0. */
    void clear (const juce::String& name);
    /** Position 0 and an entry 0 that reads "Clear history". */
    bool isCleared() const;
    /** The text of the transaction at index (empty outside the list). */
    juce::String getTransactionText (int index) const;

    int getNumTransactions() const noexcept     { return transactions.getNumElements(); }
    int getPosition() const noexcept            { return position.getValue(); }

    /** The most entries kept (at least 2: a base and one step); the default is defaultMaxSteps. */
    void setMaxSteps (int newMaxSteps);
    int getMaxSteps() const noexcept            { return maxSteps; }

private:
    int maxSteps = defaultMaxSteps;

    void dropOldestBeyondBound();
};

/** The meta-class "History". */
class HistoryClass : public CppClassOf<History, HistoryClass>
{
public:
    HistoryClass();
};

} // namespace zek
