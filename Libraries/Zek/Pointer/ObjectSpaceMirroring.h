#pragma once

#include "Zek/Pointer/ObjectSpace.h"

#include <memory>

namespace zek
{

//==============================================================================
/**
    What an object space sees of the view that sends its changes to remote copies (its mirrors). The
    one implementation, ObjectSpaceMirrorer, lives with the message processors (Zek/Network); a space
    makes it through the factory that the network module installs (ObjectSpace::enableMirroring).

    Mirrors are message processors, held here as objects: not owned; one that is destroyed is
    forgotten. Everything runs on the thread of the service that owns the space.
*/
class ObjectSpaceMirroring : public ObjectSpaceView
{
public:
    /** Sends what was collected when the period has passed since the last send (timeSeconds -1:
        at once). Nothing while sending. */
    virtual void update (double timeSeconds) = 0;
    /** Sends what was collected at once. */
    virtual void flushNow() = 0;
    /** Sends a "Clear" message for the space, then what was collected. */
    virtual void sendClear() = 0;
    /** True while the mirrorer sends (re-entrant calls do nothing). */
    virtual bool isSending() const noexcept = 0;

    /** Sends what was collected to the present mirrors, then adds processor as a mirror. */
    virtual void addMirror (Object& processor) = 0;
    virtual void removeMirror (Object& processor) = 0;
    /** True when processor is one of the mirrors. */
    virtual bool hasMirror (const Object* processor) const = 0;
    virtual int getNumMirrors() const = 0;
    /** Exports message once and hands the State to every mirror. */
    virtual void sendToMirrors (const Object& message) = 0;

    /** Makes the mirrorer of a space: discardBasedOnNumChanges goes into its difference messages,
        periodSeconds is the shortest time between two sends. */
    using Factory = std::unique_ptr<ObjectSpaceMirroring> (*) (ObjectSpace& space, bool discardBasedOnNumChanges,
                                                             double periodSeconds);

    /** Installs the factory (the network module does, when its library is registered). */
    static void setFactory (Factory factory) noexcept;
    /** The installed factory, or null. */
    static Factory getFactory() noexcept;
};

} // namespace zek
