#include "Zek/Pointer/ObjectSpace.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectSpaceScope.h"
#include "Zek/Core/ProgramInterface.h"
#include "Zek/Core/RandomGenerator.h"
#include "Zek/Pointer/ObjectSpaceMirroring.h"
#include "Zek/Pointer/VariableAddress.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace zek
{

namespace
{
    /** Draws uids for spaces that belong to no service, on threads that run none (tools, tests). */
    juce::uint64 drawProcessWideUid()
    {
        static std::mutex mutex;
        static RandomGenerator generator ((juce::int64) juce::Time::getHighResolutionTicks());

        const std::lock_guard<std::mutex> sl (mutex);
        return generator.nextUint64();
    }

    /** One step of a lookup that falls through to the parent space, kept on the asking thread's
        stack. The steps in progress on a thread form a chain, so a loop of parent spaces shows as a
        space asked a second time within one lookup, which then answers a miss instead of recursing.
        Being per thread, the mark needs no lock, and lookups on other threads never see it. */
    class ParentLookup
    {
    public:
        explicit ParentLookup (const ObjectSpace& s) noexcept
            : space (s), outer (innermost), repeated (isInProgress (s))
        {
            innermost = this;
        }

        ~ParentLookup()     { innermost = outer; }

        ParentLookup (const ParentLookup&) = delete;
        ParentLookup& operator= (const ParentLookup&) = delete;

        /** The parent to ask, or null: none, or this space is already asking within this lookup. */
        ObjectSpace* getParentToAsk() const noexcept    { return repeated ? nullptr : space.getParentSpace(); }

    private:
        static bool isInProgress (const ObjectSpace& s) noexcept
        {
            for (auto* step = innermost; step != nullptr; step = step->outer)
                if (&step->space == &s)
                    return true;

            return false;
        }

        const ObjectSpace& space;
        const ParentLookup* outer;
        const bool repeated;
        static thread_local const ParentLookup* innermost;
    };

    thread_local const ParentLookup* ParentLookup::innermost = nullptr;
}

//==============================================================================
ObjectSpace::ObjectSpace()
{
    name.setParent (this);
    root.setParent (this);
    pendingMirroringCallback.setParent (this);
}

ObjectSpace::ObjectSpace (const juce::String& spaceName)
    : ObjectSpace()
{
    name.setValue (spaceName, Notify::no);
}

ObjectSpace::~ObjectSpace()
{
    // The mirrors hear that the copy is gone, and get what was collected, before the mirrorer goes.
    clear();
    disableMirroring();
    disableTransactions();
    pendingMirroringCallback.set (nullptr, false);

    // The tree goes while the space can still hear it leave (its objects unregister themselves).
    root.set (nullptr, false);

    // Views are told nothing more once the space goes.
    for (auto& view : views)
        if (view != nullptr)
            view->space = nullptr;
}

//==============================================================================
juce::uint64 ObjectSpace::drawUid()
{
    auto* service = ownerService;

    if (service == nullptr)
        service = dynamic_cast<ServiceInterface*> (getParent());

    if (service == nullptr)
        service = ServiceInterface::getCurrentOfThread();

    if (service != nullptr)
        return service->getRandomGenerator().nextUint64();

    return drawProcessWideUid();
}

void ObjectSpace::registerObject (Object& object)
{
    // Variables are reached through their owner's uid and never get one of their own.
    if (object.isVariable())
        return;

    // (existing object, contested uid): named only after the lock is released, because naming an
    // object reads its variables and its class's friendly name, which takes the model lock.
    std::vector<std::pair<Object*, juce::uint64>> conflicts;
    const bool requestedRoot = object.uid == 1;

    {
        const juce::ScopedLock sl (lock);
        auto uid = object.uid;

        if (uid == 0)
        {
            do
                uid = drawUid();
            while (uid == 0);
        }
        else
        {
            for (;;)
            {
                auto it = objects.find (uid);

                if (it == objects.end() || it->second == &object)
                    break;

                conflicts.emplace_back (it->second, uid);

                if (++uid == 0)   // wrapped: 0 means no uid
                    ++uid;
            }
        }

        objects[uid] = &object;
        object.uid = uid;
    }

    // Reported after the lock is released, so that a context's views may look objects up, and before
    // the root changes: the root that the new one replaces may be destroyed by that.
    for (auto& conflict : conflicts)
        getCurrentExecutionContext().error ("!!!!!!!!! UID Conflict !!!!!!!!!" + conflict.first->getName()
                                            + " vs. " + object.getName()
                                            + " both have UID " + uidToString (conflict.second));

    // An object that asked for uid 1 becomes the root, even when uid 1 was taken. It keeps the parent
    // its attachment gave it; the root pointer only adopts it when it has none.
    if (requestedRoot && root.get() != &object)
    {
        auto* keptParent = object.getParent();
        root.set (&object, true);

        if (keptParent != nullptr)
            object.setParent (keptParent);
    }
}

void ObjectSpace::removeUid (juce::uint64 uid)
{
    if (uid == 0)
        return;

    const juce::ScopedLock sl (lock);
    objects.erase (uid);
}

Object* ObjectSpace::findObject (juce::uint64 uid) const
{
    {
        const juce::ScopedLock sl (lock);
        auto it = objects.find (uid);

        if (it != objects.end())
            return it->second;
    }

    // Asked without this space's lock: holding it while the parent takes its own would order the
    // two locks, and spaces that are each other's parents (or two threads starting from either end
    // of a chain) would take them in opposite orders.
    const ParentLookup lookup (*this);
    auto* parent = lookup.getParentToAsk();
    return parent != nullptr ? parent->findObject (uid) : nullptr;
}

bool ObjectSpace::containsUid (juce::uint64 uid) const
{
    {
        const juce::ScopedLock sl (lock);

        if (objects.find (uid) != objects.end())
            return true;
    }

    const ParentLookup lookup (*this);
    auto* parent = lookup.getParentToAsk();
    return parent != nullptr && parent->containsUid (uid);
}

int ObjectSpace::getNumObjects() const
{
    const juce::ScopedLock sl (lock);
    return (int) objects.size();
}

//==============================================================================
template <typename Callback>
void ObjectSpace::notifyViews (Object& object, Callback&& callback)
{
    // A view may destroy the object it is told about; the views after it must not hear of it.
    const Object::LifeGuard guard (object);
    ++notificationDepth;

    // The size is read at each step: a view added during the loop is told too.
    for (size_t i = 0; i < views.size() && guard.alive; ++i)
        if (auto* view = views[i].get())
            callback (*view);

    if (--notificationDepth == 0 && ! removedViews.empty())
    {
        views.erase (std::remove (views.begin(), views.end(), nullptr), views.end());
        removedViews.clear();
    }
}

void ObjectSpace::objectCreated (Object& object)
{
    notifyViews (object, [&object] (ObjectSpaceView& view) { view.objectAdded (object); });
}

void ObjectSpace::objectChanged (Object& object)
{
    if (object.isAttached())
        notifyViews (object, [&object] (ObjectSpaceView& view) { view.objectChanged (object); });
}

void ObjectSpace::objectRemoved (Object& object)
{
    notifyViews (object, [&object] (ObjectSpaceView& view) { view.objectRemoved (object); });
}

void ObjectSpace::objectDetached (Object& object)
{
    notifyViews (object, [&object] (ObjectSpaceView& view) { view.objectDetached (object); });
}

void ObjectSpace::addView (std::unique_ptr<ObjectSpaceView> view)
{
    jassert (view != nullptr);

    if (view == nullptr)
        return;

    view->space = this;
    views.push_back (std::move (view));
}

void ObjectSpace::removeView (ObjectSpaceView* view)
{
    for (auto& slot : views)
    {
        if (slot.get() != view || view == nullptr)
            continue;

        view->space = nullptr;

        if (notificationDepth > 0)
            removedViews.push_back (std::move (slot));   // the slot stays, empty, until the loop ends
        else
            views.erase (views.begin() + (&slot - views.data()));

        return;
    }
}

//==============================================================================
void ObjectSpace::setRootObject (Object* object, bool withRootUid)
{
    if (object == nullptr)
        return;

    if (withRootUid)
    {
        // Held while it is attached: only counted objects are registered, and its registration
        // under uid 1 makes the root pointer take it.
        object->addReference();
        object->setUid (1);
        object->attach (this, nullptr, this);
        object->releaseReference (false);
    }
    else
    {
        root.set (object, true);
        object->attach (this, nullptr, this);
    }
}

void ObjectSpace::clear()
{
    if (root.get() == nullptr)
        return;

    root.set (nullptr, true);

    {
        const juce::ScopedLock sl (lock);
        objects.clear();
    }

    if (mirrorer != nullptr && ! mirrorer->isSending())
        mirrorer->sendClear();
}

//==============================================================================
bool ObjectSpace::enableMirroring (bool discardBasedOnNumChanges, unsigned int frequency)
{
    if (mirrorer != nullptr)
        return true;

    auto factory = ObjectSpaceMirroring::getFactory();

    // No network module, or a frequency that would never send.
    jassert (factory != nullptr && frequency > 0);

    if (factory == nullptr || frequency == 0)
        return false;

    setMirrorer (factory (*this, discardBasedOnNumChanges, 1.0 / (double) frequency));
    return mirrorer != nullptr;
}

void ObjectSpace::setMirrorer (std::unique_ptr<ObjectSpaceMirroring> newMirrorer)
{
    if (mirrorer != nullptr || newMirrorer == nullptr)
        return;

    mirrorer = newMirrorer.get();
    addView (std::move (newMirrorer));
}

void ObjectSpace::disableMirroring()
{
    if (mirrorer == nullptr || mirrorer->isSending())
        return;

    auto* old = mirrorer;
    mirrorer = nullptr;
    removeView (old);
}

void ObjectSpace::addMirror (Object& processor)
{
    if (mirrorer != nullptr)
        mirrorer->addMirror (processor);
}

void ObjectSpace::removeMirror (Object& processor)
{
    if (mirrorer != nullptr)
        mirrorer->removeMirror (processor);
}

void ObjectSpace::sendToMirrors (const Object& message)
{
    if (mirrorer != nullptr)
        mirrorer->sendToMirrors (message);
}

void ObjectSpace::updateMirroring (double timeSeconds)
{
    if (mirrorer != nullptr)
        mirrorer->update (timeSeconds);
}

bool ObjectSpace::setMirroredRoot (Object* result)
{
    auto* pointer = dynamic_cast<ObjectOwnedPointer*> (result);

    if (pointer == nullptr)
        return false;

    auto* copy = pointer->release();

    // A second answer replaces the whole copy: its objects would otherwise clash with the uids of
    // the first one, object by object.
    clear();

    if (copy != nullptr)
        setRootObject (copy, true);

    return true;
}

bool ObjectSpace::acceptsMirroringFrom (const Object* peer) const noexcept
{
    return peer == nullptr || (mirroringSource != nullptr && peer == mirroringSource);
}

bool ObjectSpace::acceptsObjectStateFrom (const Object* peer) const
{
    return acceptsMirroringFrom (peer) || (mirrorer != nullptr && mirrorer->hasMirror (peer))
        || (peer != nullptr && objectStatePeerFilter && objectStatePeerFilter (*peer));
}

juce::String ObjectSpace::describeAddress (const Object& object) const
{
    VariableAddress address;

    if (! address.setObject (object, const_cast<ObjectSpace*> (this)))
        return {};

    return address.toString();
}

//==============================================================================
namespace
{
    std::atomic<ObjectSpace::TransactionMakerFactory> transactionMakerFactory { nullptr };
}

void ObjectSpace::setTransactionMakerFactory (TransactionMakerFactory factory) noexcept
{
    transactionMakerFactory.store (factory);
}

void ObjectSpace::enableTransactions (Object* receiver)
{
    if (transactionsEnabled)
        return;

    transactionsEnabled = true;
    transactionReceiver = receiver;

    if (auto factory = transactionMakerFactory.load())
    {
        auto maker = factory (*this);
        transactionMaker = maker.get();
        addView (std::move (maker));
    }
}

void ObjectSpace::disableTransactions()
{
    if (auto* maker = transactionMaker)
    {
        transactionMaker = nullptr;
        removeView (maker);
    }

    transactionsEnabled = false;
    transactionReceiver = nullptr;
}

TransactionMaker* ObjectSpace::getMaker() const noexcept
{
    return dynamic_cast<TransactionMaker*> (transactionMaker);
}

TransactionBuilder* ObjectSpace::beginTransaction (const juce::String& transactionName, Object& object)
{
    auto* maker = getMaker();
    return maker != nullptr ? maker->beginTransaction (transactionName, object) : nullptr;
}

TransactionBuilder* ObjectSpace::beginVolatileTransaction()
{
    auto* maker = getMaker();
    return maker != nullptr ? maker->beginVolatileTransaction() : nullptr;
}

void ObjectSpace::endTransaction (TransactionBuilder* builder)
{
    // Without a maker (transactions were disabled while the scope was open) the builders went
    // with the maker's stack: nothing is left to close.
    if (auto* maker = getMaker())
        maker->leave (builder);
}

void ObjectSpace::suspendTransactions()
{
    if (auto* maker = getMaker())
        maker->suspendTransactions();
}

bool ObjectSpace::isInsideVolatileTransaction() const
{
    auto* maker = getMaker();
    return maker != nullptr && maker->isInsideVolatileTransaction();
}

void ObjectSpace::recordObjectInOutermostTransaction (Object& object, bool atomic, bool recursive)
{
    if (auto* maker = getMaker())
        maker->recordObjectInOutermostTransaction (object, atomic, recursive);
}

//==============================================================================
ObjectSpace* ObjectSpace::findSpaceVariable (const Object& owner, const juce::String& spaceName)
{
    auto& o = const_cast<Object&> (owner);
    const auto n = o.getNumVariables();

    for (int i = 0; i < n; ++i)
        if (auto* space = dynamic_cast<ObjectSpace*> (o.getVariable (i)))
            if (space->getSpaceName() == spaceName)
                return space;

    return nullptr;
}

ObjectSpace* ObjectSpace::findObjectSpace (const Object& context, const juce::String& spaceName)
{
    // The scope the object lives in knows its spaces first (a remote service's proxy answers its mirror).
    if (auto* scope = context.findObjectSpaceScope())
        if (auto* space = scope->findObjectSpace (spaceName))
            return space;

    // Owner chains are short; the bound only keeps a corrupted chain from looping.
    int steps = 0;

    for (auto* o = &context; o != nullptr && steps < 10000; o = o->getParent(), ++steps)
        if (auto* space = findSpaceVariable (*o, spaceName))
            return space;

    if (auto* service = ServiceInterface::getCurrentOfThread())
        if (auto* space = findSpaceVariable (service->getServiceObject(), spaceName))
            return space;

    if (auto* own = dynamic_cast<ObjectSpace*> (context.getSpace()))
        if (own->getSpaceName() == spaceName)
            return own;

    if (auto* program = ProgramInterface::getRunning())
        return dynamic_cast<ObjectSpace*> (program->findObjectSpace (spaceName));

    return nullptr;
}

} // namespace zek
