#include "Zek/Network/CreateTransactionBuilderImplementation.h"

#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Network/CompositeTransaction.h"
#include "Zek/Network/History.h"
#include "Zek/Network/MirroredTransaction.h"

namespace zek
{

namespace
{
    /** States are nested no deeper than the objects they were exported from; a bound all the same. */
    constexpr int maxStateDepth = 1000;

    /** Whether object is internal: its declaration in its parent says so when it has the attribute,
        else its class does. A variable that lies in an internal variable is internal too. */
    bool isInternal (Object& object)
    {
        auto* current = &object;

        for (int steps = 0; current != nullptr && steps < maxStateDepth; ++steps)
        {
            const VariableDeclaration* declaration = nullptr;

            if (auto* parent = current->getParent())
                declaration = parent->getVariableDeclaration (*current);

            if (declaration != nullptr && declaration->hasAttribute ("internal"))
            {
                if (declaration->getBooleanAttribute ("internal", false))
                    return true;
            }
            else if (auto* cls = current->getClass(); cls != nullptr && cls->getBooleanAttribute ("internal", false))
            {
                return true;
            }

            if (! current->isVariable())
                return false;

            current = current->getParent();
        }

        return false;
    }

    bool liesIn (const Object& object, const Object& container)
    {
        for (auto* o = &object; o != nullptr; o = o->getParent())
            if (o == &container)
                return true;

        return false;
    }

    /** The State of object for an update: its internal variables, change counts, and owned objects
        as references. */
    StatePtr shallowState (const Object& object)
    {
        return StateObjectExporter::objectToState (object, ObjectExporter::exportNumChanges
                                                             | ObjectExporter::exportReferences
                                                             | ObjectExporter::exportInternalVariables, true);
    }

    StatePtr referenceTo (const Object& object)
    {
        auto state = makeState();
        state->setWeakPointer (object.getUid());
        return state;
    }

    /** The key object of map that equals the key keyState describes, or null. */
    Object* findKeyIn (const ObjectMap& map, const StatePtr& keyState)
    {
        auto* keyClass = map.getKeyClass();

        if (keyClass == nullptr)
            return nullptr;

        auto* probe = keyClass->createObject();

        if (probe == nullptr)
            return nullptr;

        probe->addReference();
        Object* found = nullptr;

        {
            ExecutionContext quiet;
            ObjectImporter importer (quiet, keyState, false);

            if (importer.importObject (*probe))
                for (auto& entry : map.getEntries())
                    if (entry.key != nullptr && entry.key->equals (*probe))
                        found = entry.key;
        }

        probe->releaseReference (true);
        return found;
    }

