#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace zek
{

class Class;
class ObjectSpace;
class View;
class Message;
class VariableDeclaration;

/** The uid written into an object by its destructor; see isDeletedObject(). */
constexpr juce::uint64 deletedObjectUid = 0xddddddddddddddddULL;

/** The value of Object::referenceCounter that marks a variable (an object that is not counted). */
constexpr juce::int64 notCountedMark = 0xa0a0a0a0LL;

//==============================================================================
/**
    The root of every reflected object.

    An object knows its uid inside its object space, its meta-class, its owner (parent), the space it
    is registered in, its reference count, a change counter, its observing views and a few state flags.

    An object is either a *variable* (a data member of its owner, never counted, destroyed with its
    owner; its referenceCounter holds notCountedMark) or *counted* (held by pointers and containers,
    destroyed by destroy() when its last holder releases it).

    Objects take no locks: an object tree is used by one thread at a time.
*/
class Object
{
public:
    /** State flags of an object. */
    enum Flags : juce::uint32
    {
        attached                 = 0x01,   ///< attached to an object-space tree
        dying                    = 0x02,   ///< being destroyed: changed() only counts
        notifying                = 0x04,   ///< inside changed() or inside the detach notification
        propagateChildrenChanges = 0x08,   ///< changes of held objects below travel further up
        loading                  = 0x10,   ///< being copied or imported into
        defaultInstanceMark      = 0x20,   ///< set with defaultInstance and by every service; never tested
        defaultInstance          = 0x40,   ///< belongs to a class default instance
        dynamicVariableGuard     = 0xf000  ///< synchronisation guard of dynamic variables
    };

    /** Creates an object with the given meta-class (which may be null: it is then computed on first use). */
    explicit Object (Class* objectClass = nullptr) noexcept;

    /** Reports a deletion from inside changed(), tells the views, empties the weak pointers observing
        this object and stamps the uid with deletedObjectUid. Only destroy() and owners delete objects. */
    virtual ~Object();

    Object (const Object&) = delete;
    Object& operator= (const Object&) = delete;

    //==============================================================================
    /** The class-expression text of the cached class, else the demangled type name without its namespace. */
    virtual juce::String getClassName() const;

    /** Looks getClassName() up in the class registry; typed template classes override it. */
    virtual Class* computeClass();

    /** Stores the class, except that a stored class that inherits from the given one stays; null clears it. */
    virtual void setClass (Class* newClass);

    /** Copies this object's variables onto target (generic: variable by variable, recursively).
        Leaf values override it. Returns false when target cannot take this object's values. */
    virtual bool copyTo (Object& target) const;

    /** The number of numeric components of a value (1 for reals and integers, 3 for 3D vectors...). */
    virtual int getNumComponents() const    { return 0; }

    /** The variable holding numeric component index, or null. */
    virtual Object* getComponent (int /*index*/)     { return nullptr; }

    /** Called by changed() on every owner reached by a change below it. */
    virtual void variableChanged (Object& /*variable*/, Object& /*changedObject*/) {}

    /** Hands a message addressed to this object to messageReceived() of every view. */
    virtual void receiveMessage (Message& message);

    /** Sets the counter to 0, detaches or prepares the destruction, clears the uid and deletes the object. */
    virtual void destroy();

    /** attach() on every variable, in declaration order, with its declared class and this as parent. */
    virtual void attachVariables();

    /** detachFromSpace() on every variable in declaration order. */
    virtual void detachVariablesFromSpace();

    /** Sets dying on this object and markDying() on every variable; holders also mark what they solely hold. */
    virtual void markDying();

    /** The first thing changed() calls; does nothing by default. */
    virtual void onChanged() {}

    /** Whether a change of the given variable should be recorded as a change of this whole object. */
    virtual bool isVariableChangeAtomic (Object& /*variable*/)     { return areChangesAtomic(); }

    /** Compound values whose parts must change together return true. */
    virtual bool areChangesAtomic() const   { return false; }

    //==============================================================================
    /** The meta-class, computed by computeClass() and cached on first use. May return null. */
    Class* getClass();

    /** The cached class if any, else the class registered under the type name when that name is plain. */
    Class* findClassFromTypeName();

    /** Marks this object and its variables (recursively, with their declared classes) as a default instance of cls. */
    void markAsDefaultInstance (Class* cls);

    /** The number of declared variables of this object's class (0 without a class). */
    int getNumVariables();

    /** The variable with that declaration index, or null. */
    Object* getVariable (int index);

    /** The declaration of variable index of this object's class, or null. */
    VariableDeclaration* getVariableDeclarationAt (int index);

    //==============================================================================
    juce::uint64 getUid() const noexcept                { return uid; }
    void setUid (juce::uint64 newUid) noexcept          { uid = newUid; }
    Object* getParent() const noexcept                  { return parent; }
    void setParent (Object* newParent) noexcept         { parent = newParent; }

    /** Sets the parent, then makes every variable (recursively) point to its owner. */
    void setParentAndVariables (Object* newParent);

    ObjectSpace* getSpace() const noexcept              { return space; }
    void setSpace (ObjectSpace* newSpace) noexcept      { space = newSpace; }
    juce::int64 getReferenceCount() const noexcept      { return referenceCounter; }
    juce::int64 getNumChanges() const noexcept          { return numChanges; }
    void setNumChanges (juce::int64 n) noexcept         { numChanges = n; }
    juce::uint32 getFlags() const noexcept              { return flags; }
    bool hasFlag (juce::uint32 f) const noexcept        { return (flags & f) != 0; }
    void setFlag (juce::uint32 f, bool on = true) noexcept { flags = on ? (flags | f) : (flags & ~f); }

    bool isAttached() const noexcept        { return hasFlag (attached); }
    bool isVariable() const noexcept        { return referenceCounter == notCountedMark; }
    bool isInSilentUpdate() const noexcept  { return hasFlag (loading | defaultInstance); }

    /** True at the top of a default instance: it has a parent that is not part of the default instance. */
    bool isDefaultInstanceRoot() const noexcept;

    //==============================================================================
    /** Counts one more holder; the first reference of an attached object tells its space objectCreated. */
    void addReference();

    /** Counts one holder less (nothing for a variable); destroys the object when the count drops from
        1 to 0 and deleteIfZero is true. */
    void releaseReference (bool deleteIfZero = true);

    /** Puts the not-counted mark back: the object becomes a variable. */
    void makeVariable() noexcept        { referenceCounter = notCountedMark; }

    //==============================================================================
    /** Attaches this object to a space under a parent, registering it (variables are not registered),
        then attaches its variables. */
    void attach (ObjectSpace* space, Class* cls, Object* parent);

    /** Leaves the space: tells the space and the views, detaches the variables, drops the uid. */
    void detachFromSpace();

    /** Marks the object dying, tells the space objectRemoved and detaches it (nothing when already dying). */
    void prepareDestruction();

    /** Signals a change of this object: counts it, tells the owners up to the first counted object whose
        holder does not propagate, the space and the views along the same path. */
    void changed();

    //==============================================================================
    /** Appends a view (no duplicate check: View::attach() checks). */
    void addView (View* view);

    /** Removes the first occurrence of the view; notification loops in progress neither skip nor repeat. */
    void removeView (View* view);

    /** Number of views attached; the view at an index. */
    int getNumViews() const noexcept;
    View* getView (int index) const noexcept;

    /** The first non-null View::substitute() answer of the views, else this object. */
    Object* getSubstitute();

    /** Calls fn (view) for every view, in a loop that survives views being added or removed while it
        runs. Stops when the views list disappears (the object was destroyed by a callback), in which
        case it returns false; otherwise true. */
    bool forEachView (const std::function<void (View&)>& fn);

private:
    friend class ObjectSpace;

    juce::uint64 uid = 0;
    Class* objectClass = nullptr;
    Object* parent = nullptr;
    ObjectSpace* space = nullptr;
    juce::int64 referenceCounter = notCountedMark;
    juce::int64 numChanges = 0;

    struct ViewList
    {
        std::vector<View*> views;
        std::vector<juce::int64> positions;   // one per notification loop in progress
    };
    std::unique_ptr<ViewList> views;
    juce::uint32 flags = 0;

    // Notification loops, changed() and the destruction steps run callbacks that may delete this
    // object. Each of them keeps a LifeGuard on its stack, linked from the object; the destructor
    // switches every linked guard off, so the code that resumes after a callback learns that the
    // object is gone without reading any of its fields.
    // Guards are strictly nested per object (they live on the stack of the one thread that uses
    // the object), so the object links the innermost one and each guard the next outer one.
    struct LifeGuard
    {
        explicit LifeGuard (Object& o) noexcept : object (o), outer (o.lifeGuards)  { object.lifeGuards = this; }
        ~LifeGuard()                    { if (alive) object.lifeGuards = outer; }
        LifeGuard (const LifeGuard&) = delete;
        LifeGuard& operator= (const LifeGuard&) = delete;

        Object& object;
        LifeGuard* outer;
        bool alive = true;
    };

    LifeGuard* lifeGuards = nullptr;

    enum class LoopResult { completed, objectDeleted, watchedDeleted };

    /** The notification loop over the views. It also stops (with watchedDeleted) after the callback
        during which the object of the given guard was deleted. */
    template <typename Callback>
    LoopResult notifyViews (Callback&& callback, const LifeGuard* watched);

    /** Sends objectChanged along the owners' views (step after the space); false when the changed
        object itself was deleted by a view. */
    bool notifyViewsOfChange (const LifeGuard& changedObjectGuard);

    /** detachFromSpace() and prepareDestruction(); false when a callback deleted the object. */
    bool detachFromSpaceGuarded();
    bool prepareDestructionGuarded();
};

//==============================================================================
/** True for a null object or one whose uid holds deletedObjectUid. */
bool isDeletedObject (const Object* object) noexcept;

/** Writes a uid as the State text writes object references: "@" + lower-case hex, or "nil" for 0. */
juce::String uidToString (juce::uint64 uid);

/** Keeps the first counted owner of an object alive while something acts on it. */
class OwnerReference
{
public:
    OwnerReference() = default;
    OwnerReference (OwnerReference&&) noexcept;
    OwnerReference& operator= (OwnerReference&&) noexcept;
    ~OwnerReference();

    Object* get() const noexcept    { return held; }

private:
    friend OwnerReference retainOwnerReference (Object*);
    friend void releaseOwnerReference (OwnerReference&);
    explicit OwnerReference (Object* o) noexcept : held (o) {}
    Object* held = nullptr;
};

/** Walks up from object to the first counted object with a non-zero count and takes one reference on
    it; stops without a holder at a meta-class, a service or a program. */
OwnerReference retainOwnerReference (Object* object);

/** Releases the reference taken by retainOwnerReference (may destroy the owner). */
void releaseOwnerReference (OwnerReference& holder);

/** The class name of a compiled type: its demangled run-time name without namespace qualification. */
juce::String getTypeClassName (const std::type_info& type);

} // namespace zek
