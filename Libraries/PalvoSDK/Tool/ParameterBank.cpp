/*
 * Keeps a list of parameters and a list of named states, where a state stores one value per
 * parameter in the same order. Changes arrive in variableChanged, and dispatch turns them into
 * work: switching or saving states, rebuilding them after the parameter list changed, or recording
 * live values into the current state. `dispatching` is set during that work, so the changes it
 * makes are not dispatched again. `previousParameters` remembers the list the states were built
 * for, which lets rebuildStates carry stored values to their new places. An object must be
 * recorded in the transaction before it is altered, not after.
 */
#include "PalvoSDK/Tool/ParameterBank.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace palvo
{

namespace
{
    /** Tells the outermost open transaction of object's space that object is about to change; nothing
        outside a space or without an open transaction. */
    void recordInTransaction (zek::Object& object, bool atomic)
    {
        if (auto* space = dynamic_cast<zek::ObjectSpace*> (object.getSpace()))
            space->recordObjectInOutermostTransaction (object, atomic, true);
    }

    /** The objects the parameter drives (its targets' referenced elements). */
    std::vector<zek::Object*> getReferenced (const Parameter& parameter)
    {
        zek::ObjectSelection selection;
        parameter.collectReferencedElements (selection);
        return selection.getObjects();
    }

    zek::Class* classOf (const zek::Object* object)
    {
        // The cast is there because getClass is not const; the object is not changed.
        return object != nullptr ? const_cast<zek::Object*> (object)->getClass() : nullptr;
    }

    template <class T>
    T* findAncestor (const zek::Object& object)
    {
        // The search starts at the parent, so the object itself is never the answer. A caller that
        // would accept the object must test it first, as dispatch does for a Parameter.
        for (auto* o = object.getParent(); o != nullptr; o = o->getParent())
            if (auto* found = dynamic_cast<T*> (o))
                return found;

        return nullptr;
    }

    /** Deletes an object made here that nobody took. */
    void discard (zek::Object* object)
    {
        if (object != nullptr)
        {
            // The object has no owner, so one reference taken and given back deletes it.
            object->addReference();
            object->releaseReference();
        }
    }

    ParametersState* makeState()
    {
        auto* cls = ParametersState::getStaticClass();
        // Without a registered class the state is constructed directly. The cast can still give
        // null, which callers have to test for.
        return dynamic_cast<ParametersState*> (cls != nullptr ? cls->createObject (nullptr) : new ParametersState());
    }

    const juce::String inconsistentStatesMessage ("Some parameters states were inconsistent with the Parameters and were removed.");
    const juce::String singleTargetMessage ("Frame parameters should be connected to a single target");
}

//==============================================================================
zek::Class* ParameterValueVector::computeClass()
{
    return ParameterValueVectorClass::getInstance();
}

juce::String ParameterValueVector::getElementName (int index) const
{
    // Element i is the value of parameter i, so the index is enough to find the name; outside a
    // bank the base's naming is used.
    if (auto* bank = findAncestor<ParameterBank> (*this))
        if (auto* parameter = bank->parameters.getTypedElement (index))
            return parameter->getName();

    return ObjectOwnedVector::getElementName (index);
}

//==============================================================================
ParametersState::ParametersState()
{
    apply.setParent (this);
    objects.setParent (this);
}

void ParametersState::storeValuesFrom (ParameterBank& bank)
{
    const auto count = bank.parameters.getNumElements();

    // Values are paired by index alone, so a state whose length differs from the parameter list is
    // left untouched instead of being filled in part.
    if (getSpace() == nullptr || count == 0 || objects.getNumElements() != count)
        return;

    for (int i = 0; i < count; ++i)
    {
        auto* stored = objects.getElement (i);
        auto* parameter = bank.parameters.getTypedElement (i);
        auto* current = parameter != nullptr ? parameter->getValue() : nullptr;

        // Skips this pair but goes on with the others. Values of different classes are not copied,
        // and equal ones would put an unchanged object into the transaction.
        if (stored == nullptr || current == nullptr || classOf (stored) != classOf (current) || stored->equals (*current))
            continue;

        recordInTransaction (*stored, false);
        current->copyTo (*stored);
    }
}

zek::Object* ParametersState::findVariable (const juce::String& name) const
{
    // Makes `label` reachable under "name" as well.
    if (name == "name")
        return const_cast<zek::StringObject*> (&label);

    return Element::findVariable (name);
}

//==============================================================================
ParameterBank::ParameterBank()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &parameters, &states, &currentStateIndex, &previousParameters, &currentState,
                                                                 &saveAsNew, &applyRandom, &applyPrevious, &applyNext, &recording, &loop })
        variable->setParent (this);

    // A state's `apply` reaches the bank through the list.
    states.setFlag (zek::Object::propagateChildrenChanges);
}

