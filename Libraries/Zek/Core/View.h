#pragma once

#include "Zek/Core/Object.h"

#include <set>

namespace zek
{

//==============================================================================
/**
    An observer of objects. A view attaches itself to any number of objects and hears of their
    changes, deletion, detachment from their space and of messages addressed to them.

    A view occurs at most once in an object's view list: attach() checks its own set of observed
    objects first. Destroying a view detaches it from every object it observes.

    Callbacks run on the thread that changes the object. A view may attach or detach views, or
    destroy the object, from inside a callback.

    A view that only watches for deletion or detachment says so at construction
    (Changes::ignored) and seals objectChanged: an object whose views all ignore changes skips them
    when it changes, instead of calling each with nothing to do.
*/
class View
{
public:
    /** Whether the view hears objectChanged, fixed at construction. */
    enum class Changes { heard, ignored };

    View() = default;
    /** A view of the given kind: one that ignores changes must mark its objectChanged final. */
    explicit View (Changes kind) noexcept : changesHeard (kind == Changes::heard) {}
    virtual ~View();

    View (const View&) = delete;
    View& operator= (const View&) = delete;

    /** Starts observing object; false when it was already observed. With notifyNow, the view's own
        objectChanged (object, object) runs at once (only when it was not observed yet). */
    bool attach (Object& object, bool notifyNow = false);

    /** Stops observing object; false when it was not observed. */
    bool detach (Object& object);

    /** Stops observing every object. */
    void detachFromAll();
    void detachAll()                                { detachFromAll(); }

    /** Stops observing every object but keep (which stays observed when it was). */
    void detachAllExcept (Object& keep);

    bool isObserving (const Object& object) const   { return observed.count (const_cast<Object*> (&object)) != 0; }
    const std::set<Object*>& getObservedObjects() const noexcept { return observed; }

    /** False for a view made with Changes::ignored: its objects never call its objectChanged. */
    bool hearsChanges() const noexcept              { return changesHeard; }

    //==============================================================================
    /** object, or an owner of object whose views hear of changes below it, saw changedObject change. */
    virtual void objectChanged (Object& /*object*/, Object& /*changedObject*/) {}

    /** object is being destroyed; the view is detached from it right after this call. */
    virtual void objectDeleted (Object& /*object*/) {}

    /** object left its object space. */
    virtual void objectDetached (Object& /*object*/) {}

    /** A message was addressed to object. */
    virtual void messageReceived (Object& /*object*/, Message& /*message*/) {}

    /** An object that stands in for object in transactions, accessors and display names, or null. */
    virtual Object* substitute (Object& /*object*/)     { return nullptr; }

    /** Called by a deleted object after it dropped itself from this view's observed set. The observing
        part of a weak pointer overrides it to set its pointer to nothing (with a change notification). */
    virtual void observedObjectDeleted (Object& /*object*/) {}

private:
    friend class Object;
    std::set<Object*> observed;
    bool changesHeard = true;
};

//==============================================================================
/** A view that observes every variable an answer was declared to depend on (attach is idempotent, so
    declaring the same variable on every evaluation does not grow anything). */
class ViewVariableDependenciesDeclarator : public View, public VariableDependenciesDeclarator
{
public:
    /** Observes variable, without an immediate notification. */
    void declareDependency (Object& variable) override     { attach (variable); }
    void declare (Object& variable)                         { declareDependency (variable); }

    /** Forgets every declared dependency. */
    void clearDependencies()                                { detachAll(); }
};

/** Clears the parent link of an object when its parent is deleted, so that an object outliving its
    owner never points at a destroyed owner. */
class ParentDeletionWatcher : public View
{
public:
    explicit ParentDeletionWatcher (Object& watchedObject);

    void objectChanged (Object&, Object&) final {}
    void objectDeleted (Object& object) override;

private:
    Object& watched;
};

} // namespace zek
