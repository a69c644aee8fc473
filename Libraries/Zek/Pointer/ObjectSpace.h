#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ObjectSpaceBase.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <functional>
#include <unordered_map>

namespace zek
{

class ObjectSpace;
class ObjectSpaceMirroring;

//==============================================================================
/** Hears what happens to the objects of a space. Not reflected; the space owns its views. */
class ObjectSpaceView
{
public:
    virtual ~ObjectSpaceView() = default;
    /** An attached object got its first counted holder, or was attached with a count above 0. */
    virtual void objectAdded (Object& object) = 0;
    /** An attached object changed. */
    virtual void objectChanged (Object& object) = 0;
    /** An attached object is about to be destroyed. */
    virtual void objectRemoved (Object& object) = 0;
    /** An attached object left the space. */
    virtual void objectDetached (Object& object) = 0;

    ObjectSpace* getSpace() const noexcept  { return space; }

private:
    friend class ObjectSpace;
    ObjectSpace* space = nullptr;
};

//==============================================================================
/**
    The view that records the transactions of a space while they are enabled: it keeps the stack of
    the open builders and hands them the space's notifications. Made by the transactions module
    (ObjectSpace::setTransactionMakerFactory).
*/
class TransactionMaker : public ObjectSpaceView
{
public:
    /** A builder for a named change of object, pushed on the stack (see ObjectSpace::beginTransaction). */
    virtual TransactionBuilder* beginTransaction (const juce::String& name, Object& object) = 0;
    /** A builder for a replicated change, pushed on the stack. */
    virtual TransactionBuilder* beginVolatileTransaction() = 0;
    /** Pops and finishes the top entry; builder is what the matching begin answered (null for a
        suspension). */
    virtual void leave (TransactionBuilder* builder) = 0;
    /** Pushes an empty entry: nothing is recorded until it is popped. */
    virtual void suspendTransactions() = 0;
    virtual bool isInsideVolatileTransaction() const = 0;
    /** The first recording builder from the bottom of the stack captures object; nothing without one. */
    virtual void recordObjectInOutermostTransaction (Object& object, bool atomic, bool recursive) = 0;
};

//==============================================================================
/**
    The registry of the objects of one object tree: gives every counted object attached to it a 64-bit
    uid, finds objects by uid and tells its views about objects that are added, changed, removed and
    detached. Its lock guards the uid table only; everything else runs on the thread that owns the tree.
*/
class ObjectSpace : public ObjectSpaceBase
{
public:
    ObjectSpace();
    explicit ObjectSpace (const juce::String& spaceName);
    ~ObjectSpace() override;

    /** The space's name (read-only variable "name"). */
    StringObject name;

    /** Registers a counted object under its uid (a new uid when 0; a clash is reported as
        "!!!!!!!!! UID Conflict !!!!!!!!!..." and resolved by incrementing). Nothing for a variable. */
    void registerObject (Object& object) override;
    /** Removes the table entry of a uid; nothing for 0. */
    void removeUid (juce::uint64 uid) override;
    /** The object with that uid, or null. A uid this space does not hold is looked for in the
        parent space, if any (a loop of parent spaces answers null), after this space's lock is
        released: spaces never wait for each other. Any thread. */
    Object* findObject (juce::uint64 uid) const override;
    /** Whether this space, or its parent space, holds the uid. */
    bool containsUid (juce::uint64 uid) const;
    int getNumObjects() const;

    /** The space asked for the uids this one does not hold (not owned; null by default). Code that
        nests spaces sets it. */
    void setParentSpace (ObjectSpace* parent)           { parentSpace = parent; }
    ObjectSpace* getParentSpace() const noexcept        { return parentSpace; }

    void objectCreated (Object& object) override;
    /** Passed to the views only when the object is attached. */
    void objectChanged (Object& object) override;
    void objectRemoved (Object& object) override;
    void objectDetached (Object& object) override;

    /** Adds a view; the space owns it. */
    void addView (std::unique_ptr<ObjectSpaceView> view);
    /** Detaches and deletes a view. */
    void removeView (ObjectSpaceView* view);