ParameterBank::~ParameterBank() = default;

void ParameterBank::record (zek::Object& object, bool atomic)
{
    recordInTransaction (object, atomic);
}

//==============================================================================
Parameter* ParameterBank::addParameter (zek::Object& object, const juce::String& name, bool reuseExisting, bool active)
{
    auto* objectClass = object.getClass();

    if (reuseExisting && name.isNotEmpty())
    {
        // An unknown name gives index -1, and the code relies on the list answering null for it.
        if (auto* existing = parameters.getTypedElement (findParameterByName (name)))
        {
            const auto referenced = getReferenced (*existing);

            // A parameter is reused when it drives this object and nothing else, with a value of
            // the same class. Otherwise a second parameter of the same name is made. A reused one
            // keeps its value and activation: `active` is not applied to it.
            if (referenced.size() == 1 && referenced[0] == &object && classOf (existing->getValue()) == objectClass)
                return existing;
        }
    }

    // The value gets the object's own class, so a Percentage leads to "Parameter(Percentage)" and
    // the plain copy below fits.
    auto* parameterClass = objectClass != nullptr ? zek::getTemplateClass ("Parameter", objectClass) : nullptr;
    auto* parameter = dynamic_cast<Parameter*> (parameterClass != nullptr ? parameterClass->createObject (nullptr) : nullptr);

    // addTarget is tried last, once there is a parameter with a value. discard accepts null, so
    // the one exit serves all three failures.
    if (parameter == nullptr || parameter->getValue() == nullptr || parameter->addTarget (object) == nullptr)
    {
        discard (parameter);
        return nullptr;
    }

    // The parameter starts from what the object holds now, so connecting it does not push a
    // default value into the object.
    object.copyTo (*parameter->getValue());

    if (name.isNotEmpty())
        parameter->label.set (name);

    parameter->activation.setValue (active ? zek::ActivationState::active : zek::ActivationState::inactive);
    // Appending notifies the bank, and rebuildStates then clones the value into the states; value,
    // name and activation are therefore set beforehand.
    parameters.append (parameter, true);
    return parameter;
}

int ParameterBank::findParameterByName (const juce::String& name) const
{
    for (int i = 0; i < parameters.getNumElements(); ++i)
        if (auto* parameter = parameters.getTypedElement (i); parameter != nullptr && parameter->getName() == name)
            return i;

    return -1;
}

int ParameterBank::findParameterReferencing (const zek::Object& object) const
{
    for (int i = 0; i < parameters.getNumElements(); ++i)
    {
        if (auto* parameter = parameters.getTypedElement (i))
        {
            const auto referenced = getReferenced (*parameter);

            // One match among several driven objects is enough here, unlike in addParameter, which
            // wants a single one.
            if (std::find (referenced.begin(), referenced.end(), &object) != referenced.end())
                return i;
        }
    }

    return -1;
}

int ParameterBank::findStateByName (const juce::String& name) const
{
    for (int i = 0; i < states.getNumElements(); ++i)
        if (auto* state = states.getTypedElement (i); state != nullptr && state->getName() == name)
            return i;

    return -1;
}

int ParameterBank::getParameterNames (juce::StringArray& names) const
{
    for (int i = 0; i < parameters.getNumElements(); ++i)
        if (auto* parameter = parameters.getTypedElement (i))
            names.add (parameter->getName());

    // Names are added to whatever the array already holds, and the result is the length of the
    // list, including entries that gave no name.
    return parameters.getNumElements();
}

