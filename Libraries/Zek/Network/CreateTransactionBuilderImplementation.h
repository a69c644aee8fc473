#pragma once

#include "Zek/Core/State.h"
#include "Zek/Network/TransactionBuilderImplementation.h"

#include <unordered_map>
#include <vector>

namespace zek
{

class CompositeTransaction;
class DestroyObjectMirroredTransaction;
class History;
class Transaction;

//==============================================================================
/**
    The builder of a recorded change: it captures the States of objects before they change and
    turns creations, changes and destructions into mirrored transactions of one composite, named
    after the scope. The destructions come last, in the order the objects began to be destroyed.
    Consecutive changes of one object make one update; an update is written when another object
    changes, when something else is recorded, or when the builder finishes. The object that changes
    is usually a variable: its update is addressed to it alone and runs from its own captured State,
    since a capture gives every object under the captured one (the objects of owned pointers, the
    elements of vectors, the keys and values of maps) an entry of its own. Captured and updated
    States carry internal variables, so that undo puts them back here.
*/
class CreateTransactionBuilderImplementation : public TransactionBuilderImplementation
{
public:
    /** history: the one that takes the finished composite (outermost builder only), or null. */
    CreateTransactionBuilderImplementation (MessageProcessor* receiverToUse, ObjectSpace& space,
                                            const juce::String& name, History* history);
    /** Destroys what it still owns (a composite not given away, the pending destructions). */
    ~CreateTransactionBuilderImplementation() override;

    void objectAdded (Object& object) override;
    void objectChanged (Object& object) override;
    /** The object is about to be destroyed: its destruction is recorded with its full State. */
    void objectRemoved (Object& object) override;
    void objectDetached (Object& object) override;

    void recordUpdate (Object& object) override;
    void recordChangeFrom (Object& object, const Object& copy) override;
    void recordObject (Object& object, bool atomic, bool recursive) override;
    void flushPendingUpdate() override;

    /** Records the update pending, then appends transaction (taken) to the composite. */
    void addTransaction (Transaction* transaction);

    /** The composite with everything recorded (the caller owns it, counted at 0), or null when
        nothing was recorded. */
    CompositeTransaction* finish();

    History* getHistory() const noexcept        { return history; }
    ObjectSpace& getBuilderSpace() const noexcept { return builderSpace; }

private:
    ObjectSpace& builderSpace;
    std::unordered_map<Object*, StatePtr> beforeStates;
    std::vector<DestroyObjectMirroredTransaction*> pendingDestructions;
    CompositeTransaction* transaction;
    Object* lastChangedObject = nullptr;
    History* history;

    void captureObject (Object& object, bool atomic);
    /** Records state as object's before-state and gives everything under object an entry of its
        own; keepCaptured leaves the entries already there below object as they are. */
    void recordState (const StatePtr& state, Object* object, int depth, bool keepCaptured = false);
    void forgetPendingInside (Object& object);
};

} // namespace zek
