#pragma once

#include "Zek/Atomic/NameableObject.h"
#include "Zek/Standard/Time.h"

namespace zek
{

//==============================================================================
/**
    One recorded, undoable step of changes to an object space, named after what the user did. Its
    variables, in order: name (from NameableObject), performTime (Time, when it was performed).
*/
class Transaction : public NameableObject
{
public:
    /** An empty name, no perform time. */
    Transaction();
    explicit Transaction (const juce::String& transactionName);

    Time performTime;
};

/** The meta-class "Transaction": abstract. */
class TransactionClass : public CppClassOf<Transaction, TransactionClass>
{
public:
    TransactionClass();
};

} // namespace zek
