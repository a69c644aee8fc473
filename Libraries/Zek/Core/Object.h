#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace zek
{

class Class;
class Object;
class ObjectSpace;
class ObjectSpaceBase;
class ObjectSpaceScope;
class View;
class Message;
class VariableDeclaration;
class ObjectExporter;
class ObjectImporter;
class ExecutionContext;
class State;
class StatePtr;

//==============================================================================
/** Tells comparison under a predicate which objects to treat as equal without looking. */
class ObjectPredicate
{
public:
    virtual ~ObjectPredicate() = default;
    virtual bool test (const Object& object) const = 0;
};

/** Receives the declarations that an editability or visibility answer depends on a variable. */
class VariableDependenciesDeclarator
{
public:
    virtual ~VariableDependenciesDeclarator() = default;
    /** The answer being computed depends on variable. */
    virtual void declareDependency (Object& variable) = 0;
};

/** A declarator that ignores every declaration. */
class IgnoreVariableDependenciesDeclarator : public VariableDependenciesDeclarator
{
public:
    void declareDependency (Object&) override {}
};

/** True for an object that is read-only or, with includeNonEditable, that is not editable: comparing
    under it (Object::equalsIgnoringReadOnly) skips what the user cannot change. */
class IsReadonlyPredicate : public ObjectPredicate
{
public:
    explicit IsReadonlyPredicate (bool includeNonEditable) noexcept : includeNonEditable (includeNonEditable) {}
    bool test (const Object& object) const override;

private:
    bool includeNonEditable;
};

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
        viewsHearChanges         = 0x80,   ///< at least one of the views hears objectChanged (kept by addView and
                                           ///< removeView for changed(); left out of the reports that show the flags)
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

    /** Same class: true; a registered converter to the target's class: true; else target.canAssignFrom (this). */
    virtual bool isConvertibleTo (Object& target);
    /** Generic: same class and every variable equal. Value classes compare their values. */
    virtual bool equals (const Object& other) const;
    /** True when the predicate holds for both; else as equals, variable by variable under the predicate. */
    virtual bool equalsUnder (const Object& other, const ObjectPredicate& predicate) const;
    /** Class name and the variables' texts, shortened: "Size(4, 3)". */
    virtual juce::String toString() const;
    /** The friendly name of the declaration, else the "name" or "label" text, else the holder's element
        name, else the class's friendly name. */
    virtual juce::String getName() const;
    /** Writes the version and every variable through the exporter. */
    virtual void exportTo (ObjectExporter& exporter) const;
    /** Reads the importer's current State (a variables State or void). False after a reported problem. */
    virtual bool load (ObjectImporter& importer);
    /** The name this object, as a holder (an owned pointer, an owned vector), gives to an object it
        holds; empty when it names it nothing. getName() asks the parent of an unnamed object. */
    virtual juce::String getHeldObjectName (const Object& /*held*/) const   { return {}; }
    /** Hands declaration and variable number index to the exporter. */
    virtual void exportVariable (ObjectExporter& exporter, int index) const;
    /** Imports the variable of that name; an unknown name is a warning and still succeeds. */
    virtual bool loadVariable (ObjectImporter& importer, const juce::String& name);
    /** The declaration of the variable that is that exact object; containers answer for their elements. */
    virtual VariableDeclaration* getVariableDeclaration (const Object& variable) const;
    /** The variable with that name, or null. */
    virtual Object* findVariable (const juce::String& name) const;

    /** The number of numeric components of a value (1 for reals and integers, 3 for 3D vectors...). */
    virtual int getNumComponents() const    { return 0; }

    /** The variable holding numeric component index, or null. */
    virtual Object* getComponent (int /*index*/)     { return nullptr; }

    /** Called by changed() on every owner reached by a change below it. */
    virtual void variableChanged (Object& /*variable*/, Object& /*changedObject*/) {}

    /** Hands a message addressed to this object to messageReceived() of every view. */
    virtual void handleMirroringMessage (Message& message);

    /** Sets the counter to 0, detaches or prepares the destruction, clears the uid and deletes the object. */
    virtual void destroy();

    /** Same class as the target: copyTo; else target.assignFrom (this). */
    virtual bool assignTo (Object& target) const;
    virtual bool canAssignFrom (const Object& /*source*/) const   { return false; }
    virtual bool assignFrom (const Object& /*source*/)            { return false; }

    /** attach() on every variable, in declaration order, with its declared class and this as parent. */
    virtual void attachVariables();

    /** detachFromSpace() on every variable in declaration order. */
    virtual void detachVariablesFromSpace();

    /** Sets dying on this object and markDying() on every variable; holders also mark what they solely hold. */
    virtual void markDying();

    /** A variable is editable exactly when its owner is; classes lock variables on their own state. */
    virtual bool isVariableEditable (const Object& variable, VariableDependenciesDeclarator& declarator) const;
    /** The boolean attribute "visible" of the variable's declaration (true when absent). */
    virtual bool isVariableVisible (const Object& variable, VariableDependenciesDeclarator& declarator) const;

    /** The first thing changed() calls; does nothing by default. */
    virtual void onChanged() {}

    /** Whether a change of the given variable should be recorded as a change of this whole object. */
    virtual bool isVariableChangeAtomic (Object& /*variable*/)     { return areChangesAtomic(); }

    /** Compound values whose parts must change together return true. */
    virtual bool areChangesAtomic() const   { return false; }

    //==============================================================================
    /** The meta-class, computed by computeClass() and cached on first use. May return null. */
    Class* getClass()
    {
        // Inline for the cached class, read on every conversion, constraint and cast.
        if (auto* cls = objectClass.load (std::memory_order_acquire))
            return cls;

        return computeAndCacheClass();
    }

    /** The cached class if any, else the class registered under the type name when that name is plain. */
    Class* findClassFromTypeName();

    /** The class stored in this object (given, set or computed earlier), without computing one: null
        while there is none. Any thread. */
    Class* getKnownClass() const noexcept;

    /** Stores cls as the class of an object that has none yet, exactly as getClass() stores what
        computeClass() answers (setClass() overrides are not involved); nothing when a class is stored
        already. For a caller that knows computeClass()'s answer beforehand (the plan of
        Class::createObject). */
    void adoptComputedClass (Class* cls) noexcept;

    /** Marks this object and its variables (recursively, with their declared classes) as a default instance of cls. */
    void markAsDefaultInstance (Class* cls);

    /** The number of declared variables of this object's class (0 without a class). */
    int getNumVariables();

    /** The variable with that declaration index, or null. */
    Object* getVariable (int index);
    Object* getVariableAt (int index)                   { return getVariable (index); }

    /** The declaration of variable index of this object's class, or null. Containers override it to
        answer for their elements. */
    virtual VariableDeclaration* getVariableDeclarationAt (int index);

    //==============================================================================
    // Variables and generic value operations. They walk the declared variables in declaration order
    // and reach them through the class; an object without a class has no variables.

    /** The index of the declaration of that exact name, or -1 (also without a class). */
    int findVariableIndex (const juce::String& name) const;
    /** findVariable (name): kept for callers that read better with it. */
    Object* lookupVariable (const juce::String& name) const     { return findVariable (name); }
    /** The variable of that name whose declared class inherits from cls, or null. */
    Object* findVariable (const juce::String& name, Class* cls) const;
    /** The first variable whose declared class inherits from cls, or null. */
    Object* findVariableOfClass (Class* cls) const;
    Object* getVariableOfClass (Class* cls) const      { return findVariableOfClass (cls); }
    /** The index of that exact object among the variables, or -1. An object is one variable: it
        sits at one index of its owner's class. Where it was found last is remembered in the object
        and checked first, so asking again (as every look-up of its declaration does) costs one
        access to that variable. */
    int indexOfVariable (const Object& variable) const;
    /** This object's declaration in its parent; null without parent or at a default-instance root. */
    VariableDeclaration* getDeclaration() const;
    /** Walking up from this object itself: the first variable of that name whose class inherits from
        cls (null: any variable of that name). The walk ends after the top of a default instance. */
    Object* findVariableInAncestors (const juce::String& name, Class* cls = nullptr) const;
    /** The first of at most maxDepth ancestors (parent first; negative: no limit) whose class inherits
        from cls, or null. The walk ends at the top of a default instance (its parent is its meta-class). */
    Object* findAncestorOfClass (Class* cls, int maxDepth = -1) const;
    /** True when ancestor is this object or one of its ancestors; with strict, this object does not count. */
    bool isDescendantOf (const Object& ancestor, bool strict) const;
    /** The object-space scope this object lives in: the object itself when it is one (unless
        excludeSelf), else its nearest ancestor that is one; null when none is. */
    ObjectSpaceScope* findObjectSpaceScope (bool excludeSelf = false) const;

    /** Gives target this object's class when target has none (and is an object of the same compiled
        type: the class's variable accessors only fit that type). */
    void copyClassTo (Object& target) const;
    /** A new object of this class under newParent with this object's values copied in. Null when this
        object has no class or its class creates none. The new object is counted at 0: the caller
        takes the first reference (or destroys it). */
    Object* clone (Object* newParent) const;
    /** False when the classes differ, else equals (other). */
    bool equalsSameClass (const Object& other) const;
    /** equalsUnder with an IsReadonlyPredicate: read-only (and, with includeNonEditable, non-editable)
        objects count as equal. */
    bool equalsIgnoringReadOnly (const Object& other, bool includeNonEditable) const;
    /** The friendly name of the object's class (of its type name when it has no class). */
    juce::String getClassFriendlyName() const;
    /** Through a registered converter to the target's class when there is one (reporting to the
        current execution context), else assignTo (target). True when the target took the value. */
    bool convertTo (Object& target) const;
    /** A registered converter to cls: true; else isConvertibleTo (the default instance of cls). */
    bool isConvertibleToClass (Class* cls);
    /** The object that holds the default of this variable: the same variable, reached by the same
        indexes, inside the default instance of the class of the outermost owner reached through
        variables. An object of a default instance is its own default. Null when there is no class
        or default instance to look in. The walk up the owners keeps at most maxDefaultValueDepth
        levels: an object nested deeper takes the owner at that level as the base. */
    Object* getDefaultValue() const;
    /** When value is the value this object holds as a dynamic variable: sets declaredDefault to the
        default it was declared with (null when none) and returns true. False in the base, which
        holds no dynamic value (DynamicVariable, in Zek/Container, does). */
    virtual bool findDynamicValueDefault (const Object& /*value*/, Object*& /*declaredDefault*/) const  { return false; }
    /** A 64-bit hash of the value (every exported item folded in), stable within one run. */
    juce::uint64 computeHash() const;

    /** The walk of getDefaultValue() goes up at most this many levels of variables. */
    static constexpr int maxDefaultValueDepth = 256;

    /** The boolean attribute "displayInElementTree" of the declaration (this object's own declaration
        when none is given), else of the object's class; false by default. */
    bool getDisplayInElementTree (const VariableDeclaration* declaration = nullptr) const;
    /** The boolean attribute "displayTypeSelector", looked up the same way; true by default and
        when the object has no class. */
    bool getDisplayTypeSelector (const VariableDeclaration* declaration = nullptr) const;

    /** True when this object's declaration is read-only, else for a variable its owner's answer. */
    bool isReadOnly() const;
    /** False when read-only; else the parent's isVariableEditable (this, declarator); true at a root. */
    bool isEditable (VariableDependenciesDeclarator& declarator) const;
    /** isEditable with a declarator that ignores every dependency. */
    bool isEditable() const;
    /** The parent's isVariableVisible (this); true at a root. */
    bool isVisible() const;

    /** The State of the object (omitDefaults: the exporter's omitDefaultValues flag). */
    static StatePtr exportState (const Object& object, bool omitDefaults, bool withClassExpression);

    //==============================================================================
    juce::uint64 getUid() const noexcept                { return uid; }
    void setUid (juce::uint64 newUid) noexcept          { uid = newUid; }
    Object* getParent() const noexcept                  { return parent; }
    void setParent (Object* newParent) noexcept         { parent = newParent; }

    /** Sets the parent, then makes every variable (recursively) point to its owner. */
    void setParentAndVariables (Object* newParent);

    ObjectSpaceBase* getSpace() const noexcept          { return space; }
    void setSpace (ObjectSpaceBase* newSpace) noexcept  { space = newSpace; }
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
    void attach (ObjectSpaceBase* space, Class* cls, Object* parent);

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
    Object* getSubstitute()                 { return views != nullptr ? findSubstitute() : this; }

    /** Calls fn (view) for every view, in a loop that survives views being added or removed while it
        runs. Stops when the views list disappears (the object was destroyed by a callback), in which
        case it returns false; otherwise true. */
    bool forEachView (const std::function<void (View&)>& fn);

private:
    friend class ObjectSpace;

    struct ViewList
    {
        std::vector<View*> views;
        std::vector<juce::int64> positions;   // one per notification loop in progress
        size_t numHearingChanges = 0;         // the views in the list that hear objectChanged
    };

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

    // The fields that changed() reads and writes at every level of its walk up the owners come
    // first, so that with the virtual table's pointer they share the object's first 64 bytes: a
    // frame's writes reach thousands of variables, mostly out of the cache.
    juce::uint32 flags = 0;
    // Where indexOfVariable last found this object among its owner's variables (-1: not yet). Only a
    // hint, checked against the owner's class on every use; atomic because the variables of a shared
    // default instance are looked up from several threads.
    mutable std::atomic<juce::int32> variableIndexHint { -1 };
    Object* parent = nullptr;
    juce::int64 numChanges = 0;
    juce::int64 referenceCounter = notCountedMark;
    LifeGuard* lifeGuards = nullptr;
    ObjectSpaceBase* space = nullptr;
    std::unique_ptr<ViewList> views;
    // The class cache: the one field that a thread other than the tree's own may fill (see getClass).
    std::atomic<Class*> objectClass { nullptr };
    juce::uint64 uid = 0;

    /** getClass() without a cached class: computeClass(), stored. */
    Class* computeAndCacheClass();

    enum class LoopResult { completed, objectDeleted, watchedDeleted };

    /** getSubstitute's asking of the views. */
    Object* findSubstitute();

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

/** Both null: true; one null: false; else a.equalsSameClass (b). */
bool objectsEqual (const Object* a, const Object* b);

/** Imports a State into an object, with the loading flag set on it and its owners up to the first
    counted one for the duration. */
bool loadObjectFromState (Object& object, ExecutionContext& context, const StatePtr& state, bool discardBasedOnNumChanges);

/** Creates an object of the State's class under parent and imports the State into it; null (with the
    class error reported) when the State has no usable class. */
Object* createObjectFromState (ExecutionContext& context, const StatePtr& state, bool discardBasedOnNumChanges, Object* parent);

/** Saves an object (defaults omitted) to a State file; true on success. */
bool saveObjectToFile (const Object& object, const juce::File& file, ExecutionContext& context, bool withClassExpression);
/** Loads an object from a State file (changes older than the object are discarded). */
bool loadObjectFromFile (Object& object, ExecutionContext& context, const juce::File& file);

/** Copies source into target through a State, as containers copy their elements: the State is taken
    with read-only variables and its uids are remapped to new ones (references inside the copied tree
    follow), so the target never takes over or shares the source's objects in an attached space. */
bool copyObjectThroughState (const Object& source, Object& target, ExecutionContext& context);

/** The class name of a compiled type: its demangled run-time name without namespace qualification. */
juce::String getTypeClassName (const std::type_info& type);

//==============================================================================
/** Holds the loading flag of an object for the lifetime of the scope, so that the changes made
    meanwhile count as a silent update (handlers of change notifications leave them alone). Does
    nothing for an object already in a silent update, which keeps its flag when the scope ends. */
class ScopedLoadingState
{
public:
    explicit ScopedLoadingState (Object& o) : object (o), active (! o.isInSilentUpdate())
    {
        if (active)
            object.setFlag (Object::loading);
    }

    ~ScopedLoadingState()
    {
        if (active)
            object.setFlag (Object::loading, false);
    }

    ScopedLoadingState (const ScopedLoadingState&) = delete;
    ScopedLoadingState& operator= (const ScopedLoadingState&) = delete;

private:
    Object& object;
    bool active;
};

} // namespace zek
