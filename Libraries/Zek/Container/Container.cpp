/*
 * Passes a container's lifecycle steps on to the objects it owns: each override runs the Object
 * step first and then visits what forEachOwned() reports. The free functions below keep an
 * element's reference, parent and space in step as it enters and leaves a container.
 */
#include "Zek/Container/Container.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectPointerBase.h"

namespace zek
{

//==============================================================================
void Container::forEachOwned (const std::function<void (Object*)>&) const {}

void Container::attachVariables()
{
    Object::attachVariables();
    forEachOwned ([this] (Object* element) { attachOwnedElement (*this, element); });
}

void Container::detachVariablesFromSpace()
{
    Object::detachVariablesFromSpace();
    forEachOwned ([this] (Object* element) { detachOwnedElement (*this, element); });
}

void Container::markDying()
{
    Object::markDying();
    forEachOwned ([this] (Object* element)
    {
        // An element with another holder is skipped, since it can outlive this container.
        if (isOwnedOnlyBy (element, this))
            element->markDying();
    });
}

//==============================================================================
bool Container::copyTo (Object& target) const
{
    copyClassTo (target);

    // An equal target is finished here, without the cost of exporting and loading a State.
    if (equals (target))
        return true;

    return copyObjectThroughState (*this, target, getCurrentExecutionContext());
}

juce::String Container::toString() const
{
    return getClassName();
}

//==============================================================================
Object* retainOwnedElement (Object* element, Container& container)
{
    if (element == nullptr)
        return nullptr;

    // Counted first, so the container already holds the element while it is being attached or
    // given its parent.
    element->addReference();

    if (container.isAttached() && ! element->isAttached())
        element->attach (container.getSpace(), nullptr, &container);
    else
        element->setParent (&container);

    return element;
}

void releaseOwnedElement (Object*& slot, Container& container)
{
    auto* element = slot;

    if (element == nullptr)
        return;

    // Emptied before the release, so that code run by the element's destruction no longer finds it
    // in the slot.
    slot = nullptr;

    // An element that another container has taken over in the meantime keeps its newer parent.
    if (element->getParent() == &container)
        element->setParent (nullptr);

    element->releaseReference (true);
}

void attachOwnedElement (Container& container, Object* element)
{
    if (element == nullptr)
        return;

    if (element->isAttached())
        element->setParent (&container);
    else
        element->attach (container.getSpace(), nullptr, &container);
}

void detachOwnedElement (Container& container, Object* element)
{
    // Held by nobody else: detaching it cannot pull it from under another holder.
    if (isOwnedOnlyBy (element, &container))
        element->detachFromSpace();
}

} // namespace zek
