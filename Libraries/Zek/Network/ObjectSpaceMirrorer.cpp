/*
 * Collects what happens to the objects of a space and sends it to the mirrors in batches. The
 * object callbacks only record: creations go into diff, changed objects into changedObjects. flush
 * merges the second into the first, sends the result and empties it; update calls it when the
 * period has passed, while flushNow, sendClear and the destructor call it regardless of the
 * period. Each of them sets sending around the work, so a call that comes back in from a receiving
 * mirror returns at once.
 */
#include "Zek/Network/ObjectSpaceMirrorer.h"

#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Network/MessageProcessor.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <algorithm>

namespace zek
{

namespace
{
    /** True when object, or a variable it lies in below its nearest counted owner, is declared
        "internal": such variables are never mirrored. */
    bool liesInInternalVariable (Object& object)
    {
        // The bound ends the climb if the chain of parents should ever form a loop; the object
        // then counts as not internal.
        int steps = 0;

        for (auto* o = &object; o != nullptr && steps < 10000; ++steps)
        {
            auto* parent = o->getParent();

            if (parent == nullptr)
                return false;

            if (auto* declaration = parent->getVariableDeclaration (*o))
                if (declaration->getBooleanAttribute ("internal", false))
                    return true;

            if (! parent->isVariable())
                return false;

            o = parent;
        }

        return false;
    }

    std::unique_ptr<ObjectSpaceMirroring> makeMirrorer (ObjectSpace& space, bool discard, double period)
    {
        return std::make_unique<ObjectSpaceMirrorer> (space, discard, period);
    }
}

//==============================================================================
ObjectSpaceMirrorer::ObjectSpaceMirrorer() = default;

ObjectSpaceMirrorer::ObjectSpaceMirrorer (ObjectSpace& space, bool discard, double periodSeconds)
    : source (&space),
      period (periodSeconds),
      diff (space, discard)
{
    clearMessage.objectSpaceName.setValue (space.getSpaceName(), Notify::no);
}

ObjectSpaceMirrorer::~ObjectSpaceMirrorer()
{
    // Skipped when a send is already under way, since flush must not start again on a difference
    // that is still leaving.
    if (! sending)
    {
        sending = true;
        flush();
        sending = false;
    }

    processors.clear();
    watcher.detachFromAll();
}

void ObjectSpaceMirrorer::install()
{
    ObjectSpaceMirroring::setFactory (&makeMirrorer);
}

//==============================================================================
void ObjectSpaceMirrorer::objectAdded (Object& object)
{
    if (liesInInternalVariable (object))
        return;

    diff.addCreation (object);
}

void ObjectSpaceMirrorer::objectChanged (Object& object)
{
    if (liesInInternalVariable (object))
        return;

    // Only the pointer is kept, so ten changes leave one entry, and the object is read when flush
    // runs.
    changedObjects.insert (&object);
}

void ObjectSpaceMirrorer::objectRemoved (Object&)
{
}

void ObjectSpaceMirrorer::objectDetached (Object& object)
{
    // Both collections must let go of the object here: flush dereferences the pointers in
    // changedObjects later.
    changedObjects.erase (&object);
    diff.removeCreation (object);
}

//==============================================================================
void ObjectSpaceMirrorer::flush()
{
    // Taken out first: exporting an object never changes it, but a view told of the send might.
    std::set<Object*> due;
    // After the swap, a change reported during the send lands in the emptied set and waits for the
    // next flush.
    due.swap (changedObjects);

    for (auto* object : due)
        diff.addChange (*object);

    if (diff.isEmpty())
        return;

    send (diff);
    diff.clear (true);
}

void ObjectSpaceMirrorer::update (double timeSeconds)
{
    if (sending)
        return;

    sending = true;

    // A time of -1 forces a send, and a lastSendTime of -1 means none is recorded yet. With period
    // 0.5 and a last send at 10.0, an update at 10.3 waits and one at 10.5 sends. The time is
    // recorded even if there was nothing to send.
    if (timeSeconds == -1.0 || lastSendTime == -1.0 || timeSeconds >= lastSendTime + period)
    {
        flush();
        lastSendTime = timeSeconds;
    }

    sending = false;
}

double ObjectSpaceMirrorer::getSecondsUntilDue (double timeSeconds) const
{
    if (changedObjects.empty() && diff.isEmpty())
        return -1.0;

    if (lastSendTime == -1.0)
        return 0.0;

    // With a last send at 10.0 and period 0.5, time 10.2 gives 0.3; a time past 10.5 gives 0
    // rather than a negative number, because -1 already means that nothing is waiting.
    return juce::jmax (0.0, lastSendTime + period - timeSeconds);
}

void ObjectSpaceMirrorer::flushNow()
{
    if (sending)
        return;

    sending = true;
    flush();
    sending = false;
}

void ObjectSpaceMirrorer::sendClear()
{
    if (sending)
        return;

    sending = true;
    // The clear message leaves before the collected difference; in the other order it would reach
    // the mirrors after the objects just sent.
    send (clearMessage);
    flush();
    sending = false;
}

//==============================================================================
void ObjectSpaceMirrorer::addMirror (Object& processor)
{
    auto* messageProcessor = dynamic_cast<MessageProcessor*> (&processor);

    // Mirrors receive message States: only a message processor can be one.
    jassert (messageProcessor != nullptr);

    if (messageProcessor == nullptr || hasMirror (&processor))
        return;

    // What was collected so far goes to the existing mirrors before the new one joins the list, so
    // it does not receive that difference.
    flushNow();
    processors.push_back (messageProcessor);
    watcher.attach (processor);
}

void ObjectSpaceMirrorer::removeMirror (Object& processor)
{
    forget (processor);
    watcher.detach (processor);
}

void ObjectSpaceMirrorer::forget (const Object& processor)
{
    // Compared as objects: a processor being destroyed is no longer a MessageProcessor.
    processors.erase (std::remove_if (processors.begin(), processors.end(),
                                      [&processor] (MessageProcessor* p) { return static_cast<const Object*> (p) == &processor; }),
                      processors.end());
}

bool ObjectSpaceMirrorer::hasMirror (const Object* processor) const
{
    return processor != nullptr
        && std::any_of (processors.begin(), processors.end(),
                        [processor] (MessageProcessor* p) { return static_cast<const Object*> (p) == processor; });
}

void ObjectSpaceMirrorer::sendToMirrors (const Object& message)
{
    // Goes out at once, ahead of anything still collected, and leaves both sending and
    // lastSendTime as they are.
    send (message);
}

void ObjectSpaceMirrorer::send (const Object& message)
{
    if (processors.empty())
        return;

    const auto state = StateObjectExporter::objectToState (message, 0, true);

    // A copy: a processor may remove itself (or be destroyed) while it receives.
    const auto targets = processors;

    // Each target is looked up again before its turn. If the first mirror destroys the third while
    // receiving, the watcher has already dropped it from processors, and comparing addresses skips
    // it without touching the dead object.
    for (auto* processor : targets)
        if (std::find (processors.begin(), processors.end(), processor) != processors.end())
            processor->sendState (state);
}

void ObjectSpaceMirrorer::MirrorWatcher::objectDeleted (Object& object)
{
    owner.forget (object);
}

} // namespace zek
