#pragma once

#include "Zek/Atomic/NameableObject.h"
#include "Zek/Standard/Time.h"

#include <functional>
#include <vector>

namespace zek
{

class MessageProcessor;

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

    /** Stamps performTime with the current time, then hands the messages of writePerformMessages to
        receiver in one call, without origin. Without a receiver nothing is handed over. */
    void perform (MessageProcessor* receiver);
    /** Hands the messages of writeUndoMessages to receiver (local effects happen without one too). */
    void undo (MessageProcessor* receiver);
    /** Hands the messages of writeRedoMessages to receiver (local effects happen without one too). */
    void redo (MessageProcessor* receiver);

    /** Sends, to processor, the messages that bring a copy of the space up to date after the change. */
    virtual void writePerformMessages (MessageProcessor& processor) = 0;
    /** Sends the messages that take the change back (applying them locally first). */
    virtual void writeUndoMessages (MessageProcessor& processor) = 0;
    /** Sends the messages that make the change again; by default those of writePerformMessages. */
    virtual void writeRedoMessages (MessageProcessor& processor)     { writePerformMessages (processor); }

protected:
    /** Keeps the messages executed while replaying alive until the outermost replay on this thread
        ends: an object that one re-creates must outlive it until a later message of the same undo or
        redo takes it into its container. */
    class ReplayPass
    {
    public:
        ReplayPass();
        ~ReplayPass();
        ReplayPass (const ReplayPass&) = delete;
        ReplayPass& operator= (const ReplayPass&) = delete;

        /** Takes a reference on message, released when the outermost pass ends. */
        static void keep (Object& message);

    private:
        std::vector<Object*> kept;
        bool outermost = false;
    };

private:
    void handOver (MessageProcessor* receiver, const std::function<void (MessageProcessor&)>& write);
};

/** The meta-class "Transaction": abstract. */
class TransactionClass : public CppClassOf<Transaction, TransactionClass>
{
public:
    TransactionClass();
};

} // namespace zek
