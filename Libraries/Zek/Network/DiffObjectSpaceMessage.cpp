/*
 * Carries creations and changes of an object space from where they happen to where they are
 * repeated. On the sender, addCreation and addChange snapshot objects into two maps, keyed by uid
 * and by address, which exportTo writes out. load rebuilds these maps from received States,
 * refusing bad entries one by one. execute then finds the space, asks it whether the origin may
 * change it, and works in a fixed order: a missing root first, then creations of existing objects
 * turned into changes, then the changes in repeated passes. The creations that remain are handed
 * to the importer as pending States.
 */
#include "Zek/Network/DiffObjectSpaceMessage.h"

#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/ObjectSpaceScope.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSpace.h"

#include <set>

namespace zek
{

namespace
{
    /** The State of an object as mirrors receive it: change counts, read-only variables, and the
        counted objects it owns as references (they travel as creations of their own). */
    StatePtr exportForMirroring (const Object& object)
    {
        return StateObjectExporter::objectToMirroringState (object, true, true);
    }

}

bool DiffObjectSpaceMessage::containsNativePointer (const State* root)
{
    {
        std::vector<const State*> pending { root };
        // States already examined, so that one reachable by two routes is searched once and a
        // cycle would still end.
        std::set<const State*> seen;

        while (! pending.empty())
        {
            auto* s = pending.back();
            pending.pop_back();

            // Null is allowed on the stack and dropped here, so the pushes below need no checks of
            // their own. A null root gives false.
            if (s == nullptr || ! seen.insert (s).second)
                continue;

            if (s->getType() == State::Type::nativePointer)
                return true;

            // The State behind an owned pointer is pushed separately, in addition to the variables
            // pushed below.
            if (s->getType() == State::Type::ownedPointer)
                pending.push_back (s->getOwnedStatePointer());

            for (int i = 0; i < s->getNumVariables(); ++i)
                pending.push_back (s->getVariableValuePointer (i));
        }

        return false;
    }
}

namespace
{
    /** Replaces, inside a variables State tree, the value at the path of names by state. False when
        the path does not lead to an existing entry. */
    bool setStateAtPath (State& root, const juce::StringArray& names, const StatePtr& state)
    {
        State* current = &root;

        // With the names { "a", "b" }, the first round finds a and steps into its State, and the
        // second finds b there and replaces its value. An empty path never enters the loop and
        // gives false.
        for (int i = 0; i < names.size(); ++i)
        {
            const auto index = current->indexOfVariable (names[i]);

            if (index < 0)
                return false;

            if (i == names.size() - 1)
            {
                current->setVariableValue (index, state);
                return true;
            }

            current = current->getVariableValuePointer (index);

            if (current == nullptr)
                return false;
        }

        return false;
    }

