/*
 * Puts objects into owned vectors and pointers and takes them out again, with the changes recorded
 * in transactions. An insertion goes from the container to a vector or pointer, converts the
 * object where the element class asks for it, and holds references throughout, because new objects
 * start at count 0 and would otherwise be lost or leaked. Conversion works through temporary owned
 * pointers to which the object is lent, and the check made before an insertion uses the same
 * mechanism without inserting. Deletion first reduces the selection to its top-most objects, then
 * lets a hook refuse, then removes them and signals the containers while these are still held.
 */
#include "Flox/Command/ObjectInsertion.h"

#include "Flox/Command/CommandServiceHooks.h"
#include "Flox/Command/GroupCommand.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <algorithm>

namespace flox
{

namespace
{
    /** Holds one reference on an object for a scope; a count-0 object nobody took is deleted at the end. */
    struct InsertionHold
    {
        explicit InsertionHold (zek::Object& o) : object (o)    { object.addReference(); }
        ~InsertionHold()                                        { object.releaseReference(); }
        InsertionHold (const InsertionHold&) = delete;
        InsertionHold& operator= (const InsertionHold&) = delete;

        zek::Object& object;
    };

    // Gives back the object that really ended up in the vector, which is a different one from the
    // argument after a conversion. Null means that no conversion applied or that the vector did
    // not take the object, which is why contains is asked after the insertion.
    zek::Object* convertAndInsert (zek::ObjectOwnedVector& vector, int index, zek::Object& object, bool uniqueNames)
    {
        auto* converted = convertForVector (vector.getElementClass(), object, vector);

        if (converted == nullptr)
            return nullptr;

        // A freshly converted object is counted at 0, so if the vector does not take it, the end
        // of this hold deletes it. When no conversion was needed, this is just one more reference
        // on the same object.
        const InsertionHold holdConverted (*converted);
        // The limits include the element count, which means appending: with 3 elements, 9 becomes
        // 3 and -1 becomes 0.
        vector.insert (juce::jlimit (0, vector.getNumElements(), index), converted, true, uniqueNames);
        return vector.contains (converted) ? converted : nullptr;
    }

    /** An object without parent, or the root its object space holds: never deleted. */
    bool isTreeRoot (const zek::Object& object)
    {
        if (object.getParent() == nullptr)
            return true;

        // The root of an object space can have a parent, so the test above does not catch it.
        auto* space = dynamic_cast<zek::ObjectSpace*> (object.getSpace());
        return space != nullptr && space->getRoot() == &object;
    }

    /** Runs the group command of the pointer's target class (a concrete class found by the suffix
        "GroupCommand") over the object the pointer holds; the vector the group left, or null when the
        pointer is empty, there is no such command or it made no group. */
    zek::ObjectOwnedVector* groupPointedObject (zek::ObjectOwnedPointer& pointer)
    {
        auto* held = pointer.get();
        auto* targetClass = pointer.getTargetClass();
        auto* commandClass = held != nullptr && targetClass != nullptr ? targetClass->findAssociatedClass ("GroupCommand") : nullptr;

        if (commandClass == nullptr || commandClass->isAbstract())
            return nullptr;

        auto* command = dynamic_cast<GroupCommand*> (commandClass->createObject());

        if (command == nullptr)
            return nullptr;

        // The new command is counted at 0; this reference keeps it through its execution, and the
        // matching release below lets it go. The group vector has to be read before that release,
        // which may delete the command.
        command->addReference();
        zek::ObjectSelection selection;
        selection.add (held, false);
        command->setTarget (&selection, true);
        command->executeInDefaultContext();

        // The vector lives in the group, which the pointer now holds: it outlives the command.
        auto* groupVector = command->getGroupVector();
        // The target is a selection local to this function, so the command is detached from it
        // before the function returns.
        command->clearTarget (true);
        command->releaseReference();
        return groupVector;
    }

