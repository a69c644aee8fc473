#include "Zek/Network/MirroringMessage.h"

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectSpaceScope.h"
#include "Zek/Network/DiffObjectSpaceMessage.h"
#include "Zek/Network/MessageOrigin.h"
#include "Zek/Network/MirroringScope.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace zek
{

namespace
{
    constexpr int maxCheckedDepth = 1000;
    constexpr int maxLoggedAddressLength = 200;

    /** state without its entries for the variables of object that are not editable (the same State
        when it has none); the names of those whose value differs from the variable's are added to
        dropped. False when such an entry is unnamed: its removal would move the entries behind it
        onto other variables. */
    bool withoutReadOnlyEntries (Object& object, StatePtr& state, juce::StringArray& dropped, int depth)
    {
        if (state == nullptr || state->getType() != State::Type::variables)
            return true;

        if (depth > maxCheckedDepth)
            return false;

        StatePtr copy;

        // From the last entry down, so that a removal leaves the indices still to visit unchanged.
        for (int i = state->getNumVariables(); --i >= 0;)
        {
            const auto& name = state->getVariableName (i);
            auto* variable = name.isNotEmpty() ? object.findVariable (name) : object.getVariable (i);

            if (variable == nullptr)
                continue;

            if (! variable->isEditable())
            {
                if (name.isEmpty())
                    return false;

                if (copy == nullptr)
                {
                    copy = makeState();
                    state->copyTo (*copy);
                }

                const auto& entry = state->getVariableValue (i);
                const auto current = StateObjectExporter::objectToMirroringState (*variable, true, true);

                if (entry == nullptr || current == nullptr || ! entry->equals (*current))
                    dropped.add (name);

                copy->removeVariable (i);
                continue;
            }

            auto entry = state->getVariableValue (i);
            const auto* before = entry.get();

            if (! withoutReadOnlyEntries (*variable, entry, dropped, depth + 1))
                return false;

            if (entry.get() != before)
            {
                if (copy == nullptr)
                {
                    copy = makeState();
                    state->copyTo (*copy);
                }

                copy->setVariableValue (i, entry);
            }
        }

        if (copy != nullptr)
            state = copy;

        return true;
    }

    /** True when a State below state names an object of space that is not editable, by its uid or
        by a reference: the importer would take that object over (move it into a container, rewrite
        it) in place of making a new one. */
    bool namesReadOnlyObject (const ObjectSpace& space, const State& state, int depth)
    {
        if (depth > maxCheckedDepth)
            return true;

        auto isReadOnlyObject = [&space] (juce::uint64 uid)
        {
            auto* existing = uid != 0 ? space.findObject (uid) : nullptr;
            return existing != nullptr && ! existing->isEditable();
        };

        if (isReadOnlyObject (state.uid))
            return true;

        if (state.getType() == State::Type::weakPointer && isReadOnlyObject (state.getWeakPointer()))
            return true;

        if (auto* owned = state.getOwnedStatePointer())
            return namesReadOnlyObject (space, *owned, depth + 1);

        for (int i = 0; i < state.getNumVariables(); ++i)
            if (auto* entry = state.getVariableValuePointer (i))
                if (namesReadOnlyObject (space, *entry, depth + 1))
                    return true;

        return false;
    }
}

MirroringMessage::MirroringMessage()
{
    pointer.setParent (this);
    state.setParent (this);
}

MirroringMessage::MirroringMessage (Object& object)
    : MirroringMessage (object, StateObjectExporter::objectToMirroringState (object, false, true))
{
}

MirroringMessage::MirroringMessage (Object& object, const StatePtr& objectState) : MirroringMessage()
{
    pointer.set (&object, false);
    StateObject::setState (state, objectState, false);
}

MirroringMessage::~MirroringMessage()
{
    if (created != nullptr)
        created->releaseReference (true);
}

void MirroringMessage::execute (ExecutionContext& context)
{
    auto* scope = findMirroringScope (*this);

    if (scope == nullptr)
        return;

    const auto address = pointer.getAddress();
    auto* space = scope->findObjectSpace (address.spaceName);

    if (space == nullptr || ! space->acceptsObjectStateFrom (dynamic_cast<const Object*> (getOrigin())))
        return;

    const auto& newState = state.getState();
    // The address comes from the peer: the log gets a line of the usual length whatever its length.
    const auto addressText = [&address] { return address.toString().substring (0, maxLoggedAddressLength); };

    // An address of another process means nothing here.
    if (newState != nullptr && DiffObjectSpaceMessage::containsNativePointer (newState.get()))
    {
        context.error ("Mirroring native pointer refused: " + addressText());
        return;
    }

    // A mirror of this space (a console) may change only what is editable; the space's source may
    // change anything, since its copy here is a mirror of it.
    const bool fromMirror = getOrigin() != nullptr && ! space->acceptsMirroringFrom (dynamic_cast<const Object*> (getOrigin()));

    if (auto* object = DiffObjectSpaceMessage::resolveInSpace (*space, address))
    {
        if (newState == nullptr)
            return;

        auto accepted = newState;

        if (fromMirror)
        {
            juce::StringArray dropped;

            if (! object->isEditable() || ! withoutReadOnlyEntries (*object, accepted, dropped, 0)
                || namesReadOnlyObject (*space, *accepted, 0))
            {
                context.error ("Refused a peer's change of read-only " + addressText());
                return;
            }

            if (! dropped.isEmpty())
                context.warning ("Ignored a peer's change of read-only " + dropped.joinIntoString (", ").substring (0, maxLoggedAddressLength)
                                   + " in " + addressText());
        }

        loadObjectFromState (*object, context, accepted, false);
        return;
    }

    if (newState == nullptr || newState->isVoid())
        return;

    Object* parent = space->getRoot() != nullptr ? space->getRoot() : space;

    if (created != nullptr)
        return;

    if (fromMirror && namesReadOnlyObject (*space, *newState, 0))
    {
        context.error ("Refused a peer's change of read-only " + addressText());
        return;
    }

    if (auto* object = createObjectFromState (context, newState, false, parent))
    {
        object->addReference();
        object->attach (space, nullptr, parent);
        created = object;
    }
}

MirroringMessageClass::MirroringMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (MirroringMessage, pointer, "ObjectWeakPointer", false),
                      ZEK_VARIABLE (MirroringMessage, state, "State", false) } })
{
}

} // namespace zek
