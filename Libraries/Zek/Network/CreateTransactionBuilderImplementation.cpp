#include "Zek/Network/CreateTransactionBuilderImplementation.h"

#include "Zek/Core/ObjectExporter.h"
#include "Zek/Network/CompositeTransaction.h"
#include "Zek/Network/History.h"
#include "Zek/Network/MirroredTransaction.h"

namespace zek
{

namespace
{
    /** States are nested no deeper than the objects they were exported from; a bound all the same. */
    constexpr int maxStateDepth = 1000;

    bool isInternalVariable (Object& object)
    {
        if (auto* parent = object.getParent())
            if (auto* declaration = parent->getVariableDeclaration (object))
                return declaration->getBooleanAttribute ("internal", false);

        return false;
    }

    bool liesIn (const Object& object, const Object& container)
    {
        for (auto* o = &object; o != nullptr; o = o->getParent())
            if (o == &container)
                return true;

        return false;
    }

    /** The State of object for an update: its change counts and owned objects as references. */
    StatePtr shallowState (const Object& object)
    {
        return StateObjectExporter::objectToMirroringState (object, false, true);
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

void CreateTransactionBuilderImplementation::objectChanged (Object& changedObject)
{
    // Updates are made for whole objects, as mirroring sends them: a variable's change is a change
    // of the object that holds it, unless the variable (or one it lies in) is internal.
    auto* holder = &changedObject;

    for (int steps = 0; holder->isVariable() && holder->getParent() != nullptr && steps < maxStateDepth; ++steps)
    {
        if (beforeStates.find (holder) == beforeStates.end() && isInternalVariable (*holder))
            return;

        holder = holder->getParent();
    }

    auto& object = *holder;

    if (beforeStates.find (&object) == beforeStates.end())
    {
        if (auto* pointer = dynamic_cast<ObjectWeakPointer*> (&object); pointer != nullptr && pointer->get() == nullptr)
            return;

        if (isInternalVariable (object))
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

    auto flags = (juce::uint32) ObjectExporter::exportNumChanges;

    if (! atomic)
        flags |= ObjectExporter::exportReferences;

    recordState (StateObjectExporter::objectToState (object, flags, true), &object, 0);
}

void CreateTransactionBuilderImplementation::recordState (const StatePtr& state, Object* object, int depth)
{
    if (object == nullptr || state == nullptr || depth > maxStateDepth)
        return;

    beforeStates[object] = state;

    // Every variable below gets its own entry, so that a change of any of them runs from its State.
    if (state->getType() == State::Type::variables)
        for (int i = 0; i < state->getNumVariables(); ++i)
            if (auto* variable = object->findVariable (state->getVariableName (i)))
                recordState (state->getVariableValue (i), variable, depth + 1);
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