void ParameterBank::removeDisconnectedParameters()
{
    bool removed = false;

    // Going backwards keeps the indices still to be visited valid after a removal.
    for (int i = parameters.getNumElements(); --i >= 0;)
    {
        if (auto* parameter = parameters.getTypedElement (i); parameter != nullptr && getReferenced (*parameter).empty())
        {
            // Removed without notification; the one changed() below makes the states be rebuilt
            // once for all removals.
            parameters.removeAt (i, false);
            removed = true;
        }
    }

    if (removed)
        parameters.changed();
}

void ParameterBank::applyAllParameters()
{
    for (int i = 0; i < parameters.getNumElements(); ++i)
    {
        if (auto* parameter = parameters.getTypedElement (i))
        {
            // Setting the mark by hand sends unchanged values too, and at once instead of at the
            // next post-update.
            parameter->pending = true;
            parameter->applyPendingValue();
        }
    }
}

bool ParameterBank::captureFromTargets (juce::String& errorText)
{
    for (int i = 0; i < parameters.getNumElements(); ++i)
    {
        auto* parameter = parameters.getTypedElement (i);

        if (parameter == nullptr)
            continue;

        const auto referenced = getReferenced (*parameter);

        // Neither an unconnected parameter nor one with several targets has a single source to
        // read from. Parameters earlier in the list have already taken their new values by then.
        if (referenced.size() != 1)
        {
            errorText = singleTargetMessage;
            return false;
        }

        // This copies against the usual direction, from the driven object into the value, and the
        // modifiers take no part in it.
        if (auto* held = parameter->getValue())
            referenced[0]->copyTo (*held);
    }

    return true;
}

//==============================================================================
ParametersState* ParameterBank::saveAsNewState (const juce::String& name)
{
    // Keeps the changes to the list and the index below from coming back through dispatch. The
    // setter restores the former value on leaving, so nested use does not clear the flag too
    // early.
    const juce::ScopedValueSetter<bool> busy (dispatching, true);

    juce::StringArray names;

    for (int i = 0; i < states.getNumElements(); ++i)
        if (auto* state = states.getTypedElement (i))
            names.add (state->getName());

    auto uniqueName = name;
    zek::makeUniqueName (uniqueName, names);

    auto* state = makeState();

    if (state == nullptr)
        return nullptr;

    // No notification is needed while the state is not yet in the list.
    state->label.set (uniqueName, zek::Notify::no);

    for (int i = 0; i < parameters.getNumElements(); ++i)
    {
        auto* parameter = parameters.getTypedElement (i);
        auto* held = parameter != nullptr ? parameter->getValue() : nullptr;
        // A parameter without a value still gets a null entry, which keeps entry i in line with
        // parameter i.
        state->objects.append (held != nullptr ? held->clone (nullptr) : nullptr, false);
    }

    record (states, true);
    record (currentStateIndex, false);

    // The count before the append is the index of the new state: with two states already there,
    // the index becomes 2 and the bound 3.
    const auto count = states.getNumElements();
    states.append (state, true);
    currentStateIndex.setValueAndBound (count, (juce::uint64) count + 1);
    // Dispatch is held off here, so the pointer to the current state has to be brought in line by
    // hand.
    updateCurrentState();
    return state;
}

void ParameterBank::applyCurrentState()
{
    auto* state = currentState.get();
    const auto count = parameters.getNumElements();

    // As in storing, values are paired by index, so nothing is applied unless the state has one
    // entry per parameter.
    if (state == nullptr || getSpace() == nullptr || count == 0 || state->objects.getNumElements() != count)
        return;

    // Without the flag, the first value copied while recording would trigger recordCurrentState,
    // which would overwrite the stored values not yet applied with the old live ones.
    const juce::ScopedValueSetter<bool> busy (dispatching, true);

    for (int i = 0; i < count; ++i)
    {
        auto* stored = state->objects.getElement (i);
        auto* parameter = parameters.getTypedElement (i);
        auto* current = parameter != nullptr ? parameter->getValue() : nullptr;

        if (stored == nullptr || current == nullptr || classOf (stored) != classOf (current) || current->equals (*stored))
            continue;

        // The value is recorded before the copy, while it still holds what the transaction may
        // have to bring back.
        record (*current, false);
        stored->copyTo (*current);
    }
}

