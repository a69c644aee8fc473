#pragma once

#include "Zek/Network/TransactionBuilderImplementation.h"

#include <vector>

namespace zek
{

//==============================================================================
/**
    The transaction maker of a space whose transactions are enabled: the stack of the open builders,
    bottom first, where an empty entry marks a suspension (a modal loop) and records nothing. The
    notifications of the space go to the top builder. The outermost recording builder's composite
    is performed when its scope closes (its messages go to the space's transaction receiver) and
    handed to the history of the space's service, or destroyed when there is none.
*/
class TransactionMakerObjectSpaceView : public TransactionMaker
{
public:
    explicit TransactionMakerObjectSpaceView (ObjectSpace& space);
    /** Builders still open are neither finished nor sent. */
    ~TransactionMakerObjectSpaceView() override;

    TransactionBuilder* beginTransaction (const juce::String& name, Object& object) override;
    TransactionBuilder* beginVolatileTransaction() override;
    void leave (TransactionBuilder* builder) override;
    void suspendTransactions() override;
    bool isInsideVolatileTransaction() const override;
    void recordObjectInOutermostTransaction (Object& object, bool atomic, bool recursive) override;

    void objectAdded (Object& object) override;
    void objectChanged (Object& object) override;
    void objectRemoved (Object& object) override;
    void objectDetached (Object& object) override;

    /** Pushes builder, or an empty entry while recording is suspended (or for null). */
    void pushBuilder (TransactionBuilderImplementation* builder);
    TransactionBuilderImplementation* topBuilder() const noexcept;
    int getStackSize() const noexcept       { return (int) builders.size(); }

    /** Installs the factory that gives every space whose transactions are enabled one of these. */
    static void install();

private:
    ObjectSpace& makerSpace;
    std::vector<TransactionBuilderImplementation*> builders;   // owned; null: a suspension

    MessageProcessor* getReceiver() const;
};

} // namespace zek
