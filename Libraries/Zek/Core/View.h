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
*/
class View
{
public:
    View() = default;
    virtual ~View();

    View (const View&) = delete;
    View& operator= (const View&) = delete;

    /** Starts observing object; false when it was already observed. */
    bool attach (Object& object);

    /** Stops observing object; false when it was not observed. */
    bool detach (Object& object);

    /** Stops observing every object. */
    void detachFromAll();

    bool isObserving (const Object& object) const   { return observed.count (const_cast<Object*> (&object)) != 0; }
    const std::set<Object*>& getObservedObjects() const noexcept { return observed; }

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
};

} // namespace zek
