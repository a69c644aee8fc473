/*
 * Decides whether selected objects may be dropped into owned vectors, and moves or clones them
 * there. PasteBehavior::find() picks a behaviour for the drop, and its virtual methods fall back
 * on the plain functions here. pasteByDefault() then chooses between moving, cloning into the
 * targets and cloning in place. The functions that change containers hold a reference to each
 * object and work inside a transaction scope. Insertions are made quietly, and changed() is called
 * on the containers afterwards.
 */
#include "Flox/Command/PasteBehavior.h"

#include "Flox/Command/CommandServiceHooks.h"
#include "Flox/Command/ObjectInsertion.h"
#include "Flox/Core/Widget.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <set>

namespace flox
{

namespace
{
    // The size of the result tells the callers whether the selection comes from one container.
    // Null entries and objects without a parent are left out, so it can be empty for a selection
    // that is not.
    std::set<zek::Object*> distinctParentsOf (zek::ObjectSelection& selection)
    {
        std::set<zek::Object*> parents;

        for (auto* object : selection.getObjects())
            if (object != nullptr && object->getParent() != nullptr)
                parents.insert (object->getParent());

        return parents;
    }

    bool isOwnedContainer (zek::Object* object)
    {
        return dynamic_cast<zek::ObjectOwnedVector*> (object) != nullptr || dynamic_cast<zek::ObjectOwnedPointer*> (object) != nullptr;
    }

    /** Keeps the dragged objects alive while they change holders. */
    struct HeldObjects
    {
        // The list must hold no null, since each entry is called here and in the destructor;
        // liveObjectsOf() filters them out.
        explicit HeldObjects (std::vector<zek::Object*> list) : objects (std::move (list))
        {
            for (auto* object : objects)
                object->addReference();
        }

        ~HeldObjects()
        {
            for (auto* object : objects)
                object->releaseReference();
        }

        std::vector<zek::Object*> objects;
    };

