/*
 * Keeps a linear history as a vector of transactions and a position that marks the last one in
 * effect. add() cuts off what lies after the position before it appends; undo() and redo() shift
 * the position by one entry and hand the message processor to the transaction, and moveTo()
 * repeats them. Adding to a non-empty history or changing the bound ends with a trim.
 */
#include "Zek/Network/History.h"

#include "Zek/Network/DummyTransaction.h"

namespace zek
{

History::History()
{
    messageProcessor.setParent (this);
    transactions.setParent (this);
    position.setParent (this);
}

void History::add (Transaction* transaction)
{
    if (transaction == nullptr)
        return;

    if (transactions.isEmpty())
    {
        transactions.append (transaction, true);
        return;
    }

    // The undone entries are replaced by the new one.
    while (getNumTransactions() > getPosition() + 1)
        transactions.removeLast (true);

    transactions.append (transaction, true);
    // With 5 entries and position 2, entries 3 and 4 were removed, the new one has index 3 and the
    // position becomes 3.
    position.setValue (getPosition() + 1);
    dropOldestBeyondBound();
}

bool History::canUndo() const
{
    return getPosition() > 0;
}

bool History::canRedo() const
{
    return ! transactions.isEmpty() && getPosition() < getNumTransactions() - 1;
}

void History::undo()
{
    if (! canUndo())
        return;

    if (auto* transaction = transactions.getTypedElement (getPosition()))
        transaction->undo (messageProcessor.get());

    position.setValue (getPosition() - 1);
}

void History::redo()
{
    if (! canRedo())
        return;

    // The position moves first, unlike in undo(), because the transaction to redo is the one after
    // the current position.
    position.setValue (getPosition() + 1);

    if (auto* transaction = transactions.getTypedElement (getPosition()))
        transaction->redo (messageProcessor.get());
}

void History::moveTo (int index)
{
    if (index < 0 || index >= getNumTransactions())
        return;

    // The range check above lets both loops end: at either end of the list undo() and redo() leave
    // the position as it is.
    while (index < getPosition())
        undo();

    while (getPosition() < index)
        redo();

    position.setValue (index);
}

void History::moveToTransaction (const Transaction& transaction)
{
    const auto index = transactions.indexOf (&transaction);

    if (index >= 0)
        moveTo (index);
}

bool History::isApplied (const Transaction& transaction) const
{
    const auto index = transactions.indexOf (&transaction);
    return index >= 0 && index <= getPosition();
}

void History::clear (const juce::String& clearName)
{
    transactions.clear (false);
    transactions.append (new DummyTransaction (clearName), false);
    position.setValue (0);
}

bool History::isCleared() const
{
    // The base is recognized by its text alone, not by its type.
    return getPosition() == 0 && ! transactions.isEmpty() && getTransactionText (0) == "Clear history";
}

juce::String History::getTransactionText (int index) const
{
    if (auto* transaction = transactions.getElement (index))
        return transaction->toString();

    return {};
}

void History::setMaxSteps (int newMaxSteps)
{
    maxSteps = juce::jmax (2, newMaxSteps);
    dropOldestBeyondBound();
}

// With a bound of 3, 6 entries and position 4, the first loop removes entry 5, then the second
// removes two from the front, leaving 3 entries and position 2.
void History::dropOldestBeyondBound()
{
    // The oldest entry goes; the next one becomes the base, which is never undone. Undone entries
    // are dropped first (from the end), so that what is in effect stays undoable as long as possible.
    while (getNumTransactions() > maxSteps && getNumTransactions() > getPosition() + 1)
        transactions.removeLast (true);

    while (getNumTransactions() > maxSteps && getPosition() > 0)
    {
        transactions.removeFirst (true);
        // Each removal at the front shifts the rest down by one, so the position follows to stay
        // on the same transaction.
        position.setValue (getPosition() - 1);
    }
}

HistoryClass::HistoryClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (History, messageProcessor, "WeakPointer(MessageProcessor)", false),
                      ZEK_VARIABLE (History, transactions, "OwnedVector(Transaction)", false),
                      ZEK_VARIABLE (History, position, "PositiveInteger", false) } })
{
}

} // namespace zek
