#pragma once

#include "Zek/Core/State.h"
#include "Zek/Network/Transaction.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace zek
{

//==============================================================================
/**
    The transactions that replay, on a mirror, what happened to one object of the mirrored space:
    its creation, an update of its State, or its destruction. The three kinds are small and only
    make sense together, so they share this header. None declares a variable of its own: their
    variables are name and performTime; target, state and previousState are neither saved nor
    mirrored.

    They act only through mirroring messages for their target, so that the local space and every
    peer that receives the messages apply the same States. The target keeps the object's address,
    so the object is found again after it was destroyed and re-created.
*/
class MirroredTransaction : public Transaction
{
public:
    MirroredTransaction() = default;
    /** Points target at object and computes its address at once. */
    MirroredTransaction (Object& object, const StatePtr& state);

    ObjectWeakPointer target;
    StatePtr state;

    /** Whether the target is, or lies in, a variable declared "internal" (known when the transaction
        was made): its messages then act here only, a peer never holds such a variable. */
    bool isTargetInternal() const noexcept      { return targetInternal; }

protected:
    /** Sends a mirroring message for the target with objectState. */
    void writeMessage (MessageProcessor& processor, const StatePtr& objectState);
    /** Executes the message with the current execution context, then sends it. */
    void applyAndWriteMessage (MessageProcessor& processor, const StatePtr& objectState);
    /** The class text of a State, "<noclass>" without one. */
    static juce::String getClassText (const StatePtr& objectState);

private:
    bool targetInternal = false;
};

/** Creates an object on the mirror; its state is taken when it is first performed. */
class CreateObjectMirroredTransaction : public MirroredTransaction
{
public:
    CreateObjectMirroredTransaction();
    CreateObjectMirroredTransaction (Object& object, const StatePtr& state);

    void writePerformMessages (MessageProcessor& processor) override;
    void writeUndoMessages (MessageProcessor&) override     {}
    void writeRedoMessages (MessageProcessor& processor) override;
    juce::String toString() const override;
};

/** Updates an object of the mirror from its new State; undo loads the previous one. */
class UpdateObjectMirroredTransaction : public MirroredTransaction
{
public:
    UpdateObjectMirroredTransaction() = default;
    UpdateObjectMirroredTransaction (Object& object, const StatePtr& newState, const StatePtr& previousState);

    StatePtr previousState;

    void writePerformMessages (MessageProcessor& processor) override;
    void writeUndoMessages (MessageProcessor& processor) override;
    void writeRedoMessages (MessageProcessor& processor) override;
    juce::String toString() const override;
};

/** Destroys an object of the mirror; undo re-creates it from its full State. */
class DestroyObjectMirroredTransaction : public MirroredTransaction
{
public:
    DestroyObjectMirroredTransaction() = default;
    DestroyObjectMirroredTransaction (Object& object, const StatePtr& state);

    void writePerformMessages (MessageProcessor&) override  {}
    void writeUndoMessages (MessageProcessor& processor) override;
    juce::String toString() const override;
};

//==============================================================================
/** The meta-class "MirroredTransaction": abstract. */
class MirroredTransactionClass : public CppClassOf<MirroredTransaction, MirroredTransactionClass>
{
public:
    MirroredTransactionClass();
};

/** The meta-class "CreateObjectMirroredTransaction". */
class CreateObjectMirroredTransactionClass : public CppClassOf<CreateObjectMirroredTransaction, CreateObjectMirroredTransactionClass>
{
public:
    CreateObjectMirroredTransactionClass();
};

/** The meta-class "UpdateObjectMirroredTransaction". */
class UpdateObjectMirroredTransactionClass : public CppClassOf<UpdateObjectMirroredTransaction, UpdateObjectMirroredTransactionClass>
{
public:
    UpdateObjectMirroredTransactionClass();
};

/** The meta-class "DestroyObjectMirroredTransaction". */
class DestroyObjectMirroredTransactionClass : public CppClassOf<DestroyObjectMirroredTransaction, DestroyObjectMirroredTransactionClass>
{
public:
    DestroyObjectMirroredTransactionClass();
};

} // namespace zek