    // Returns a separate list in selection order, so that later changes to the selection do not
    // disturb a loop over it.
    std::vector<zek::Object*> liveObjectsOf (zek::ObjectSelection& selection)
    {
        std::vector<zek::Object*> list;

        for (auto* object : selection.getObjects())
            if (object != nullptr)
                list.push_back (object);

        return list;
    }
}

bool PasteBehavior::canPaste (zek::ObjectSelection& selection, bool clone, const PasteTargets& targets)
{
    return canPasteByDefault (selection, clone, targets);
}

bool PasteBehavior::canPasteInto (zek::ObjectSelection& selection, bool clone, const PasteTarget& target)
{
    return canPasteIntoByDefault (selection, clone, target);
}

void PasteBehavior::paste (zek::ObjectSelection& selection, bool clone, const PasteTargets& targets)
{
    pasteByDefault (selection, clone, targets);
}

PasteBehavior* PasteBehavior::find (zek::ObjectSelection& selection, bool clone, const PasteTargets& targets)
{
    if (targets.empty() || targets.front().widget == nullptr)
        return nullptr;

    // A behaviour that refuses does not end the walk; one further up may still accept.
    for (zek::Object* object = targets.front().widget; object != nullptr; object = object->getParent())
        if (auto* behavior = dynamic_cast<PasteBehavior*> (object))
            if (behavior->canPaste (selection, clone, targets))
                return behavior;

    return nullptr;
}

//==============================================================================
bool canPasteByDefault (zek::ObjectSelection& selection, bool clone, const PasteTargets& targets)
{
    // A moved object can end in one place only, so several targets are accepted just for cloning.
    if (! clone && targets.size() != 1)
        return false;

    for (auto& target : targets)
        if (canPasteIntoByDefault (selection, clone, target))
            return true;

    return false;
}

bool canPasteIntoByDefault (zek::ObjectSelection& selection, bool clone, const PasteTarget& target)
{
    if (selection.isEmpty() || target.vector == nullptr || ! target.vector->isVisible())
        return false;

    auto& vector = *target.vector;
    const auto parents = distinctParentsOf (selection);

    if (parents.empty())
        return false;

    // Objects from a single owned container can be moved or cloned, provided that every one of
    // them may be inserted; one refusal rejects the whole selection.
    if (parents.size() == 1 && isOwnedContainer (*parents.begin()))
    {
        for (auto* object : selection.getObjects())
        {
            if (object == nullptr || ! canInsertIntoVector (vector, object->getClass(), object))
                return false;

            // Dropping an object into a vector that lies inside it would make the object its own
            // ancestor.
            if (vector.isDescendantOf (*object, false))
                return false;
        }

        return true;
    }

    // Objects from several parents, or from a holder that is not an owned container, can only be
    // cloned, and only into a vector below their common ancestor.
    if (! clone)
        return false;

    std::set<zek::Object*> met;
    auto* commonAncestor = selection.getCommonParent (met);
    return commonAncestor != nullptr && vector.isDescendantOf (*commonAncestor, false);
}

void pasteByDefault (zek::ObjectSelection& selection, bool clone, const PasteTargets& targets)
{
    if (targets.empty())
        return;

    const auto parents = distinctParentsOf (selection);
    auto* widget = targets.front().widget;

    if (clone)
    {
        std::set<zek::Object*> before;

        // Collects the element just before each insertion point. The range test keeps index - 1
        // valid; index 0 has nothing before it.
        for (auto& target : targets)
            if (target.vector != nullptr && target.index >= 1 && target.index <= target.vector->getNumElements())
                before.insert (target.vector->getElement ((int) target.index - 1));

        const auto dragged = liveObjectsOf (selection);
        const std::set<zek::Object*> draggedSet (dragged.begin(), dragged.end());
        zek::ObjectSelection copies;

        // Dropping objects right behind themselves means cloning in place: in A B C, B dropped at
        // index 2 finds B at index 1, giving A B copy C. Objects of several parents are also
        // cloned beside their originals.
        if (before == draggedSet || parents.size() != 1)
            cloneObjectsInPlace (zek::getCurrentExecutionContext(), selection, copies);
        else
            cloneObjectsInto (zek::getCurrentExecutionContext(), selection, targets, copies);

        if (! copies.isEmpty())
            selectObjectsHook.callOr (false, (zek::Object*) widget, copies);

        return;
    }

    if (parents.size() == 1 && targets.front().vector != nullptr)
        moveObjectsInto (widget, selection, *targets.front().vector, targets.front().index);

    selectObjectsHook.callOr (false, (zek::Object*) widget, selection);
}

void moveObjectsInto (Widget* widget, zek::ObjectSelection& selection, zek::ObjectOwnedVector& vector, juce::int64 index)
{
    const HeldObjects held (liveObjectsOf (selection));

    if (held.objects.empty())
        return;

    // The first object's parent stands for all of them, so the caller must pass objects of one
    // container, as pasteByDefault() does.
    auto* source = held.objects.front()->getParent();

    if (source == &vector)
    {
        reorderObjectsWithin (selection, vector, index);
        return;
    }

    auto* vectorParent = vector.getParent();
    zek::TransactionScope scope ("Move " + selection.getDescription() + " into "
                                     + (vectorParent != nullptr ? vectorParent->getName() : vector.getName()),
                                 vector);

    // The source loses objects too, so it is recorded next to the vector before the first change.
    if (source != nullptr)
        scope.recordObject (*source, false);

    // The end is read once, before the vector grows: with 3 elements and index -1, the objects go
    // to 3, 4, 5 and so on.
    const auto base = index < 0 ? (juce::int64) vector.getNumElements() : index;

    for (size_t i = 0; i < held.objects.size(); ++i)
    {
        auto* object = held.objects[i];
        // The old holder is read before the insertion, which may give the object a new parent.
        auto* from = object->getParent();
        objectMovingHook.callOr (false, widget, *object, vector);
        insertObjectIntoVector (vector, (int) (base + (juce::int64) i), object, nullptr, nullptr, &scope, false);

        if (auto* fromVector = dynamic_cast<zek::ObjectOwnedVector*> (from))
        {
            if (fromVector != &vector)
                fromVector->remove (object, false);
        }
        else if (auto* fromPointer = dynamic_cast<zek::ObjectOwnedPointer*> (from))
        {
            // The pointer is emptied only if it still holds this object, so that anything else in
            // it is kept.
            if (fromPointer->get() == object)
                fromPointer->set (nullptr, false);
        }
    }

    vector.changed();

    if (source != nullptr)
        source->changed();
}

void reorderObjectsWithin (zek::ObjectSelection& selection, zek::ObjectOwnedVector& vector, juce::int64 index)
{
    const HeldObjects held (liveObjectsOf (selection));
    zek::TransactionScope scope ("Move " + selection.getDescription(), vector);
    // b is the place for the next object; an index past the end is cut to the element count.
    auto b = index < 0 ? vector.getNumElements() : (int) juce::jmin (index, (juce::int64) vector.getNumElements());

    for (auto* object : held.objects)
    {
        const auto c = vector.indexOf (object);

        if (c < 0)
            continue;

        if (c != b)
        {
            // Taking the object out from before b shifts the later elements down by one. In A B C
            // D, moving A and B to index 3 moves A to 2 (B C A D), then B to 2 (C A B D), both
            // before D.
            if (c < b)
                --b;

            vector.move (c, b, false);
        }

        // The next object goes right after this one, even if this one was already in place.
        ++b;
    }

    vector.changed();
}

void cloneObjectsInto (zek::ExecutionContext& context, zek::ObjectSelection& selection, const PasteTargets& targets,
                       zek::ObjectSelection& result)
{
    if (targets.empty() || targets.front().vector == nullptr)
        return;

    const HeldObjects held (liveObjectsOf (selection));
    zek::TransactionScope scope ("Clone " + selection.getDescription(), *targets.front().vector);
    std::set<zek::ObjectOwnedVector*> handled;

    for (auto& target : targets)
    {
        // A vector named by several targets gets the copies once, at the index of the first of
        // them.
        if (target.vector == nullptr || ! handled.insert (target.vector).second)
            continue;

        scope.recordObject (*target.vector, false);
        auto d = target.index;

        for (auto* object : held.objects)
        {
            if (auto* copy = duplicateObjectForCommand (context, *object, target.vector))
            {
                if (auto* inserted = insertObjectIntoVector (*target.vector, (int) d, copy, nullptr, nullptr, &scope, false))
                    result.add (inserted, false);

                target.vector->changed();
            }

            ++d;
        }
    }
}

void cloneObjectsInPlace (zek::ExecutionContext& context, zek::ObjectSelection& selection, zek::ObjectSelection& result)
{
    const HeldObjects held (liveObjectsOf (selection));

    // The scope below is opened on the first object's parent, so without one nothing is cloned;
    // later objects without a parent are just skipped.
    if (held.objects.empty() || held.objects.front()->getParent() == nullptr)
        return;

    zek::TransactionScope scope ("Clone " + selection.getDescription(), *held.objects.front()->getParent());
    std::vector<zek::Object*> parents;

    for (auto* object : held.objects)
    {
        auto* parent = object->getParent();

        if (parent == nullptr)
            continue;

        // Each parent is recorded once, before its first insertion, and kept in the list for the
        // changed() calls at the end.
        if (std::find (parents.begin(), parents.end(), parent) == parents.end())
        {
            scope.recordObject (*parent, false);
            parents.push_back (parent);
        }

        if (auto* copy = duplicateObjectForCommand (context, *object, parent))
            if (auto* inserted = insertObjectAfter (*parent, object, copy, nullptr, nullptr, &scope, false))
                result.add (inserted, false);
    }

    for (auto* parent : parents)
        parent->changed();
}

} // namespace flox