    // One ancestor of one of the listed classes is enough: with two classes listed, a vector below
    // an object of the second passes. Null entries are skipped, so a list holding nothing but
    // nulls counts as missing, whereas an empty list asks for nothing.
    bool requiredAncestorIsMissing (zek::ObjectOwnedVector& vector, zek::Class& cls)
    {
        const auto required = cls.getClassValuesAttribute ("requiresAncestorOfClass");

        if (required.empty())
            return false;

        for (auto* ancestorClass : required)
            if (ancestorClass != nullptr && vector.findAncestorOfClass (ancestorClass) != nullptr)
                return false;

        return true;
    }
}

// Makes a copy with identifiers of its own, through the service's hook or else by a round trip
// through a State. A hook that is installed but answers null also leads to the second way. Null is
// returned when the source cannot be exported.
zek::Object* duplicateObjectForCommand (zek::ExecutionContext& context, zek::Object& source, zek::Object* parent)
{
    // Without a service (the hook answers null), the copy is made here the same way.
    if (auto* copy = duplicateObjectHook.callOr (nullptr, context, source, parent))
        return copy;

    const auto state = zek::Object::exportState (source, false, true);

    if (state == nullptr)
        return nullptr;

    // Setting the lowest bit makes the random seed odd, so it cannot be zero: 0 becomes 1 and 6
    // becomes 7. The remapping is needed because the State still carries the source's identifiers,
    // which the copy must not share.
    zek::StateUidRemapper remapper ((juce::uint64) juce::Random::getSystemRandom().nextInt64() | 1);
    return zek::createObjectFromState (context, remapper.cloneWithNewUids (*state), false, parent);
}

zek::Object* insertObjectAfter (zek::Object& container, zek::Object* insertionPoint, zek::Object* object,
                                zek::Object* nameSource, Widget* widget, zek::TransactionScope* transaction,
                                bool uniqueNames)
{
    if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (&container))
    {
        // An insertion point that is not in this vector is treated like none, and the object goes
        // to the end. In a vector A, B, C, inserting after A gives index 1, and inserting after a
        // foreign object gives 3.
        const auto index = insertionPoint != nullptr && vector->contains (insertionPoint)
                               ? vector->indexOf (insertionPoint) + 1
                               : vector->getNumElements();
        return insertObjectIntoVector (*vector, index, object, nameSource, widget, transaction, uniqueNames);
    }

    if (object == nullptr)
        return nullptr;

    // Held meanwhile: an object nobody else holds and that goes nowhere is deleted.
    const InsertionHold hold (*object);
    auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (&container);

    if (pointer == nullptr)
        return nullptr;

    // An occupied pointer whose class has a group command: the held object and the new one share a group.
    if (auto* groupVector = groupPointedObject (*pointer))
        return insertObjectIntoVector (*groupVector, groupVector->getNumElements(), object, nameSource, widget,
                                       transaction, true);

    if (transaction != nullptr)
    {
        // The pointer is recorded ahead of the change, because set replaces what it holds.
        transaction->recordObject (*pointer, false);
        pointer->set (object, true);
    }
    else
    {
        const zek::TransactionScope scope ("Create " + object->getName(), *pointer);
        pointer->set (object, true);
    }

    // The pointer is asked what it holds, since set reports no result here. If it did not take the
    // object, the hold above may be the last reference, and the object then goes on return.
    if (pointer->get() != object)
        return nullptr;

    if (widget != nullptr)
        selectObjectHook.callOr (false, (zek::Object*) widget, object);

    return object;
}

zek::Object* insertObjectIntoVector (zek::ObjectOwnedVector& vector, int index, zek::Object* object,
                                     zek::Object* nameSource, Widget* widget, zek::TransactionScope* transaction,
                                     bool uniqueNames)
{
    if (object == nullptr)
        return nullptr;

    // The name is read before conversion and insertion, which may rename the object, so the
    // transaction carries the name the object came with.
    const auto name = (nameSource != nullptr ? nameSource : object)->getName();

    if (object->getParent() == nullptr)
        object->setParent (&vector);

    // After a conversion the vector holds the converted object and not this one, so the end of
    // this hold deletes the original unless someone else holds it. Callers must therefore go on
    // with the returned pointer and not with the one they passed in.
    const InsertionHold hold (*object);
    zek::Object* inserted = nullptr;

    if (transaction != nullptr)
    {
        if (uniqueNames)
        {
            transaction->recordObject (vector, false);

            // Making the name unique can rewrite the object's name string, which is recorded in
            // addition to the vector. An object without a name string has nothing more to record.
            if (auto* nameString = zek::findNameString (*object))
                transaction->recordObject (*static_cast<zek::Object*> (nameString), false);
        }

        inserted = convertAndInsert (vector, index, *object, uniqueNames);
    }
    else
    {
        // Opened before the conversion, so that converting, renaming and inserting fall into one
        // transaction.
        const zek::TransactionScope scope ("Create " + name, vector);
        inserted = convertAndInsert (vector, index, *object, uniqueNames);
    }

    if (nameSource != nullptr && widget != nullptr)
        selectObjectHook.callOr (false, (zek::Object*) widget, nameSource);

    return inserted;
}