void ParameterBank::recordCurrentState()
{
    if (auto* state = currentState.get())
    {
        const juce::ScopedValueSetter<bool> busy (dispatching, true);
        state->storeValuesFrom (*this);
    }
}

void ParameterBank::updateCurrentState()
{
    const juce::ScopedValueSetter<bool> busy (dispatching, true);
    record (currentState, false);
    // Here the index leads and the pointer follows; synchronizeStateIndex goes the other way, from
    // the pointer to the index.
    currentState.set (states.getTypedElement ((int) currentStateIndex.getValue()), true);
}

void ParameterBank::updatePreviousParameters()
{
    const juce::ScopedValueSetter<bool> busy (dispatching, true);
    record (previousParameters, true);

    std::vector<zek::Object*> pointers;

    for (auto* parameter : parameters.getElements())
        pointers.push_back (new zek::ObjectWeakPointer (parameter));

    previousParameters.setElements (pointers, true);
}

void ParameterBank::rebuildStates()
{
    std::vector<zek::Object*> previous;

    // A remembered parameter that no longer exists becomes null but keeps its place, since
    // positions are what links it to the stored values.
    for (int i = 0; i < previousParameters.getNumElements(); ++i)
        previous.push_back (previousParameters.getTypedElement (i) != nullptr ? previousParameters.getTypedElement (i)->get() : nullptr);

    // The same objects in the same order need no rebuilding, so a notification without a real
    // change ends here.
    if (previous == parameters.getElements())
        return;

    const juce::ScopedValueSetter<bool> busy (dispatching, true);
    // An unchanged length is taken to mean that a new parameter stands in for the one at its
    // place. From [A, B] to [A, C], C receives B's stored value, converted; from [A, B] to [A, B,
    // C] the lengths differ and C gets a copy of its own value.
    const bool replacedInPlace = previous.size() == parameters.getElements().size();

    std::vector<zek::Object*> rebuilt;

    // New states are prepared beside the old ones with the same name and activation, and take
    // their place in one step at the end.
    for (auto* old : states.getElements())
    {
        auto* oldState = dynamic_cast<ParametersState*> (old);
        auto* state = makeState();

        if (oldState == nullptr || state == nullptr)
        {
            discard (state);
            continue;
        }

        state->activation.setValue (oldState->activation.getValue(), zek::Notify::no);
        state->label.set (oldState->getName(), zek::Notify::no);
        rebuilt.push_back (state);
    }

    for (int j = 0; j < parameters.getNumElements(); ++j)
    {
        auto* parameter = parameters.getTypedElement (j);
        auto* current = parameter != nullptr ? parameter->getValue() : nullptr;
        // Parameters are matched by identity, not by position: after [A, B] becomes [B, A], B at j
        // = 0 is found at p = 1, so its value comes from entry 1 of the old state. A new parameter
        // gives -1.
        const auto found = std::find (previous.begin(), previous.end(), parameter);
        const auto p = found != previous.end() ? (int) std::distance (previous.begin(), found) : -1;
        int k = 0;

        for (auto* old : states.getElements())
        {
            auto* oldState = dynamic_cast<ParametersState*> (old);

            if (oldState == nullptr)
                continue;

            auto& values = static_cast<ParametersState*> (rebuilt[(size_t) k++])->objects;

            // A stored value moves with its parameter; a new parameter brings a copy of its value,
            // into which the value stored at its place is converted when it replaced another one.
            if (auto* moved = p >= 0 ? oldState->objects.getElement (p) : nullptr)
            {
                values.append (moved, false);
                continue;
            }

            // Also reached when a known parameter has no stored value; it then gets a copy of its
            // live value, without conversion.
            auto* copy = current != nullptr ? current->clone (nullptr) : nullptr;

            if (copy != nullptr && p < 0 && replacedInPlace)
                if (auto* stored = oldState->objects.getElement (j))
                    assignParameterValue (*stored, *copy);

            // The entry is appended even when null, so that later values do not move up to the
            // wrong parameter.
            values.append (copy, false);
        }
    }

    record (states, true);
    record (previousParameters, true);
    states.setElements (rebuilt, true);
    // Must follow the matching above, which still needs the former list. From here on the new list
    // is the one the next change is compared with.
    updatePreviousParameters();
    // The pointer still refers to a state that has been replaced, so it is set again from the
    // index, which has not changed.
    updateCurrentState();
}

