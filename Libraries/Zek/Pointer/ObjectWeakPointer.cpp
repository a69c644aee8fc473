/*
 * Implements a pointer that observes its target instead of owning it and can hold an address, an
 * observed object or both. An address is turned into a target lazily by resolveTarget, and an
 * address is computed from the target when one is asked for or exported. The setters, copying and
 * loading swap the target through forgetTarget and observeTarget, then announce the change through
 * notifyRepointed. When the target is detached or deleted only the target is dropped, so a stored
 * address can lead to an object found there later.
 */
#include "Zek/Pointer/ObjectWeakPointer.h"

#include "Zek/Pointer/Attachable.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Core/ServiceInterface.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace zek
{

//==============================================================================
ObjectWeakPointerBase::~ObjectWeakPointerBase() = default;

// A stored address wins over the target's present place. The computed one is not kept here:
// getAddress and exportTo do that.
VariableAddress ObjectWeakPointerBase::computeAddress() const
{
    if (! address.isEmpty() || target == nullptr)
        return address;

    VariableAddress computed;
    computed.setObject (*target, getSpace());
    return computed;
}

bool ObjectWeakPointerBase::equals (const Object& other) const
{
    auto* o = dynamic_cast<const ObjectWeakPointerBase*> (&other);

    if (o == nullptr)
        return false;

    // Targets decide first, so two pointers at one object are equal even when one holds an address
    // and the other does not.
    if (target != nullptr && o->target != nullptr)
        return target == o->target;

    if (! address.isEmpty() || ! o->address.isEmpty())
        return address == o->address;

    // Both addresses are empty here, so a pointer that has a target differs from a null one.
    return target == nullptr && o->target == nullptr;
}

juce::String ObjectWeakPointerBase::toString() const
{
    return computeAddress().toString();
}

void ObjectWeakPointerBase::exportTo (ObjectExporter& exporter) const
{
    const auto a = computeAddress();

    // Once written, the address is kept: after the target's deletion the pointer can still find
    // the object that is re-created at the same place.
    if (address.isEmpty() && ! a.isEmpty())
        const_cast<ObjectWeakPointerBase*> (this)->address = a;

    // A null pointer without an address also comes this way and exports the empty address.
    if (! a.isEmpty() || target == nullptr)
    {
        a.exportTo (exporter);
        return;
    }

    // A target in no space has no address. An in-process address means nothing in a State (which
    // may be saved or sent away), so only the other exporters (hashing) get it.
    if (dynamic_cast<StateObjectExporter*> (&exporter) != nullptr)
    {
        auto* service = getCurrentService();
        writeToDebugOutput ("Warning: writing native pointer " + getName() + " in "
                            + (service != nullptr ? service->getServiceName() : juce::String()) + " service");
        return;
    }

    exporter.writeNativePointer (target);
}

//==============================================================================
ObjectWeakPointer::ObjectWeakPointer()
    : View (Changes::ignored)
{
}

ObjectWeakPointer::ObjectWeakPointer (Class* cls, Object* object)
    : ObjectWeakPointerBase (cls), View (Changes::ignored)
{
    set (object, false);
}

ObjectWeakPointer::ObjectWeakPointer (Object* object)
    : View (Changes::ignored)
{
    set (object, false);
}

ObjectWeakPointer::ObjectWeakPointer (const ObjectWeakPointer& other)
    : ObjectWeakPointerBase (const_cast<ObjectWeakPointer&> (other).getClass()), View (Changes::ignored)
{
    other.copyTo (*this);
}

ObjectWeakPointer::~ObjectWeakPointer()
{
    // Leaves the target's views, which would otherwise still refer to this destroyed pointer.
    forgetTarget();
}

//==============================================================================
Class* ObjectWeakPointer::getTargetClass()
{
    auto* objectClass = findClass ("Object");

    if (auto* cls = getClass())
        return cls->getClassAttribute ("target", objectClass);

    return objectClass;
}

Object* ObjectWeakPointer::resolveAddress (bool& rewrite)
{
    ObjectSpaceBase* space = nullptr;
    rewrite = false;
    return address.resolveQuiet (*this, space, rewrite);
}

Object* ObjectWeakPointer::resolveTarget()
{
    // While the notifying flag is set nothing is resolved, so the answer can be null although an
    // address is stored.
    if (target != nullptr || hasFlag (notifying) || address.isEmpty())
        return target;

    bool rewrite = false;
    auto* found = resolveAddress (rewrite);

    // The address is kept on this path, so a later call tries again, for example once the object
    // is attached.
    if (found == nullptr || found->hasFlag (dying) || ! found->isAttached())
        return target;

    auto* targetClass = getTargetClass();
    auto* foundClass = found->getClass();

    // Without a target class anything is accepted; with one, an object that has no class is
    // refused.
    if (targetClass == nullptr || (foundClass != nullptr && foundClass->inheritsFrom (targetClass)))
    {
        observeTarget (*found);

        if (rewrite)
        {
            VariableAddress recomputed;

            // The old address stays when no new one can be computed for the found object.
            if (recomputed.setObject (*found, getSpace()))
                address = recomputed;
        }

        return found;
    }

    // Forgetting the address as well makes the warning a one-off: the next get() has nothing to
    // resolve.
    getCurrentExecutionContext().warning ("Warning: wrong type in weak pointer, expected "
                                          + targetClass->getClassExpressionText()
                                          + ", found " + found->getClassName() + " => reseting pointer");
    forgetTarget();
    address.clear();
    return nullptr;
}

void ObjectWeakPointer::set (Object* object, bool notify)
{
    // Read before anything changes, because it may resolve the stored address. If that yields the
    // object being set, the call ends below with the address kept and nobody notified.
    auto* old = get();

    if (object != nullptr)
    {
        if (object == target)
            return;

        forgetTarget();
        observeTarget (*object);
    }
    else
    {
        // An address that leads nowhere still counts as content: setting null then clears it and
        // notifies.
        if (target == nullptr && address.isEmpty())
            return;

        forgetTarget();
    }

    // computeAddress prefers a stored address, so a leftover one would describe the previous
    // target.
    address.clear();

    if (notify)
        notifyRepointed (old, object);
}

void ObjectWeakPointer::setAddress (const VariableAddress& newAddress, bool notify)
{
    // Setting the same address again never notifies as a repointing; it only gives an unresolved
    // pointer another chance to find its target.
    if (newAddress == address)
    {
        if (target == nullptr)
            get();

        return;
    }

    if (address.isEmpty() && target != nullptr)
    {
        ObjectSpaceBase* space = nullptr;
        bool rewrite = false;

        // A pointer set by object that receives an address leading to the same object just adopts
        // it: the target has not changed, so no one is told.
        if (newAddress.resolveQuiet (*this, space, rewrite) == target)
        {
            address = newAddress;
            return;
        }
    }

    auto* old = get();
    forgetTarget();
    address = newAddress;

    // The new target is the one get() accepted: resolving again would repeat a wrong-type warning.
    auto* now = get();

    if (notify)
        notifyRepointed (old, now);
}

const VariableAddress& ObjectWeakPointer::getAddress()
{
    if (address.isEmpty() && target != nullptr)
        address.setObject (*target, getSpace());

    return address;
}

// Call only with no target observed: the view on a previous one would stay attached, since
// forgetTarget knows just the current target.
void ObjectWeakPointer::observeTarget (Object& object)
{
    View::attach (object);
    target = &object;
    ++numTargetsObserved;
}

// Leaves the address alone; callers that want it gone clear it themselves.
void ObjectWeakPointer::forgetTarget()
{
    if (target == nullptr)
        return;

    View::detach (*target);
    target = nullptr;
}

void ObjectWeakPointer::notifyRepointed (Object* oldTarget, Object* newTarget)
{
    changed();

    if (getSpace() == nullptr)
        return;

    if (oldTarget != nullptr && oldTarget->getSpace() != nullptr)
        sendWeakPointerChanged (*oldTarget, *this);

    // Moving from A to B tells the views of A, then those of B; when old and new are the same
    // object they are told once.
    if (newTarget != nullptr && newTarget != oldTarget && newTarget->getSpace() != nullptr)
        sendWeakPointerChanged (*newTarget, *this);
}

//==============================================================================
bool ObjectWeakPointer::copyTo (Object& other) const
{
    auto* destination = dynamic_cast<ObjectWeakPointer*> (&other);

    if (destination == nullptr)
        return false;

    // Equal targets with different addresses still count as a change, so the address gets copied
    // and the destination notifies.
    if (destination == this || (destination->target == target && destination->address == address))
        return true;

    auto* old = destination->get();
    destination->forgetTarget();

    if (target != nullptr)
        destination->observeTarget (*target);

    destination->address = address;
    destination->notifyRepointed (old, target);
    return true;
}

// False means failure, with the caller's pointer still untouched. True means either nil, with
// loaded left empty, or an address in loaded.
bool ObjectWeakPointerBase::readAddress (ObjectImporter& importer, const char* where, VariableAddress& loaded, bool& isNil)
{
    isNil = false;

    switch (importer.getStateType())
    {
        case State::Type::nativePointer:
            // The number in such a State came from outside this object (a file, a message): turning
            // it into an object address would let any input point anywhere in memory.
            importer.reportError (importer.getContextName (where), "Cannot load a native pointer into a weak pointer");
            return false;

        case State::Type::voidType:
            isNil = true;
            return true;

        default:
            return loaded.load (importer);
    }
}

bool ObjectWeakPointerBase::load (ObjectImporter& importer)
{
    VariableAddress loaded;
    bool isNil = false;

    if (! readAddress (importer, "ObjectWeakPointerBase::load", loaded, isNil))
        return false;

    if (isNil && target == nullptr && address.isEmpty())
        return true;

    // The base resolves nothing: what it held before is forgotten.
    target = nullptr;
    // For nil, loaded is still empty, so this clears the pointer.
    address = loaded;
    changed();
    return true;
}

bool ObjectWeakPointer::load (ObjectImporter& importer)
{
    VariableAddress loaded;
    bool isNil = false;

    if (! readAddress (importer, "ObjectWeakPointer::load", loaded, isNil))
        return false;

    if (isNil)
        set (nullptr, true);
    else
        setAddress (loaded, true);

    return true;
}

void ObjectWeakPointer::detachVariablesFromSpace()
{
    // Comes before the base call, while this pointer still has a space. The target itself is kept.
    if (getSpace() != nullptr && target != nullptr && target->getSpace() != nullptr)
        sendWeakPointerChanged (*target, *this);

    Object::detachVariablesFromSpace();
}

void ObjectWeakPointer::objectDetached (Object& object)
{
    targetGone (object);
}

void ObjectWeakPointer::observedObjectDeleted (Object& object)
{
    targetGone (object);
}

void ObjectWeakPointer::targetGone (Object& object)
{
    // A notice about an object that is no longer the target must not reset the pointer.
    if (&object != target)
        return;

    // The target goes before changed() is called. A pointer that was set by object and never had
    // its address stored is null from here on.
    forgetTarget();
    changed();
}

//==============================================================================
void sendWeakPointerChanged (Object& object, ObjectWeakPointer& pointer)
{
    auto* ownView = static_cast<View*> (&pointer);

    object.forEachView ([&] (View& view)
    {
        // The pointer is itself a view of the object it observes and needs no notice about its own
        // change.
        if (&view == ownView)
            return;

        if (auto* attachable = dynamic_cast<Attachable*> (&view))
            attachable->weakPointerChanged (pointer);
    });
}

//==============================================================================
WeakPointerClassGenerator::WeakPointerClassGenerator()
    : DescribedTemplateClassGenerator ({ { "target", "Object" } },
                                      { "ObjectWeakPointer", false, "%1 Selector", [] () -> Object* { return new ObjectWeakPointer(); } })
{
}

} // namespace zek