// The result has two kinds of ownership. The object itself comes back with its references as they
// were, while a converted object comes back without parent and counted at 0, so the caller must
// take a reference before doing anything that could release it.
zek::Object* convertForVector (zek::Class* elementClass, zek::Object& object, zek::ObjectOwnedVector& vector)
{
    auto* objectClass = object.getClass();

    // A vector without element class takes anything. An object without class does not pass here
    // once an element class is set.
    if (elementClass == nullptr || (objectClass != nullptr && objectClass->inheritsFrom (elementClass)))
        return &object;

    // Converters work between owned pointers and not between bare objects, so both sides need a
    // pointer class before a conversion can be tried.
    auto* sourcePointerClass = zek::getOwnedPointerClass (objectClass);
    auto* targetPointerClass = zek::getOwnedPointerClass (elementClass);

    if (sourcePointerClass == nullptr || targetPointerClass == nullptr)
        return nullptr;

    auto* sourcePointer = dynamic_cast<zek::ObjectOwnedPointer*> (sourcePointerClass->createObject());
    auto* targetPointer = dynamic_cast<zek::ObjectOwnedPointer*> (targetPointerClass->createObject (&vector));

    if (sourcePointer == nullptr || targetPointer == nullptr)
    {
        // One of the two may exist although the other could not be made. It has not been
        // referenced yet, so it is destroyed directly and not by releasing a reference.
        for (auto* p : { (zek::Object*) sourcePointer, (zek::Object*) targetPointer })
            if (p != nullptr)
                p->destroy();

        return nullptr;
    }

    sourcePointer->addReference();
    targetPointer->addReference();

    // The object stays its holder's: it is lent to the pointer for the conversion only.
    const InsertionHold holdObject (object);
    // Lending the object to the pointer can change its parent, so the parent is remembered here
    // and put back once the pointer has let go.
    auto* previousParent = object.getParent();
    sourcePointer->set (&object, false);

    zek::Object* converted = nullptr;

    // A target pointer that ends up with the very same object does not count as a conversion: that
    // object still belongs to its holder, and the code below would detach it and drop a reference
    // as if it were new.
    if (sourcePointer->convertTo (*targetPointer) && targetPointer->get() != nullptr && targetPointer->get() != &object)
    {
        converted = targetPointer->release();
        converted->setParent (nullptr);
    }

    sourcePointer->release();
    object.setParent (previousParent);

    sourcePointer->releaseReference();
    targetPointer->releaseReference();

    // Passing false lets the count reach 0 without deleting the object. In convertAndInsert the
    // hold then raises it to 1, the vector adds its own reference, and the end of the hold leaves
    // the vector's.
    if (converted != nullptr)
    {
        // release() hands over the pointer's reference: the caller gets the object counted at 0.
        converted->releaseReference (false);
    }

    return converted;
}

// Answers without inserting or converting anything. The plain refusals come first, then the
// inheritance test, and temporary pointers are made only when the classes do not already match.
bool canInsertIntoVector (zek::ObjectOwnedVector& vector, zek::Class* cls, zek::Object* object)
{
    if (cls == nullptr)
        return false;

    if (auto* vectorClass = vector.getClass())
        if (! vectorClass->getBooleanAttribute ("enableDragAndDrop", true))
            return false;

    if (! vector.isVisible() || requiredAncestorIsMissing (vector, *cls))
        return false;

    auto* elementClass = vector.getElementClass();

    if (elementClass == nullptr || cls->inheritsFrom (elementClass))
        return true;

    auto* sourcePointerClass = zek::getOwnedPointerClass (cls);
    auto* targetPointerClass = zek::getOwnedPointerClass (elementClass);
    auto* sourcePointer = sourcePointerClass != nullptr ? dynamic_cast<zek::ObjectOwnedPointer*> (sourcePointerClass->createObject()) : nullptr;
    auto* targetPointer = targetPointerClass != nullptr ? dynamic_cast<zek::ObjectOwnedPointer*> (targetPointerClass->createObject (&vector)) : nullptr;
    bool convertible = false;

    if (sourcePointer != nullptr && targetPointer != nullptr)
    {
        sourcePointer->addReference();
        targetPointer->addReference();

        if (object != nullptr && ! object->isVariable())
        {
            // The given object is lent to the pointer as in convertForVector: held meanwhile,
            // taken out again after the question, and given back its parent.
            const InsertionHold holdObject (*object);
            auto* previousParent = object->getParent();
            sourcePointer->set (object, false);
            convertible = sourcePointer->isConvertibleTo (*targetPointer);
            sourcePointer->release();
            object->setParent (previousParent);
        }
        else
        {
            // Without a usable object, a sample of the class stands in for it. Unlike a lent
            // object it is left in the pointer, which owns it, so it goes when the pointer is
            // released. If no sample can be made, the question is asked with an empty pointer.
            auto* sample = cls->createObject();

            if (sample != nullptr)
                sourcePointer->set (sample, false);

            convertible = sourcePointer->isConvertibleTo (*targetPointer);
        }

        sourcePointer->releaseReference();
        targetPointer->releaseReference();
        return convertible;
    }

    // Reached when at least one pointer is missing, so there is nothing to ask; the other was
    // never referenced and is destroyed directly.
    for (auto* p : { (zek::Object*) sourcePointer, (zek::Object*) targetPointer })
        if (p != nullptr)
            p->destroy();

    return false;
}