    /** Takes a reference on every counted object that object holds directly (elements of an owned
        vector, the target of an owned pointer, keys and values of a map), so that an object that a
        change takes out of its container survives until another change has put it elsewhere. */
    void holdChildren (Object& object, std::vector<Object*>& held, std::set<Object*>& heldSet)
    {
        auto hold = [&] (Object* child)
        {
            // Variables are skipped because their owner holds them, not a reference count. heldSet
            // spans all changes of one execute, so an object met in several containers gets one
            // reference, matching its one release at the end.
            if (child == nullptr || child->isVariable() || ! heldSet.insert (child).second)
                return;

            child->addReference();
            held.push_back (child);
        };

        if (auto* pointer = dynamic_cast<ObjectOwnedPointer*> (&object))
        {
            hold (pointer->get());
        }
        else if (auto* vector = dynamic_cast<ObjectOwnedVector*> (&object))
        {
            for (int i = 0; i < vector->getNumElements(); ++i)
                hold (vector->getElement (i));
        }
        else if (auto* map = dynamic_cast<ObjectMap*> (&object))
        {
            for (auto& entry : map->getEntries())
            {
                hold (entry.key);
                hold (entry.value);
            }
        }
    }
}

//==============================================================================
DiffObjectSpaceMessage::DiffObjectSpaceMessage (ObjectSpace& space, bool discard)
    : targetSpaceName (space.getSpaceName()),
      targetSpace (&space),
      targetSpaceResolved (true),
      discardBasedOnNumChanges (discard)
{
}

DiffObjectSpaceMessage::~DiffObjectSpaceMessage() = default;

//==============================================================================
void DiffObjectSpaceMessage::addCreation (Object& object)
{
    // An object with uid 0 has no key on either side: load refuses such a creation as well.
    if (object.getUid() == 0)
        return;

    creations[object.getUid()] = exportForMirroring (object);
}

void DiffObjectSpaceMessage::removeCreation (Object& object)
{
    // Changes already recorded inside the object stay in the map. If their address leads nowhere
    // on the receiver, execute drops them.
    if (object.getUid() != 0)
        creations.erase (object.getUid());
}

void DiffObjectSpaceMessage::addChange (Object& object)
{
    auto state = exportForMirroring (object);
    VariableAddress address;
    address.setObject (object, targetSpace);

    // The address holds the uid of the counted owner and the path of names from it. For variable x
    // of object 7, that is uid 7 and path { "x" }: if 7 is among the creations, the new State
    // replaces x inside that creation and nothing is added to the changes.
    if (address.uid != 0)
    {
        auto created = creations.find (address.uid);

        if (created != creations.end())
        {
            // An empty path means that the created object itself changed, so its whole State is
            // replaced.
            if (address.path.names.isEmpty())
            {
                created->second = state;
                return;
            }

            // When the creation's State has no entry at this path, the change is kept separately
            // below, and execute applies it once the object can be found.
            if (created->second != nullptr && setStateAtPath (*created->second, address.path.names, state))
                return;
        }
    }

    // An object with no address (not below a counted object of the space) cannot be found again.
    if (address.isEmpty())
        return;

    // A second change at the same address replaces the first, so only the latest State travels.
    changes[address] = state;
}

void DiffObjectSpaceMessage::clear (bool notify)
{
    creations.clear();
    changes.clear();

    if (notify)
        changed();
}

void DiffObjectSpaceMessage::merge (const DiffObjectSpaceMessage& other)
{
    // Entries of other win, so other must be the later difference. Its changes are not folded into
    // creations already held here, and no change notification is sent.
    for (auto& creation : other.creations)
        creations[creation.first] = creation.second;

    for (auto& change : other.changes)
        changes[change.first] = change.second;
}

//==============================================================================
ObjectSpace* DiffObjectSpaceMessage::getTargetSpace()
{
    // Without a name there is nothing to look up: a default-constructed message, or one loaded
    // without a target space, returns null here without an error.
    if (targetSpaceResolved || targetSpaceName.isEmpty())
        return targetSpace;

    ObjectSpaceScope* scope = nullptr;
    auto* service = Service::getCurrent();

    // A message with an origin looks in the scope that the origin gives for the current service,
    // and one without an origin in the service itself. With no current service, both cases end
    // without a scope.
    if (auto* origin = getOrigin())
        scope = service != nullptr ? origin->getObjectSpaceScope (*service) : nullptr;
    else
        scope = service;

    // This failure is not cached, so a later call made while a service is current can still
    // succeed.
    if (scope == nullptr)
    {
        getCurrentExecutionContext().error ("Could not find object space scope");
        return nullptr;
    }

    targetSpace = scope->findObjectSpace (targetSpaceName);
    // Set even when no space of that name was found: later calls then return null without
    // searching again, until load resets it.
    targetSpaceResolved = true;
    return targetSpace;
}

juce::String DiffObjectSpaceMessage::toString() const
{
    juce::String text ("DiffObjectSpaceMessage: ");

    if (! creations.empty())
        text << (int) creations.size() << " creations, ";

    // Two creations and three changes read "DiffObjectSpaceMessage: 2 creations, 3 changes". With
    // creations alone, the text ends in the comma and space.
    if (! changes.empty())
        text << (int) changes.size() << " changes";

    return text;
}

//==============================================================================
void DiffObjectSpaceMessage::exportTo (ObjectExporter& exporter) const
{
    Object::exportTo (exporter);

    if (targetSpace != nullptr || targetSpaceName.isNotEmpty())
        exporter.writeStringVariable ("targetSpace", targetSpace != nullptr ? targetSpace->getSpaceName() : targetSpaceName);

    // Written even when false, because load fails if this variable is absent.
    exporter.writeBooleanVariable ("discardBasedOnNumChanges", discardBasedOnNumChanges);

    // Written entry by entry, so that the lists are variables States (a State written whole would
    // travel as an owned pointer).
    if (! creations.empty())
    {
        const ObjectExporter::VariableScope list (exporter, "creations");
        exporter.reserveVariables ((int) creations.size());

        for (auto& creation : creations)
        {
            const ObjectExporter::VariableScope entry (exporter, {});
            exporter.writeState (creation.second);
        }
    }

    if (! changes.empty())
    {
        const ObjectExporter::VariableScope list (exporter, "changes");
        exporter.reserveVariables ((int) changes.size());

        for (auto& change : changes)
        {
            const ObjectExporter::VariableScope entry (exporter, {});

            {
                // The order matters: load reads the address at index 0 and the State at index 1,
                // and refuses an entry that does not have exactly two variables.
                const ObjectExporter::VariableScope address (exporter, "address");
                change.first.exportTo (exporter);
            }

            const ObjectExporter::VariableScope state (exporter, "state");
            exporter.writeState (change.second);
        }
    }
}

bool DiffObjectSpaceMessage::load (ObjectImporter& importer)
{
    // Old content and the cached space go first, so that getTargetSpace searches again by the name
    // read here. The clearing is silent because changed() is called once at the end. A return
    // before that leaves the message without notification.
    clear (false);
    targetSpace = nullptr;
    targetSpaceResolved = false;
    targetSpaceName = {};

    static const juce::String where ("DiffObjectSpaceMessage::load");

    if (importer.findVariableValue ("targetSpace") != nullptr)
    {
        ObjectImporter::VariableScope scope (importer, juce::String ("targetSpace"));

        if (! importer.readString (targetSpaceName))
            return false;
    }

    if (importer.findVariableValue ("discardBasedOnNumChanges") == nullptr)
        return false;

    {
        ObjectImporter::VariableScope scope (importer, juce::String ("discardBasedOnNumChanges"));

        if (! importer.readBoolean (discardBasedOnNumChanges))
            return false;
    }

    // From here on, a bad entry is reported and skipped while the others are kept, and load still
    // returns false in the end. A list that is too long stops the loading at once.
    bool ok = true;

    if (auto list = importer.findVariableValue ("creations"))
    {
        const auto n = list->getNumVariables();

        // Checked before the list is read: 1048576 entries are accepted, one more is refused.
        if (n > maxEntries)
        {
            importer.reportError (where, "too many creations");
            return false;
        }

        for (int i = 0; i < n; ++i)
        {
            auto* entry = list->getVariableValuePointer (i);
            auto* inner = entry != nullptr ? entry->getOwnedStatePointer() : nullptr;

            // The uid inside the State becomes the map key, so it must not be 0. If two entries
            // carry the same uid, the later one stays.
            if (entry == nullptr || entry->getType() != State::Type::ownedPointer || inner == nullptr || inner->uid == 0)
            {
                importer.reportError (where, "invalid creation");
                ok = false;
                continue;
            }

            if (containsNativePointer (inner))
            {
                importer.reportError (where, "native pointer refused");
                ok = false;
                continue;
            }

            creations[inner->uid] = entry->getOwnedState();
        }
    }

    if (auto list = importer.findVariableValue ("changes"))
    {
        const auto n = list->getNumVariables();

        if (n > maxEntries)
        {
            importer.reportError (where, "too many changes");
            return false;
        }

        for (int i = 0; i < n; ++i)
        {
            auto entry = list->getVariableValue (i);

            if (entry == nullptr || entry->getNumVariables() != 2)
            {
                importer.reportError (where, "invalid format");
                ok = false;
                continue;
            }

            VariableAddress address;
            bool addressRead;

            {
                // The address reads itself from the importer's current State, so the entry's first
                // variable is pushed for it and popped again whether or not the reading succeeded.
                importer.pushState (entry->getVariableValue (0));
                addressRead = address.load (importer);
                importer.popState();
            }

            auto* value = entry->getVariableValuePointer (1);
            auto* inner = value != nullptr ? value->getOwnedStatePointer() : nullptr;

            if (! addressRead || inner == nullptr)
            {
                importer.reportError (where, "invalid format");
                ok = false;
                continue;
            }

            if (containsNativePointer (inner))
            {
                importer.reportError (where, "native pointer refused");
                ok = false;
                continue;
            }

            changes[address] = value->getOwnedState();
        }
    }

    changed();
    return ok;
}

//==============================================================================
Object* DiffObjectSpaceMessage::resolveInSpace (ObjectSpace& space, const VariableAddress& address)
{
    // An address names an object of this difference's space, never one of another space.
    if (address.spaceName.isNotEmpty() && address.spaceName != space.getSpaceName())
        return nullptr;

    auto* owner = space.findObject (address.uid);

    if (owner == nullptr)
        return nullptr;

    bool throughReference = false;
    // Neither output of resolve is used: the test on the object's space below decides, however the
    // path got there.
    juce::String ignored;
    auto* object = address.path.resolve (*owner, throughReference, ignored);

    // A path through a weak pointer may lead anywhere: only objects of the space are changed.
    return object != nullptr && object->getSpace() == &space ? object : nullptr;
}

bool DiffObjectSpaceMessage::mayChange (ObjectSpace& space) const
{
    // The decision belongs to the space alone. It is passed null when the message has no origin or
    // the origin is not an Object.
    return space.acceptsMirroringFrom (dynamic_cast<const Object*> (getOrigin()));
}

void DiffObjectSpaceMessage::applyChange (Object& object, const StatePtr& state, ObjectImporter& importer,
                                          ExecutionContext& context, std::vector<Object*>& held, std::set<Object*>& heldSet)
{
    juce::ignoreUnused (context);
    // Must come before the import: afterwards the container shows only its new children, and those
    // it lost could no longer be held.
    holdChildren (object, held, heldSet);

    // The object and the owners it is a variable of are updated silently: handlers of change
    // notifications leave them alone while they are being copied.
    std::vector<std::unique_ptr<ScopedLoadingState>> marks;

    // Climbs from the object through the owners it is a variable of and stops after the first one
    // that is not a variable. For v, a variable of w, itself a variable of counted object c, the
    // marks are v, w and c.
    for (Object* o = &object; o != nullptr; o = o->isVariable() ? o->getParent() : nullptr)
    {
        marks.push_back (std::make_unique<ScopedLoadingState> (*o));

        if (! o->isVariable())
            break;
    }

    // Such a State is only written to the debug output and the object keeps its value. load
    // refuses native pointers, so changes it stored do not reach this branch.
    if (state->getType() == State::Type::nativePointer)
    {
        auto* service = getCurrentService();
        StateObjectExporter exporter (0);
        exportTo (exporter);
        writeToDebugOutput ("Mirroring native pointer!! " + (service != nullptr ? service->getServiceName() : juce::String())
                            + " => " + exporter.getRootState()->toText()
                            + " (state version = " + juce::String (state->getNumChanges())
                            + ", object version = " + juce::String (object.getNumChanges()) + ")");
    }
    else
    {
        importer.pushState (state);
        importer.importObject (object);
        importer.popState();
    }

    // Taken off in reverse, outermost owner first, because a vector does not promise the order in
    // which it destroys its elements.
    while (! marks.empty())
        marks.pop_back();
}

void DiffObjectSpaceMessage::execute (ExecutionContext& context)
{
    auto* space = getTargetSpace();

    if (space == nullptr || ! mayChange (*space))
        return;

    // The map is copied because entries are erased from it below, while the message keeps its own
    // creations.
    ObjectImporter::PendingStates pending (creations.begin(), creations.end());

    // A new root: the first answer of a space that had none.
    auto rootState = pending.find (1);

    if (rootState != pending.end() && space->findObject (1) == nullptr && space->getRoot() == nullptr)
    {
        auto state = rootState->second;
        // Erased before the import, so that the root is no longer pending while it is being built.
        // The local pointer keeps its State alive.
        pending.erase (rootState);
        ObjectImporter rootImporter (context, nullptr, true, &pending);
        rootImporter.pushState (state);
        auto* root = rootImporter.createPointedObject (nullptr, nullptr);
        rootImporter.popState();

        if (root != nullptr)
            space->setRootObject (root, true);
    }

    auto toApply = changes;

    // Creations of objects that exist already update them in place.
    for (auto it = pending.begin(); it != pending.end();)
    {
        auto* existing = space->findObject (it->first);

        if (existing == nullptr)
        {
            ++it;
            continue;
        }

        // The change count is set on a copy, since the State is shared with the message's
        // creations and must keep the count it came with there.
        auto state = makeState();
        it->second->copyTo (*state);
        state->setNumChanges (existing->getNumChanges());

        VariableAddress address;

        // This replaces a separate change at the same address. An object without an address is not
        // updated, yet its creation is still erased, so that it is not created a second time.
        if (address.setObject (*existing, space))
            toApply[address] = state;

        it = pending.erase (it);
    }

    ObjectImporter importer (context, nullptr, discardBasedOnNumChanges, &pending);
    std::vector<Object*> held;
    std::set<Object*> heldSet;

    // A change may address an object that another change first brings in. If B lies inside what A
    // creates but sorts before it, the first pass skips B and applies A, and the second applies B.
    // Each pass but the last applies at least one change, so the loop ends, and changes still
    // unresolved then are dropped.
    for (bool appliedOne = true; appliedOne && ! toApply.empty();)
    {
        appliedOne = false;

        for (auto it = toApply.begin(); it != toApply.end();)
        {
            auto* object = resolveInSpace (*space, it->first);

            if (object == nullptr)
            {
                ++it;
                continue;
            }

            applyChange (*object, it->second, importer, context, held, heldSet);
            it = toApply.erase (it);
            appliedOne = true;
        }
    }

    // Released last: what a change took out of a container and no other change put back goes now.
    for (auto* object : held)
        object->releaseReference (true);
}

DiffObjectSpaceMessageClass::DiffObjectSpaceMessageClass()
    : CppClassOf ({ "Message", false })
{
}

} // namespace zek