    /** The root of the space's tree: the object registered with uid 1, or null. The space holds one
        reference on it and releases it (destroying the tree it alone holds) when the space goes. */
    Object* getRoot() const noexcept                { return root.get(); }
    /** The pointer that owns the root: a mirroring request answers it, with the whole tree. */
    ObjectOwnedPointer& getRootPointer() noexcept   { return root; }

    /** The service that owns this space (draws new uids), or null: the current service is used then. */
    ServiceInterface* getOwnerService() const noexcept      { return ownerService; }
    void setOwnerService (ServiceInterface* s) noexcept     { ownerService = s; }

    juce::String getSpaceName() const override              { return name.get(); }
    /** The text of object's VariableAddress ("launcher @2b.state"); empty when it has none. */
    juce::String describeAddress (const Object& object) const override;

    //==============================================================================
    /** Makes object (null: nothing) the root of the space. withRootUid: it is registered with uid 1
        (the root of a copy has the uid of the original's root); otherwise the root pointer takes it
        at once. It becomes counted and is attached with its tree, which registers its objects. */
    void setRootObject (Object* object, bool withRootUid);

    /** Releases the root (its tree is destroyed unless something else holds it) and forgets every
        uid. With a mirrorer, its mirrors are sent a "Clear" message, then what was collected.
        Nothing when the space has no root. */
    void clear();

    //==============================================================================
    // Mirroring (owning service's thread).

    /** Creates the mirrorer (through the installed factory) that sends the changes of the space to
        its mirrors at most frequency times a second. Nothing when one exists; false when none
        exists afterwards (no factory installed, or frequency 0). */
    bool enableMirroring (bool discardBasedOnNumChanges, unsigned int frequency);
    /** Installs a mirrorer made elsewhere (replacing none: nothing when one exists). */
    void setMirrorer (std::unique_ptr<ObjectSpaceMirroring> mirrorer);
    /** Deletes the mirrorer, unless it is sending at the moment. */
    void disableMirroring();
    bool isMirroringEnabled() const noexcept                { return mirrorer != nullptr; }
    ObjectSpaceMirroring* getMirrorer() const noexcept      { return mirrorer; }

    /** Sends what was collected to the present mirrors, then adds processor (a message processor)
        as a mirror. Nothing without a mirrorer. */
    void addMirror (Object& processor);
    void removeMirror (Object& processor);
    /** Exports message once and hands it to every mirror. Nothing without a mirrorer. */
    void sendToMirrors (const Object& message);
    /** Lets the mirrorer send a difference when its period has passed (timeSeconds -1: at once). */
    void updateMirroring (double timeSeconds);

    /** The answer of a mirroring request: an ObjectOwnedPointer holding a copy of the remote root
        (which becomes this space's root with uid 1) or nothing (the space is cleared). False, with
        nothing changed, for any other object. The result keeps its ownership: its object is taken
        out of it. */
    bool setMirroredRoot (Object* result);

    /** The peer (message processor, as an object; not owned, only compared) whose mirroring
        messages this space accepts: the one that it asked for a copy. Null: none. */
    void setMirroringSource (const Object* source) noexcept   { mirroringSource = source; }
    const Object* getMirroringSource() const noexcept           { return mirroringSource; }

    /** Keeps the callback of the last asynchronous mirroring request alive until its reply (a
        previous one is destroyed); the space owns it. */
    void setPendingMirroringCallback (Object* callback)       { pendingMirroringCallback.set (callback, false); }

    /** Whether a difference or "Clear" message from peer may change this space: a message made in
        this process (peer null) may; a remote peer only when it is the space's mirroring source. */
    bool acceptsMirroringFrom (const Object* peer) const noexcept;
    /** Whether a message carrying one object's State from peer may change this space: besides what
        acceptsMirroringFrom allows, a mirror of this space may (a console edits what it mirrors). */
    bool acceptsObjectStateFrom (const Object* peer) const;

