#pragma once

#include "Zek/Core/Class.h"

#include <functional>

namespace zek
{

//==============================================================================
/**
    The abstract base of the reflected containers (owned vectors, maps, selections): a number of
    elements and a way to remove them all.

    Containers that do not copy themselves element by element are copied through a State: the source
    is exported, its uids remapped, and the State loaded into the target, so that a copy never takes
    over the source's objects in a shared space.
*/
class Container : public Object
{
public:
    Container() noexcept = default;

    /** The number of elements. */
    virtual size_t size() const = 0;

    /** Removes every element; with notify, one change is signalled when something was removed. */
    virtual void clear (bool notify) = 0;

    /** Gives target this container's class when it has none, then, unless the two are already equal,
        loads an export of this container into it. */
    bool copyTo (Object& target) const override;

    /** The class name (getClassName). */
    juce::String toString() const override;

    /** After the container itself: attaches every object it owns (attachOwnedElement), detaches from
        the space or marks dying every one that only it holds. */
    void attachVariables() override;
    void detachVariablesFromSpace() override;
    void markDying() override;

protected:
    /** Calls fn with every object the container owns, in order (a vector's elements, a map's keys and
        values); none here. */
    virtual void forEachOwned (const std::function<void (Object*)>& fn) const;
};

/** The meta-class "Container": abstract, base "Object". */
class ContainerClass : public CppClassOf<Container, ContainerClass>
{
public:
    ContainerClass() : CppClassOf ({ "Object", true }) {}
};

//==============================================================================
// The four ways every container takes, attaches, detaches and releases an element it owns.

/** Counts one reference of the container on element and makes the container its parent; an element
    that is not attached joins the space of an attached container. Returns the element. */
Object* retainOwnedElement (Object* element, Container& container);

/** When slot holds an element: clears its parent if that is still the container, drops the
    container's reference (destroying the element when nothing else holds it), and empties the slot. */
void releaseOwnedElement (Object*& slot, Container& container);

/** For an attached container: an attached element only gets the container as parent, a detached one
    is attached to the container's space under the container. */
void attachOwnedElement (Container& container, Object* element);

/** Detaches element from its space when the container is its parent and its only holder. */
void detachOwnedElement (Container& container, Object* element);

} // namespace zek