void ParameterBank::synchronizeStateIndex()
{
    const juce::ScopedValueSetter<bool> busy (dispatching, true);
    const auto count = states.getNumElements();
    // The current state is followed by identity, so moving it from place 0 to place 2 sets the
    // index to 2 and keeps the same state selected.
    auto index = states.indexOf (currentState.get());

    if (index < 0)
        index = juce::jmin ((int) currentStateIndex.getValue(), juce::jmax (count - 1, 0));

    record (currentStateIndex, false);
    currentStateIndex.setValueAndBound (index, (juce::uint64) count);
    // Selects whichever state now stands at the index after a removal. Its values are not applied,
    // so the parameters stay as they are.
    updateCurrentState();
}

bool ParameterBank::isStateConsistent (const ParameterValueVector& values) const
{
    if (values.getNumElements() != parameters.getNumElements())
        return false;

    for (int i = 0; i < parameters.getNumElements(); ++i)
    {
        auto* parameter = parameters.getTypedElement (i);
        auto* valueClass = parameter != nullptr ? classOf (parameter->getValue()) : nullptr;

        // A parameter without a value can match no stored entry, so it makes every state
        // inconsistent.
        if (valueClass == nullptr || classOf (values.getElement (i)) != valueClass)
            return false;
    }

    return true;
}

void ParameterBank::removeInconsistentStates()
{
    bool removed = false;

    for (int i = states.getNumElements(); --i >= 0;)
    {
        if (auto* state = states.getTypedElement (i); state == nullptr || ! isStateConsistent (state->objects))
        {
            // Removed silently and from the end; a single notification and a single message
            // follow, however many states were dropped.
            states.removeAt (i, false);
            removed = true;
        }
    }

    if (removed)
    {
        states.changed();
        zek::getCurrentExecutionContext().error (inconsistentStatesMessage);
    }
}

//==============================================================================
bool ParameterBank::preload()
{
    // The order matters: removing states shifts the indices, so the current state is looked up
    // last. The loaded parameter list becomes the reference for later changes.
    removeInconsistentStates();
    updatePreviousParameters();
    updateCurrentState();
    return true;
}

void ParameterBank::attachVariables()
{
    Bank::attachVariables();

    // Keeps a notification caused by the new bound from applying a state while the variables are
    // still being attached.
    const juce::ScopedValueSetter<bool> busy (dispatching, true);
    currentStateIndex.setBound ((juce::uint64) states.getNumElements());
}

bool ParameterBank::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Older documents kept presets of the bank itself: states replace them.
    if (name == "presets" || name == "bankPreset")
        return true;

    return Bank::loadVariable (importer, name);
}

bool ParameterBank::isVariableChangeAtomic (zek::Object& variable)
{
    for (auto* atomic : std::initializer_list<zek::Object*> { &currentStateIndex, &recording, &applyRandom, &saveAsNew, &applyNext, &applyPrevious })
        if (&variable == atomic)
            return true;

    return Bank::isVariableChangeAtomic (variable);
}