    /** Peers that are neither the space's source nor its mirrors but whose one-object States it
        takes as a mirror's (what is editable only): the other machines of a session, for one. The
        filter runs on the owning service's thread; empty (the default) accepts no further peer. */
    using ObjectStatePeerFilter = std::function<bool (const Object& peer)>;
    void setObjectStatePeerFilter (ObjectStatePeerFilter filter)    { objectStatePeerFilter = std::move (filter); }

    //==============================================================================
    // Transactions (owning service's thread). The recording itself belongs to the view that the
    // transactions module installs through setTransactionMakerFactory.

    using TransactionMakerFactory = std::unique_ptr<ObjectSpaceView> (*) (ObjectSpace& space);
    static void setTransactionMakerFactory (TransactionMakerFactory factory) noexcept;

    /** Starts recording: receiver (a message processor, not owned) gets the messages of performed
        transactions; the transaction maker (when a factory is installed) joins the views. Nothing
        changes, the receiver included, while transactions are enabled. */
    void enableTransactions (Object* receiver);
    /** Stops recording: the maker leaves the views and is deleted; the receiver is forgotten. */
    void disableTransactions();
    bool isTransactionsEnabled() const noexcept               { return transactionsEnabled; }
    Object* getTransactionReceiver() const noexcept           { return transactionReceiver; }
    ObjectSpaceView* getTransactionMaker() const noexcept     { return transactionMaker; }

    /** The maker's: a builder for a named change (null without a maker). */
    TransactionBuilder* beginTransaction (const juce::String& name, Object& object) override;
    /** The maker's: a builder for a replicated change (null without a maker). */
    TransactionBuilder* beginVolatileTransaction() override;
    /** The maker's leave; nothing without a maker. */
    void endTransaction (TransactionBuilder* builder) override;
    /** Suspends recording until endTransaction (null); nothing without a maker. A modal loop of
        the owning service suspends it. */
    void suspendTransactions();
    bool isInsideVolatileTransaction() const;
    void recordObjectInOutermostTransaction (Object& object, bool atomic, bool recursive);

    //==============================================================================
    /** The object space called name as seen from context: the answer of the scope context lives in
        (Object::findObjectSpaceScope), else a space that is a variable of context or of one of its owners (a service keeps its spaces as variables), else one of the current
        service's, else the context's own space when it has that name, else the running program's
        space of that name (ProgramInterface::findObjectSpace). Null when none is found. */
    static ObjectSpace* findObjectSpace (const Object& context, const juce::String& name);

    /** The first variable of owner that is an object space called name, or null. */
    static ObjectSpace* findSpaceVariable (const Object& owner, const juce::String& name);

private:
    mutable juce::CriticalSection lock;
    std::unordered_map<juce::uint64, Object*> objects;
    ObjectSpace* parentSpace = nullptr;
    std::vector<std::unique_ptr<ObjectSpaceView>> views;
    ServiceInterface* ownerService = nullptr;
    ObjectOwnedPointer root;
    ObjectSpaceMirroring* mirrorer = nullptr;   // one of views, while mirroring is enabled
    ObjectOwnedPointer pendingMirroringCallback;
    bool transactionsEnabled = false;
    ObjectSpaceView* transactionMaker = nullptr;     // one of views, while transactions are enabled
    Object* transactionReceiver = nullptr;
    const Object* mirroringSource = nullptr;
    ObjectStatePeerFilter objectStatePeerFilter;

    // A view removed while the views are being told is kept alive (its slot emptied) until the
    // outermost notification ends, so the loop neither calls a deleted view nor skips one.
    int notificationDepth = 0;
    std::vector<std::unique_ptr<ObjectSpaceView>> removedViews;

    juce::uint64 drawUid();
    TransactionMaker* getMaker() const noexcept;
    /** Tells every view about object; stops when a view deletes the object. */
    template <typename Callback>
    void notifyViews (Object& object, Callback&& callback);
};

/** The meta-class "ObjectSpace": one read-only String variable "name". */
class ObjectSpaceClass : public CppClassOf<ObjectSpace, ObjectSpaceClass>
{
public:
    ObjectSpaceClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ObjectSpace, name, "String", true) } }) {}
};

} // namespace zek
