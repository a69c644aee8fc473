/*
 * Binds a view to a target object through three weak pointers: the wanted target, the object
 * observed at present, and the accessor used for edits. setTarget and clearTarget move the first;
 * synchronizeTarget brings the observation in line with it, and change notifications then arrive
 * at objectChanged. The target's editability has its own observer, which is declared the variables
 * the answer was computed from and asks again when one of them changes. The naming methods build
 * the texts that describe an edit.
 */
#include "Zek/Pointer/Attachable.h"

#include "Zek/Core/ServiceInterface.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace zek
{

Attachable::Attachable()
    : editabilityInvalidator (*this)
{
}

Attachable::Attachable (Object* initialTarget)
    : target (initialTarget), editabilityInvalidator (*this)
{
}

Attachable::~Attachable()
{
    // The invalidator calls back into this attachable: it goes first.
    editabilityInvalidator.clearDependencies();
}

//==============================================================================
void Attachable::objectChanged (Object& viewed, Object&)
{
    // Compared with the observed object, not the wanted target, which may already point elsewhere
    // before synchronizeTarget. Changes below the target count too, as the changed object is not
    // looked at.
    if (&viewed == observedTarget.get())
        targetChanged();
}

bool Attachable::hasTarget()
{
    return target.get() != nullptr;
}

void Attachable::updateTarget()
{
    synchronizeTarget();

    if (hasTarget())
    {
        targetChanged();
        editabilityChanged (isTargetEditable());
    }
}

//==============================================================================
Object* Attachable::getTarget()
{
    return target.get();
}

void Attachable::setTarget (Object* object, bool synchronize)
{
    if (target.get() == object)
        return;

    target.set (object, true);

    if (synchronize)
        synchronizeTarget();
}

void Attachable::clearTarget (bool synchronize)
{
    if (target.get() == nullptr)
        return;

    target.set (nullptr, true);

    if (synchronize)
        synchronizeTarget();
}

void Attachable::synchronizeTarget()
{
    auto* oldTarget = observedTarget.get();
    auto* newTarget = target.get();

    if (oldTarget == newTarget)
        return;

    if (oldTarget != nullptr)
        detach (*oldTarget);

    if (newTarget != nullptr)
        attach (*newTarget);

    observedTarget.set (newTarget, true);
    // Drops what the old target declared, so that its variables no longer trigger an evaluation
    // for the new one.
    editabilityInvalidator.clearDependencies();

    // Called for the dependencies it declares to the invalidator; the answer is not used here, and
    // updateTarget is what reports it.
    if (newTarget != nullptr)
        newTarget->isEditable (editabilityInvalidator);
}

bool Attachable::isTargetEditable()
{
    auto* t = target.get();
    return t != nullptr && t->isEditable();
}

//==============================================================================
Hook<Class* ()> Attachable::ownedVectorClass;

juce::String Attachable::getTargetName (bool withParent)
{
    auto* t = target.get();

    if (t == nullptr)
        return "<detached>";

    auto* shown = t->getSubstitute();
    auto name = shown->getName();

    if (! withParent)
        return name;

    auto* parent = shown->getParent();

    if (parent == nullptr)
        return name;

    // A pointer or vector holding the object is not what the user calls its parent.
    auto* ownedPointerClass = ObjectOwnedPointerClass::getInstance();
    auto* ownedVectorClass = Attachable::ownedVectorClass.callOr (nullptr);
    auto* parentClass = parent->getClass();

    // With a target "Gain" in a vector inside "Track", the result is "Track Gain". A holder
    // without a parent of its own is shown under its own name.
    if (parentClass != nullptr
        && ((ownedPointerClass != nullptr && parentClass->inheritsFrom (ownedPointerClass))
            || (ownedVectorClass != nullptr && parentClass->inheritsFrom (ownedVectorClass)))
        && parent->getParent() != nullptr)
        parent = parent->getParent();

    return parent->getName() + " " + name;
}

juce::String Attachable::getChangeDescription()
{
    return "Change " + getTargetName (true);
}

juce::String Attachable::getSetDescription (const juce::String& valueText)
{
    return "Set " + getTargetName (true) + " to " + valueText;
}

Accessor* Attachable::getAccessor()
{
    if (auto* found = dynamic_cast<Accessor*> (accessorPointer.get()))
        return found;

    Accessor* found = nullptr;

    // An attachable is a View and not by itself an Object, so the search upwards applies when the
    // concrete class is both.
    if (auto* self = dynamic_cast<Object*> (this))
        found = dynamic_cast<Accessor*> (self->findVariableInAncestors ("accessor", AccessorClass::getInstance()));

    if (found == nullptr)
        if (auto* service = getCurrentService())
            found = &service->getAccessor();

    // Kept for the next call, which then returns it without searching; a null result is not kept,
    // so the search is repeated.
    if (found != nullptr)
        accessorPointer.set (found, true);

    return found;
}

//==============================================================================
void TargetEditabilityInvalidator::objectChanged (Object& viewed, Object& changedObject)
{
    // Something changing below a declared variable does not change the answer.
    if (&viewed != &changedObject)
        return;

    auto* target = attachable.hasTarget() ? attachable.getTarget() : nullptr;

    // Declaring again is idempotent; clearing first would re-append this view to the object whose
    // notification loop is running, which would then call it again.
    attachable.editabilityChanged (target != nullptr && target->isEditable (*this));
}

} // namespace zek
