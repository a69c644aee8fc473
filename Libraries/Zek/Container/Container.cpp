#include "Zek/Container/Container.h"

#include "Zek/Core/ExecutionContext.h"

namespace zek
{

namespace
{
    // The element is held by nobody else: detaching or marking it cannot pull it from under another holder.
    bool isOnlyHeldBy (const Object* element, const Object& holder) noexcept
    {
        return element != nullptr && element->getParent() == &holder && element->getReferenceCount() == 1;
    }
}

//==============================================================================
bool Container::copyTo (Object& target) const
{
    copyClassTo (target);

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

    slot = nullptr;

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
    if (isOnlyHeldBy (element, container))
        element->detachFromSpace();
}

} // namespace zek