bool ParameterBank::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const auto editable = Bank::isVariableEditable (variable, declarator);
    auto& self = const_cast<ParameterBank&> (*this);
    auto depend = [&declarator] (zek::Object& object) { declarator.declareDependency (object); };

    if (&variable == &applyPrevious || &variable == &applyNext)
    {
        // Dependencies are declared before the first return, so the answer is asked for again
        // whichever of these variables changes.
        for (auto* dependency : std::initializer_list<zek::Object*> { &self.loop, &self.currentState, &self.currentStateIndex, &self.recording })
            depend (*dependency);

        if (! editable || self.currentState.get() == nullptr || recording.getValue())
            return false;

        // With `loop` on, both directions wrap around, so neither has an end to stop at.
        if (loop.getValue())
            return true;

        const auto index = (int) currentStateIndex.getValue();
        // Without looping, three states offer "next" at indices 0 and 1 and "previous" at 1 and 2.
        return &variable == &applyNext ? index < states.getNumElements() - 1 : index > 0;
    }

    if (&variable == &currentStateIndex)
    {
        depend (self.recording);
        return editable && ! recording.getValue();
    }

    if (&variable == &applyRandom)
    {
        // Recording locks the choice of state, since switching would mix applied values with
        // recorded ones; the list itself matters because there must be something to pick.
        depend (self.recording);
        depend (self.states);
        return editable && ! recording.getValue() && ! states.isEmpty();
    }

    return editable;
}

void ParameterBank::goToState (juce::int64 index)
{
    const auto bound = (juce::int64) currentStateIndex.getBound();
    // With bound 3, an index of 5 becomes 2 and -1 becomes 0. An empty list is handled apart,
    // because jlimit expects a lower limit not above the upper one, and bound - 1 would be -1.
    currentStateIndex.setValue ((juce::int32) (bound == 0 ? 0 : juce::jlimit ((juce::int64) 0, bound - 1, index)));
    // Called from dispatch, the index change is not dispatched again, so the pointer and the
    // values are updated here, in this order: applying reads the pointer.
    updateCurrentState();
    applyCurrentState();
}

void ParameterBank::saveAsNewFromTrigger()
{
    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Save as new State");

    juce::StringArray names;

    for (int i = 0; i < states.getNumElements(); ++i)
        if (auto* state = states.getTypedElement (i))
            names.add (state->getName());

    juce::String name ("State 1");
    zek::makeUniqueName (name, names);

    // The rendering service asks nobody: the proposed name is taken.
    if (! isRunningInRenderingService() && ! context.askText ("Please choose a name for this state:", name))
        return;

    // The name entered by the user may be taken already; saveAsNewState makes it unique once more.
    saveAsNewState (name);
}

bool ParameterBank::dispatch (zek::Object& changed)
{
    const auto isRecording = recording.getValue();
    const auto index = (juce::int64) currentStateIndex.getValue();
    const auto count = (juce::int64) states.getNumElements();

    // The changed object is recognised by its address. While recording, this branch and those for
    // random, next and previous do not match, so the current state stays selected.
    if (&changed == &currentStateIndex && ! isRecording)
    {
        currentStateIndex.setBound ((juce::uint64) count);
        // The pointer must follow the index first, since applyCurrentState takes its values from
        // the pointer.
        updateCurrentState();
        applyCurrentState();
        return true;
    }

    if (&changed == &applyRandom && ! isRecording)
    {
        // Not offered without states; fired anyway, it does nothing rather than divide by none.
        if (count > 0)
            goToState (random.nextInt ((int) count));

        return true;
    }

    if (&changed == &applyNext && ! isRecording)
    {
        const auto bound = (juce::int64) currentStateIndex.getBound();
        // With three states, index 2 goes to 0 when looping and otherwise stays at 2. Without
        // states and without looping the result is -1, which goToState turns into 0.
        goToState (index + 1 >= bound ? (loop.getValue() ? 0 : bound - 1) : index + 1);
        return true;
    }

    if (&changed == &applyPrevious && ! isRecording)
    {
        // With three states, index 0 goes to 2 when looping and otherwise stays at 0. Without
        // states looping gives -1, which goToState turns into 0.
        goToState (index == 0 ? (loop.getValue() ? count - 1 : 0) : index - 1);
        return true;
    }

    if (&changed == &saveAsNew)
    {
        saveAsNewFromTrigger();
        return true;
    }

    if (&changed == &states)
    {
        synchronizeStateIndex();
        return true;
    }

    if (&changed == &parameters)
    {
        rebuildStates();
        return true;
    }

    if (&changed == &recording)
    {
        // Switching recording on stores the live values straight away instead of waiting for the
        // next edit; switching it off stores nothing.
        if (isRecording)
            recordCurrentState();

        return true;
    }

    if (changed.isDescendantOf (states, true))
    {
        // Only a state's own `apply` counts; renaming a state or editing a stored value does not
        // switch to it. This branch also works while recording.
        if (auto* state = findAncestor<ParametersState> (changed); state != nullptr && &changed == &state->apply)
        {
            record (currentStateIndex, false);
            goToState (states.indexOf (state));
            return true;
        }
    }

    if (isRecording && changed.isDescendantOf (parameters, true))
    {
        // The changed object may be the parameter itself, which findAncestor would pass over.
        auto* parameter = dynamic_cast<Parameter*> (&changed);

        if (parameter == nullptr)
            parameter = findAncestor<Parameter> (changed);

        // Only a change of the value is written into the state; changes to a parameter's name,
        // targets or modifiers are not part of it.
        if (auto* held = parameter != nullptr ? parameter->getValue() : nullptr; held != nullptr && changed.isDescendantOf (*held, false))
            recordCurrentState();

        return true;
    }

    return false;
}

