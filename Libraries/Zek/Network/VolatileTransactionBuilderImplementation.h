#pragma once

#include "Zek/Core/State.h"
#include "Zek/Network/TransactionBuilderImplementation.h"

#include <vector>

namespace zek
{

//==============================================================================
/**
    The builder of a change that is replicated but not recorded for undo: the objects added are sent
    with their State at that moment, and, when the builder goes, the objects changed with their new
    State, all in one list to the receiver.
*/
class VolatileTransactionBuilderImplementation : public TransactionBuilderImplementation
{
public:
    explicit VolatileTransactionBuilderImplementation (MessageProcessor* receiverToUse);
    /** Sends what was collected (unless discarded). */
    ~VolatileTransactionBuilderImplementation() override;

    void objectAdded (Object& object) override;
    void objectChanged (Object& object) override;
    /** A dying object leaves the changed ones too: it cannot be sent any more. */
    void objectRemoved (Object& object) override;
    void objectDetached (Object& object) override;

    /** True when every changed object is object or lies inside it. */
    bool changesAreWithin (Object& object) override;

    bool isVolatile() const noexcept override   { return true; }
    void discard() override                     { discarded = true; }

private:
    std::vector<StatePtr> collectedMessages;
    std::vector<Object*> changedObjects;        // in the order of their first change
    bool discarded = false;

    void forget (Object& object);
};

} // namespace zek