bool removeFromContainer (zek::Object& object, zek::Object& container, bool notify)
{
    if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (&container))
        return vector->remove (&object, notify);

    if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (&container))
    {
        // Checked first, so that a pointer holding some other object is not emptied by mistake.
        if (pointer->get() != &object)
            return false;

        pointer->set (nullptr, notify);
        return true;
    }

    if (auto* map = dynamic_cast<zek::ObjectMap*> (&container))
    {
        for (auto it = map->getEntries().begin(); it != map->getEntries().end(); ++it)
        {
            if (it->value == &object)
            {
                // Erasing may invalidate the iterator, so the function returns at once instead of
                // going on with the loop.
                map->eraseEntry (it, true);
                return true;
            }
        }
    }

    return false;
}

// Works in stages whose order matters: reduce the selection to top-most objects, ask the hook,
// record and remove inside one transaction, signal the containers, and release them last. Up to
// the hook's answer nothing has been removed, so a refusal leaves the tree as it was.
bool destroyObjects (zek::ObjectSelection& selection, const juce::String& transactionName, ObjectCommand* command)
{
    std::vector<zek::Object*> kept;

    for (auto* object : selection.getObjects())
    {
        if (object == nullptr || isTreeRoot (*object))
            continue;

        const bool covered = std::any_of (kept.begin(), kept.end(),
                                          [object] (zek::Object* k) { return object->isDescendantOf (*k, false); });

        if (covered)
            continue;

        // The selection can list a descendant before its ancestor, so a later object may replace
        // earlier ones. With a1, b, a2 kept and then their owner A of a1 and a2, A takes the slot
        // of a1 and a2 is erased, leaving A, b. This keeps the rule that no kept object lies
        // inside another.
        const auto inside = std::find_if (kept.begin(), kept.end(),
                                          [object] (zek::Object* k) { return k->isDescendantOf (*object, true); });

        if (inside != kept.end())
        {
            // The first kept object inside it takes its place; any other goes.
            *inside = object;
            kept.erase (std::remove_if (inside + 1, kept.end(),
                                        [object] (zek::Object* k) { return k->isDescendantOf (*object, true); }),
                        kept.end());
            continue;
        }

        kept.push_back (object);
    }

    // A selection that is empty or consists of roots ends here, before the hook is asked and
    // before a transaction is opened.
    if (kept.empty())
        return false;

    std::vector<zek::Object*> extras;

    // The hook sees the reduced list and can add extras, objects that are recorded in the
    // transaction but not removed here.
    if (auto prepare = prepareObjectsDestructionHook.get())
        if (! prepare (command, kept, extras))
            return false;

    // The containers stay alive until their change is signalled, whatever the deletions do.
    std::vector<zek::Object*> containers;
    std::vector<zek::OwnerReference> heldOwners;

    {
        zek::TransactionScope scope (transactionName, *kept.front());

        for (auto* extra : extras)
            if (extra != nullptr)
                scope.recordObject (*extra, false);

        for (auto* object : kept)
        {
            // The parent is read at this point because the hook and earlier removals have run
            // since the root test; an object that has lost its parent meanwhile is skipped.
            auto* container = object->getParent();

            if (container == nullptr)
                continue;

            auto* containerParent = container->getParent();
            // When the container's own parent treats its changes as atomic, that parent is
            // recorded in place of the container.
            auto* recorded = containerParent != nullptr && containerParent->areChangesAtomic() ? containerParent : container;
            scope.recordObject (*recorded, false);

            // Each container is listed once, so three objects deleted from one vector lead to a
            // single changed call below. It is retained before the removal, as the list keeps bare
            // pointers.
            if (std::find (containers.begin(), containers.end(), container) == containers.end())
            {
                heldOwners.push_back (zek::retainOwnerReference (container));
                containers.push_back (container);
            }

            removeFromContainer (*object, *container, false);
        }

        // Signalled after the last removal, so listeners see the final content, and still inside
        // the scope, so that what they change belongs to the same transaction.
        for (auto* container : containers)
            container->changed();
    }

    // Released after the scope has closed, so the containers outlive the end of the transaction
    // too.
    for (auto& owner : heldOwners)
        zek::releaseOwnerReference (owner);

    return true;
}

// The rules for a selection apply unchanged, so a root is refused and gives false.
bool destroyObject (zek::Object& object, const juce::String& transactionName, ObjectCommand* command)
{
    zek::ObjectSelection selection;
    selection.add (&object, false);
    return destroyObjects (selection, transactionName, command);
}

} // namespace flox
