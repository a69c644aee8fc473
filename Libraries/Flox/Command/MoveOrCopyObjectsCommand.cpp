/*
 * Carries out a drop onto an owned vector, as either a move or a copy. The request is first judged
 * without changing anything; performing it repeats that judgement, so a refused request leaves the
 * vectors untouched, and then works out the insertion index and handles the objects one by one.
 * The copy bit of the request's kind picks between cloning and moving, and a reference held around
 * each insertion keeps the object alive while no vector holds it.
 */
#include "Flox/Command/MoveOrCopyObjectsCommand.h"

#include "Flox/Core/DragDescription.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"

namespace flox
{

namespace
{
    bool isSameOrOwnerOf (const zek::Object& candidate, const zek::Object& object)
    {
        for (auto* o = &object; o != nullptr; o = o->getParent())
            if (o == &candidate)
                return true;

        return false;
    }
}

bool MoveOrCopyObjectsCommand::acceptsDrop (const DropRequest& request)
{
    auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (&request.target);

    if (vector == nullptr || ! vector->isEditable() || request.objects.isEmpty())
        return false;

    if (request.neighbour != nullptr && ! vector->contains (request.neighbour))
        return false;

    auto* elementClass = vector->getElementClass();
    const bool copy = (request.kind & DragDescription::copyKind) != 0;

    for (int i = 0; i < request.objects.getNumSelected(); ++i)
    {
        auto* object = request.objects.get (i);

        if (object == nullptr || object->getClass() == nullptr)
            return false;

        if (elementClass != nullptr && ! object->getClass()->inheritsFrom (elementClass))
            return false;

        if (isSameOrOwnerOf (*object, *vector))
            return false;

        // A copy can come from anywhere, but for a move performDrop has to take the object out of
        // a vector.
        if (! copy && dynamic_cast<zek::ObjectOwnedVector*> (object->getParent()) == nullptr)
            return false;
    }

    return true;
}

bool MoveOrCopyObjectsCommand::performDrop (const DropRequest& request)
{
    if (! acceptsDrop (request))
        return false;

    // The dynamic_cast in acceptsDrop has already proved the type, so this cast must stay after
    // that call.
    auto& vector = static_cast<zek::ObjectOwnedVector&> (request.target);
    const bool copy = (request.kind & DragDescription::copyKind) != 0;
    int index = request.neighbour != nullptr ? vector.indexOf (request.neighbour) + 1 : 0;

    // The list is taken first: moving objects out of their holders must not change what is dropped.
    std::vector<zek::Object*> dropped;

    for (int i = 0; i < request.objects.getNumSelected(); ++i)
        dropped.push_back (request.objects.get (i));

    for (auto* object : dropped)
    {
        if (copy)
        {
            auto* clone = object->clone (nullptr);

            if (clone == nullptr)
                continue;

            // A clone is counted at 0: the reference taken here keeps it until the vector holds it.
            clone->addReference();
            vector.insert (index++, clone, true);
            clone->releaseReference();
            continue;
        }

        auto* holder = dynamic_cast<zek::ObjectOwnedVector*> (object->getParent());

        if (holder == nullptr)
            continue;

        // Held while it is between the two vectors, so that taking it out does not delete it.
        object->addReference();
        const auto from = holder->indexOf (object);

        // Taking an element out ahead of the insertion point shifts that point down by one. With
        // A, B, C, D and A dropped after C, index starts at 3, becomes 2, and the result is B, C,
        // A, D; without this step A would end up after D.
        if (holder == &vector && from < index)
            --index;

        holder->removeAt (from, true);
        vector.insert (index++, object, true);
        object->releaseReference();
    }

    return true;
}

MoveOrCopyObjectsCommandClass::MoveOrCopyObjectsCommandClass()
    : CppClassOf ({ "DragAndDropCommand" })
{
}

} // namespace flox