    /** A copy of state in which the entry reached by the names of path (from index on) is value; the
        States off the path are shared. Null when the path leads nowhere. */
    StatePtr replaceEntry (const StatePtr& state, const juce::StringArray& path, int index, const StatePtr& value)
    {
        if (index == path.size())
            return value;

        if (state == nullptr || state->getType() != State::Type::variables)
            return {};

        const int entry = state->indexOfVariable (path[index]);

        if (entry < 0)
            return {};

        auto inner = replaceEntry (state->getVariableValue (entry), path, index + 1, value);

        if (inner == nullptr)
            return {};

        auto copy = StatePtr::adopt (new State());
        state->copyTo (*copy);
        copy->setVariableValue (entry, inner);
        return copy;
    }
}

CreateTransactionBuilderImplementation::CreateTransactionBuilderImplementation (MessageProcessor* receiverToUse,
                                                                                ObjectSpace& space,
                                                                                const juce::String& name,
                                                                                History* historyToUse)
    : TransactionBuilderImplementation (receiverToUse),
      builderSpace (space),
      transaction (new CompositeTransaction (name)),
      history (historyToUse)
{
    transaction->addReference();
}

CreateTransactionBuilderImplementation::~CreateTransactionBuilderImplementation()
{
    for (auto* destruction : pendingDestructions)
        destruction->releaseReference (true);

    if (transaction != nullptr)
        transaction->releaseReference (true);
}

//==============================================================================
void CreateTransactionBuilderImplementation::objectAdded (Object& object)
{
    flushPendingUpdate();
    addTransaction (new CreateObjectMirroredTransaction (object, {}));
}

void CreateTransactionBuilderImplementation::objectChanged (Object& object)
{
    // Each changed variable is an update of its own, at its own address.
    if (beforeStates.find (&object) == beforeStates.end())
    {
        if (auto* pointer = dynamic_cast<ObjectWeakPointer*> (&object); pointer != nullptr && pointer->get() == nullptr)
            return;

        if (isInternal (object))
            return;
    }

    if (&object == lastChangedObject)
        return;

    flushPendingUpdate();
    lastChangedObject = &object;
}

void CreateTransactionBuilderImplementation::objectRemoved (Object& object)
{
    forgetPendingInside (object);
    auto* destruction = new DestroyObjectMirroredTransaction (object, StateObjectExporter::objectToState (object, ObjectExporter::exportNumChanges, true));
    destruction->addReference();
    pendingDestructions.push_back (destruction);
}

void CreateTransactionBuilderImplementation::objectDetached (Object& object)
{
    forgetPendingInside (object);
}

void CreateTransactionBuilderImplementation::forgetPendingInside (Object& object)
{
    if (lastChangedObject != nullptr && liesIn (*lastChangedObject, object))
        lastChangedObject = nullptr;

    // An object that goes may leave its address to a new one: its captured States go with it.
    for (auto it = beforeStates.begin(); it != beforeStates.end();)
        it = liesIn (*it->first, object) ? beforeStates.erase (it) : std::next (it);
}

//==============================================================================
void CreateTransactionBuilderImplementation::recordObject (Object& object, bool atomic, bool recursive)
{
    auto* target = &object;

    if (recursive)
    {
        for (auto* current = &object; current->getParent() != nullptr;)
        {
            auto* parent = current->getParent();

            if (current != &object && ! current->isVariable())
                break;

            if (parent->isVariableChangeAtomic (*current))
            {
                target = parent;
                atomic = true;
            }

            if (! parent->isVariable())
                break;

            current = parent;
        }
    }

    // Changes are recorded for the object that holds a variable (see objectChanged): that object's
    // State is the one its update must go back to, so it is captured, with the variable inside it.
    for (int steps = 0; target->isVariable() && target->getParent() != nullptr && steps < maxStateDepth; ++steps)
        target = target->getParent();

    captureObject (*target, atomic);
}

void CreateTransactionBuilderImplementation::captureObject (Object& object, bool atomic)
{
    if (beforeStates.find (&object) != beforeStates.end())
        return;

    auto flags = (juce::uint32) (ObjectExporter::exportNumChanges | ObjectExporter::exportInternalVariables);

    if (! atomic)
        flags |= ObjectExporter::exportReferences;

    // What lies under the object and was captured before keeps its State: it may have changed since.
    recordState (StateObjectExporter::objectToState (object, flags, true), &object, 0, true);
}

void CreateTransactionBuilderImplementation::recordState (const StatePtr& state, Object* object, int depth,
                                                          bool keepCaptured)
{
    if (state == nullptr || depth > maxStateDepth)
        return;

    if (object != nullptr && ! (keepCaptured && depth > 0 && beforeStates.count (object) != 0))
        beforeStates[object] = state;

    // Every object below gets an entry of its own, so that a change of any of them runs from its
    // State; a container's entry refers to its owned elements by uid.
    if (state->getType() == State::Type::ownedPointer)
    {
        if (auto* pointer = dynamic_cast<ObjectOwnedPointer*> (object))
        {
            if (auto* owned = pointer->get(); owned != nullptr && state->getOwnedStatePointer() != nullptr)
            {
                recordState (state->getOwnedState(), owned, depth + 1, keepCaptured);

                if (beforeStates[object] == state)
                    beforeStates[object] = referenceTo (*owned);
            }
        }

        return;
    }

    if (state->getType() != State::Type::variables)
        return;

    if (auto* vector = dynamic_cast<ObjectOwnedVector*> (object))
    {
        const auto n = juce::jmin (state->getNumVariables(), vector->getNumElements());

        for (int i = 0; i < n; ++i)
        {
            auto* entry = state->getVariableValuePointer (i);
            auto* element = vector->getElement (i);

            if (entry != nullptr && element != nullptr && entry->getOwnedStatePointer() != nullptr)
            {
                recordState (entry->getOwnedState(), element, depth + 1, keepCaptured);
                state->setVariableValue (i, referenceTo (*element));
            }
        }

        return;
    }

    if (auto* map = dynamic_cast<ObjectMap*> (object))
    {
        for (int i = 0; i < state->getNumVariables(); ++i)
        {
            auto* entry = state->getVariableValuePointer (i);

            if (entry == nullptr)
                continue;

            auto keyState = entry->findVariableValue ("key");
            auto valueState = entry->findVariableValue ("value");

            if (keyState == nullptr || valueState == nullptr
                 || keyState->getOwnedStatePointer() == nullptr || valueState->getOwnedStatePointer() == nullptr)
                continue;

            if (auto* key = findKeyIn (*map, keyState->getOwnedState()))
            {
                recordState (keyState->getOwnedState(), key, depth + 1, keepCaptured);
                recordState (valueState->getOwnedState(), map->find (*key), depth + 1, keepCaptured);
            }
        }

        return;
    }

    for (int i = 0; i < state->getNumVariables(); ++i)
    {
        const auto& entry = state->getVariableValue (i);
        Object* variable = nullptr;

        if (object != nullptr)
            variable = object->findVariable (state->getVariableName (i));

        if (variable == nullptr && entry != nullptr && entry->uid != 0)
            variable = builderSpace.findObject (entry->uid);

        recordState (entry, variable, depth + 1, keepCaptured);
    }
}

void CreateTransactionBuilderImplementation::flushPendingUpdate()
{
    auto* object = lastChangedObject;

    if (object == nullptr)
        return;

    lastChangedObject = nullptr;
    const auto after = shallowState (*object);
    const auto found = beforeStates.find (object);
    const auto before = found != beforeStates.end() ? found->second : StatePtr();

    if (before == nullptr || ! after->equals (*before))
    {
        recordState (after, object, 0);
        addTransaction (new UpdateObjectMirroredTransaction (*object, after, before));
    }
}

void CreateTransactionBuilderImplementation::addTransaction (Transaction* t)
{
    flushPendingUpdate();
    transaction->addTransaction (t);
}

void CreateTransactionBuilderImplementation::recordUpdate (Object& object)
{
    const auto state = shallowState (object);
    addTransaction (new UpdateObjectMirroredTransaction (object, state, state));
}

void CreateTransactionBuilderImplementation::recordChangeFrom (Object& object, const Object& copy)
{
    // The update will be recorded for the object that holds a variable (see objectChanged): its
    // State before the change is the captured one with the variable's entry taken from the copy.
    auto* holder = &object;
    juce::StringArray path;

    for (int steps = 0; holder->isVariable() && holder->getParent() != nullptr && steps < maxStateDepth; ++steps)
    {
        auto* declaration = holder->getDeclaration();

        if (declaration == nullptr)
        {
            holder = &object;
            break;
        }

        path.insert (0, declaration->getName());
        holder = holder->getParent();
    }

    if (holder != &object)
    {
        const auto found = beforeStates.find (holder);

        if (found != beforeStates.end() && found->second != nullptr)
        {
            if (auto replaced = replaceEntry (found->second, path, 0, shallowState (copy)))
            {
                recordState (replaced, holder, 0);
                object.changed();
                return;
            }
        }
    }

    beforeStates.erase (&object);
    recordState (shallowState (copy), &object, 0);
    object.changed();
}

CompositeTransaction* CreateTransactionBuilderImplementation::finish()
{
    flushPendingUpdate();

    for (auto* destruction : pendingDestructions)
    {
        transaction->addTransaction (destruction);
        destruction->releaseReference (false);
    }

    pendingDestructions.clear();

    auto* result = transaction;
    transaction = nullptr;

    if (result->transactions.isEmpty())
    {
        result->releaseReference (true);
        return nullptr;
    }

    result->releaseReference (false);
    return result;
}

} // namespace zek
