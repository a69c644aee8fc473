#pragma once

#include "Zek/Core/View.h"
#include "Zek/Network/DiffObjectSpaceMessage.h"
#include "Zek/Network/ClearObjectSpaceMessage.h"
#include "Zek/Pointer/ObjectSpaceMirroring.h"

#include <set>

namespace zek
{

class MessageProcessor;
class ObjectSpace;

//==============================================================================
/**
    The view of an object space that keeps remote copies of it (its mirrors) up to date: it collects
    the objects created and changed in the space and sends them, at most once a period, as one
    DiffObjectSpaceMessage to every mirror. An object that changes many times in a period is exported
    once, when the difference leaves; changes inside an object created in the same period are folded
    into its creation. Variables declared "internal" are never sent.

    Made by ObjectSpace::enableMirroring (through the factory that install() sets) and owned by the
    space. Runs on the thread of the service that owns the space. Mirrors are message processors, not
    owned; one that is destroyed is forgotten.
*/
class ObjectSpaceMirrorer : public ObjectSpaceMirroring
{
public:
    /** No space; a period of -1 (every update sends). */
    ObjectSpaceMirrorer();
    ObjectSpaceMirrorer (ObjectSpace& space, bool discardBasedOnNumChanges, double periodSeconds);
    /** Sends what was collected, then forgets the mirrors. */
    ~ObjectSpaceMirrorer() override;

    /** Makes ObjectSpace::enableMirroring create mirrorers of this class. */
    static void install();

    void objectAdded (Object& object) override;
    void objectChanged (Object& object) override;
    void objectRemoved (Object& object) override;
    void objectDetached (Object& object) override;

    void update (double timeSeconds) override;
    void flushNow() override;
    void sendClear() override;
    bool isSending() const noexcept override           { return sending; }

    void addMirror (Object& processor) override;
    void removeMirror (Object& processor) override;
    bool hasMirror (const Object* processor) const override;
    int getNumMirrors() const override                  { return (int) processors.size(); }
    void sendToMirrors (const Object& message) override;

    /** Exports message once (default values kept) and hands the State to every mirror in turn. */
    void send (const Object& message);

    double getPeriod() const noexcept                   { return period; }
    /** Seconds from timeSeconds until update would send what was collected: 0 when it is due now,
        -1 when nothing was collected (nothing is waiting to leave). */
    double getSecondsUntilDue (double timeSeconds) const;
    /** The difference being collected. */
    const DiffObjectSpaceMessage& getDiff() const noexcept  { return diff; }

private:
    /** Forgets a mirror that is destroyed. */
    struct MirrorWatcher : public View
    {
        explicit MirrorWatcher (ObjectSpaceMirrorer& m) : owner (m) {}
        void objectDeleted (Object& object) override;
        ObjectSpaceMirrorer& owner;
    };

    ObjectSpace* source = nullptr;
    std::vector<MessageProcessor*> processors;
    double period = -1.0;
    double lastSendTime = -1.0;
    DiffObjectSpaceMessage diff;
    ClearObjectSpaceMessage clearMessage;
    std::set<Object*> changedObjects;
    bool sending = false;
    MirrorWatcher watcher { *this };

    void flush();
    void forget (const Object& processor);
};

} // namespace zek
