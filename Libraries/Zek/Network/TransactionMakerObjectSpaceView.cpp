/*
 * Keeps the stack of open transaction scopes for one object space and decides what becomes of each
 * when it closes. The begin methods make a recording or a volatile builder and push it, change
 * notifications go to the top entry, and leave() pops it. A nested recording joins the one around
 * it, the outermost is performed and offered to the history, and a volatile builder sends its
 * messages as it is deleted. Scopes must close in reverse order, since leave() works on the top
 * entry.
 */
#include "Zek/Network/TransactionMakerObjectSpaceView.h"

#include "Zek/Network/CompositeTransaction.h"
#include "Zek/Network/CreateTransactionBuilderImplementation.h"
#include "Zek/Network/History.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Network/Service.h"
#include "Zek/Network/VolatileTransactionBuilderImplementation.h"

#include <algorithm>

namespace zek
{

namespace
{
    std::unique_ptr<ObjectSpaceView> makeTransactionMaker (ObjectSpace& space)
    {
        return std::make_unique<TransactionMakerObjectSpaceView> (space);
    }

    // discard() must come before the delete, because a volatile builder otherwise sends its
    // messages from its destructor. Null entries, which mark suspensions, are skipped.
    void deleteUnfinished (TransactionBuilderImplementation* builder)
    {
        if (builder != nullptr)
        {
            builder->discard();
            delete builder;
        }
    }
}

TransactionMakerObjectSpaceView::TransactionMakerObjectSpaceView (ObjectSpace& space) : makerSpace (space)
{
}

TransactionMakerObjectSpaceView::~TransactionMakerObjectSpaceView()
{
    for (auto* builder : builders)
        deleteUnfinished (builder);
}

void TransactionMakerObjectSpaceView::install()
{
    ObjectSpace::setTransactionMakerFactory (&makeTransactionMaker);
}

MessageProcessor* TransactionMakerObjectSpaceView::getReceiver() const
{
    return dynamic_cast<MessageProcessor*> (makerSpace.getTransactionReceiver());
}

//==============================================================================
TransactionBuilder* TransactionMakerObjectSpaceView::beginTransaction (const juce::String& name, Object&)
{
    TransactionBuilderImplementation* builder = nullptr;

    // One volatile scope anywhere in the stack makes the scopes opened inside it volatile too, so
    // they record nothing for the history.
    if (isInsideVolatileTransaction())
    {
        builder = new VolatileTransactionBuilderImplementation (getReceiver());
    }
    else
    {
        History* history = nullptr;

        // Only the outermost recording gets a history; the composites of nested ones end up inside
        // its own and must not be added separately.
        if (builders.empty())
        {
            auto* service = dynamic_cast<Service*> (makerSpace.getOwnerService());

            if (service == nullptr)
                service = Service::getCurrent();

            if (service != nullptr)
                history = service->getHistory();

            // Set again for each outermost recording, so the history follows a change of the
            // space's receiver.
            if (history != nullptr)
                history->messageProcessor.set (getReceiver(), true);
        }

        builder = new CreateTransactionBuilderImplementation (getReceiver(), makerSpace, name, history);
    }

    pushBuilder (builder);
    return builder;
}

TransactionBuilder* TransactionMakerObjectSpaceView::beginVolatileTransaction()
{
    TransactionBuilderImplementation* builder = nullptr;

    // Inside a recording, a volatile change is a nested part of the recorded one.
    if (! builders.empty() && ! isInsideVolatileTransaction())
        builder = new CreateTransactionBuilderImplementation (getReceiver(), makerSpace, "Volatile", nullptr);
    else
        builder = new VolatileTransactionBuilderImplementation (getReceiver());

    pushBuilder (builder);
    return builder;
}

void TransactionMakerObjectSpaceView::pushBuilder (TransactionBuilderImplementation* builder)
{
    // One null entry silences everything above it until it is popped. With [A, null], a new scope
    // gives [A, null, null]: the caller still holds its builder, but that builder hears nothing
    // and leave() later deletes it unfinished.
    const bool suspended = std::find (builders.begin(), builders.end(), nullptr) != builders.end();
    builders.push_back (suspended ? nullptr : builder);
}

TransactionBuilderImplementation* TransactionMakerObjectSpaceView::topBuilder() const noexcept
{
    return builders.empty() ? nullptr : builders.back();
}

void TransactionMakerObjectSpaceView::suspendTransactions()
{
    builders.push_back (nullptr);
}

bool TransactionMakerObjectSpaceView::isInsideVolatileTransaction() const
{
    return std::any_of (builders.begin(), builders.end(),
                        [] (TransactionBuilderImplementation* b) { return b != nullptr && b->isVolatile(); });
}

void TransactionMakerObjectSpaceView::recordObjectInOutermostTransaction (Object& object, bool atomic, bool recursive)
{
    // Searched from the bottom, so the first match is the outermost recording. Volatile builders
    // and null entries fail the cast, and a suspension on top does not stop the search.
    for (auto* builder : builders)
    {
        if (auto* recording = dynamic_cast<CreateTransactionBuilderImplementation*> (builder))
        {
            recording->recordObject (object, atomic, recursive);
            return;
        }
    }
}

//==============================================================================
void TransactionMakerObjectSpaceView::leave (TransactionBuilder* builder)
{
    // Scopes end in the reverse order of their opening: the top entry is theirs.
    if (builders.empty())
    {
        deleteUnfinished (dynamic_cast<TransactionBuilderImplementation*> (builder));
        return;
    }

    auto* top = builders.back();
    // Popped before finish() and perform(), so topBuilder() below means the enclosing scope and
    // changes notified meanwhile do not reach the closing builder.
    builders.pop_back();

    if (top == nullptr)
    {
        // A suspension, or the entry of a scope opened while suspended: its builder was never pushed.
        deleteUnfinished (dynamic_cast<TransactionBuilderImplementation*> (builder));
        return;
    }

    if (auto* recording = dynamic_cast<CreateTransactionBuilderImplementation*> (top))
    {
        if (auto* composite = recording->finish())
        {
            if (auto* enclosing = dynamic_cast<CreateTransactionBuilderImplementation*> (topBuilder()))
            {
                enclosing->addTransaction (composite);
            }
            else
            {
                // This reference keeps the composite alive through perform() and add(); releasing
                // it afterwards destroys the composite unless the history holds it.
                composite->addReference();
                composite->perform (recording->getReceiver());

                if (auto* history = recording->getHistory())
                    history->add (composite);

                composite->releaseReference (true);
            }
        }
    }

    // For a volatile builder this is the step that sends: its destructor hands over the messages.
    delete top;
}

//==============================================================================
void TransactionMakerObjectSpaceView::objectAdded (Object& object)
{
    // Builders further down are not told; an enclosing recording gets the change later, as part of
    // the nested composite.
    if (auto* builder = topBuilder())
        builder->objectAdded (object);
}

void TransactionMakerObjectSpaceView::objectChanged (Object& object)
{
    if (auto* builder = topBuilder())
        builder->objectChanged (object);
}

void TransactionMakerObjectSpaceView::objectRemoved (Object& object)
{
    if (auto* builder = topBuilder())
        builder->objectRemoved (object);
}

void TransactionMakerObjectSpaceView::objectDetached (Object& object)
{
    if (auto* builder = topBuilder())
        builder->objectDetached (object);
}

} // namespace zek
