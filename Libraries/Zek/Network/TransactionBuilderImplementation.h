#pragma once

#include "Zek/Core/TransactionBuilder.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace zek
{

class MessageProcessor;

//==============================================================================
/**
    A builder on the transaction maker's stack: it hears the notifications of the space while its
    scope is the innermost open one. receiver (not owned) gets the messages of what it builds: the
    space's transaction receiver when the builder was made.
*/
class TransactionBuilderImplementation : public ObjectSpaceView,
                                         public TransactionBuilder
{
public:
    explicit TransactionBuilderImplementation (MessageProcessor* receiverToUse) : receiver (receiverToUse) {}

    /** An object is about to be destroyed: nothing here. */
    void objectRemoved (Object&) override       {}
    void objectDetached (Object&) override      {}

    /** Whether this builder only replicates (sends the new States when it goes). */
    virtual bool isVolatile() const noexcept    { return false; }
    /** The builder is deleted without finishing: it sends nothing then. */
    virtual void discard()                      {}

    MessageProcessor* getReceiver() const noexcept  { return receiver; }

protected:
    MessageProcessor* receiver;
};

} // namespace zek