void ParameterBank::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Changes made by the bank's own work, or during a silent update, are not acted upon, but the
    // base is still told of them below.
    if (! dispatching && ! isInSilentUpdate())
    {
        const juce::ScopedValueSetter<bool> busy (dispatching, true);
        dispatch (changedObject);
    }

    Bank::variableChanged (variable, changedObject);
}

juce::Colour ParameterBank::getDisplayColour() const
{
    return juce::Colour ((juce::uint8) 145, (juce::uint8) 255, (juce::uint8) 100);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ParameterValueVector)
PALVO_DEFINE_STATIC_CLASS (ParametersState)
PALVO_DEFINE_STATIC_CLASS (ParameterBank)

ParameterValueVectorClass::ParameterValueVectorClass() : CppClassOf ({ "ObjectOwnedVector", false, {}, {} }) {}

// `apply` is the main value of a state and the trigger that dispatch looks for to switch to it.
ParametersStateClass::ParametersStateClass()
    : CppClassOf ({ "Element", false,
                    { { "animatable", "false" }, { "enableCopyPaste", "false" }, { "hasDefaultValue", "false" },
                      { "connectable", "false" }, { "creatableInteractively", "false" }, { "mainValue", "\"apply\"" } },
                    { ZEK_VARIABLE (ParametersState, apply, "Trigger", false),
                      ZEK_VARIABLE (ParametersState, objects, "ParameterValueVector", false, { { "propagateChildrenChanges", "true" } }) } })
{
}

// Recording relies on `parameters` passing on the changes of its children, since that is how an
// edit deep inside a value reaches dispatch. For `states` the same is switched on in the bank's
// constructor.
ParameterBankClass::ParameterBankClass()
    : CppClassOf ({ "Bank", false, { { "friendlyName", "\"Parameters\"" }, { "mainValue", "\"currentStateIndex\"" } },
                    { ZEK_VARIABLE (ParameterBank, parameters, "OwnedVector(Parameter)", false,
                                    { { "propagateChildrenChanges", "true" }, { "enableCopyPaste", "false" },
                                      { "connectable", "false" }, { "hasDefaultValue", "false" } }),
                      ZEK_VARIABLE (ParameterBank, states, "OwnedVector(ParametersState)", false,
                                    { { "displayInParameters", "false" }, { "updateSubTree", "false" } }),
                      ZEK_VARIABLE (ParameterBank, currentStateIndex, "BoundedPositiveInteger", false,
                                    { { "oneBased", "true" }, { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (ParameterBank, previousParameters, "OwnedVector(ObjectWeakPointer)", false, { { "visible", "false" } }),
                      ZEK_VARIABLE (ParameterBank, currentState, "WeakPointer(ParametersState)", false, { { "visible", "false" } }),
                      ZEK_VARIABLE (ParameterBank, saveAsNew, "Trigger", false, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (ParameterBank, applyRandom, "Trigger", false, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (ParameterBank, applyPrevious, "Trigger", false, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (ParameterBank, applyNext, "Trigger", false, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (ParameterBank, recording, "Boolean", false, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (ParameterBank, loop, "Boolean", false, { { "displayInParameters", "false" } }) } })
{
}

} // namespace palvo
