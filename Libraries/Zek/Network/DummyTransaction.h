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
    explicit DummyTransaction (const juce::String& transactionName) : Transaction (transactionName) {}

    void writePerformMessages (MessageProcessor&) override   {}
    void writeUndoMessages (MessageProcessor&) override      {}
    void writeRedoMessages (MessageProcessor&) override      {}

    /** The name, also when empty. */
    juce::String toString() const override                  { return name.get(); }
};

/** The meta-class "DummyTransaction": no own variables. */
class DummyTransactionClass : public CppClassOf<DummyTransaction, DummyTransactionClass>
{
public:
    DummyTransactionClass();
};

} // namespace zek
