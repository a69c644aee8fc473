#include "Zek/Pointer/ObjectPointerBase.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"

namespace zek
{

bool isOwnedOnlyBy (const Object* object, const Object* owner)
{
    return object != nullptr && object->getParent() == owner && object->getReferenceCount() == 1;
}

//==============================================================================
void ObjectPointerBase::hold (Object* newObject, bool notify, Adoption adoption, const char* selfHoldingError)
{
    if (newObject == object)
        return;

    // The pointer itself or one of its owners: holding it would make the pointer its own owner.
    if (wouldOwnItself (*this, newObject))
    {
        getCurrentExecutionContext().error (selfHoldingError);
        return;
    }

    // The new object is counted before the old one goes, so that a new object reached only through
    // the old one (one of its variables' holders) survives the release.
    if (newObject != nullptr)
        newObject->addReference();

    dropHeld (true);
    object = newObject;

    if (newObject != nullptr)
    {
        if (getSpace() != nullptr && isAttached() && ! newObject->isAttached())
            newObject->attach (getSpace(), nullptr, this);
        else if (adoption == Adoption::always || newObject->getParent() == nullptr)
            newObject->setParent (this);
    }

    if (notify)
        changed();
}

void ObjectPointerBase::dropHeld (bool deleteIfZero)
{
    auto* old = object;

    if (old == nullptr)
        return;

    // Emptied first: destroying the object may run callbacks that look at this pointer.
    object = nullptr;

    // Another owner may have adopted the object since; its parent link is then not ours to clear.
    if (old->getParent() == this)
        old->setParent (nullptr);

    old->releaseReference (deleteIfZero);
}

bool ObjectPointerBase::loadHeld (ObjectImporter& importer, Class* target)
{
    Object* produced = nullptr;

    if (! importer.readObject (this, produced, target))
        return false;

    // A State may name any class: an object that is no target is refused, as a vector's element
    // is, and the pointer keeps what it held (its typed form casts what it holds to the target).
    if (produced != nullptr && target != nullptr)
    {
        auto* producedClass = produced->getClass();

        if (producedClass == nullptr || ! producedClass->inheritsFrom (target))
        {
            importer.reportError ("ObjectPointerBase::loadHeld", produced->getClassName() + " does not inherit from "
                                                                   + target->getClassExpressionText());

            // Only what this load created is ours to destroy; an object found by uid has its holder.
            if (produced->getReferenceCount() == 0 && ! produced->isVariable())
            {
                if (produced->getParent() == this)
                    produced->setParent (nullptr);

                produced->setUid (0);
                produced->destroy();
            }

            return false;
        }
    }

    // The temporary reference keeps the new object alive if releasing the old one would reach it.
    if (produced != nullptr)
        produced->addReference();

    set (produced, true);

    if (produced != nullptr)
        produced->releaseReference (true);

    return true;
}

Class* ObjectPointerBase::findTargetClass()
{
    Class* result = nullptr;

    if (auto* cls = getClass())
        result = cls->getClassAttribute ("target", nullptr);

    return result != nullptr ? result : findClass ("Object");
}

juce::String ObjectPointerBase::toString() const
{
    return object == nullptr ? juce::String ("nil") : "<" + object->toString() + ">";
}

void ObjectPointerBase::detachVariablesFromSpace()
{
    if (isOwnedOnlyBy (object, this))
        object->detachFromSpace();
}

void ObjectPointerBase::markDying()
{
    Object::markDying();

    if (isOwnedOnlyBy (object, this))
        object->markDying();
}

} // namespace zek
