#pragma once

#include "PalvoSDK/Tool/Bank.h"
#include "PalvoSDK/Tool/Parameter.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Core/RandomGenerator.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class ParameterBank;

//==============================================================================
/** The values one state stores: one object per parameter of the bank, in the bank's order, each of
    the class of that parameter's value. Its items are named after the parameters. */
class ParameterValueVector : public zek::ObjectOwnedVector
{
public:
    ParameterValueVector() = default;

    juce::String getClassName() const override      { return "ParameterValueVector"; }
    zek::Class* computeClass() override;
    /** The name of the parameter at index in the nearest bank above; the list's default past the
        last parameter or outside a bank. */
    juce::String getElementName (int index) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** A named snapshot of a bank's parameter values (`objects`); firing `apply` recalls it. Its name is
    its `label`, which the name "name" also finds. */
class ParametersState : public Element
{
public:
    ParametersState();

    zek::Trigger apply;
    ParameterValueVector objects;

    /** Overwrites each stored value that differs from its parameter's value (same class only), when
        the state lies in an object space and holds one value per parameter; recorded for undo. */
    void storeValuesFrom (ParameterBank& bank);

    /** "name" answers the label. */
    zek::Object* findVariable (const juce::String& name) const override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    The tool that holds an element's `parameters` and named `states` of their values. A state is
    saved from the current values (`saveAsNew`), recalled by index, in turn (`applyNext`,
    `applyPrevious`, optionally looping), at random, or by its own `apply`; while `recording`, every
    change of a parameter value is written into the current state. When the parameters are added,
    removed, reordered or replaced, every state is rebuilt so that its values follow them.

    Runs on the thread that owns its element tree; changes made by its own work do not re-enter it.
*/
class ParameterBank : public Bank
{
public:
    ParameterBank();
    ~ParameterBank() override;

    zek::OwnedVector<Parameter> parameters;
    zek::OwnedVector<ParametersState> states;
    zek::BoundedPositiveInteger currentStateIndex;
    zek::OwnedVector<zek::ObjectWeakPointer> previousParameters;
    zek::WeakPointer<ParametersState> currentState;
    zek::Trigger saveAsNew;
    zek::Trigger applyRandom;
    zek::Trigger applyPrevious;
    zek::Trigger applyNext;
    zek::Boolean recording;
    zek::Boolean loop;

    //==============================================================================
    /** Exposes object (a value variable of some element) as a parameter: with reuseExisting and a
        name, the parameter of that name is returned when it drives exactly object with a value of
        its class; otherwise a new "Parameter(<object's class>)" with a target on object and a copy
        of its value, labelled name (when not empty), active or not, is appended. Null when no such
        parameter can be made (no class, or no target class from the plug-ins). */
    Parameter* addParameter (zek::Object& object, const juce::String& name, bool reuseExisting, bool active);
    int findParameterByName (const juce::String& name) const;
    int findParameterReferencing (const zek::Object& object) const;
    int findStateByName (const juce::String& name) const;
    /** Appends every parameter's name, in order; returns the count. */
    int getParameterNames (juce::StringArray& names) const;
    /** Removes the parameters that drive nothing (one change of `parameters` when any went). */
    void removeDisconnectedParameters();
    /** Marks every parameter and sends each value at once. */
    void applyAllParameters();
    /** Copies into each parameter the value of the one object it drives; false at the first parameter
        that drives none or several, with errorText set. */
    bool captureFromTargets (juce::String& errorText);

    /** A new state, named name made unique, storing copies of the values; it becomes current. */
    ParametersState* saveAsNewState (const juce::String& name);
    /** Copies the current state's values into the parameters (same classes only). */
    void applyCurrentState();
    /** Writes the parameter values into the current state. */
    void recordCurrentState();
    /** `currentState` follows `currentStateIndex`. */
    void updateCurrentState();
    /** `previousParameters` becomes the current parameter list. */
    void updatePreviousParameters();
    /** After the parameter list changed: every state's values follow their parameters. */
    void rebuildStates();
    /** After the state list changed: the index follows the current state. */
    void synchronizeStateIndex();
    /** Drops the states that do not hold one value of the right class per parameter, reporting
        "Some parameters states were inconsistent with the Parameters and were removed." once. */
    void removeInconsistentStates();
    bool isStateConsistent (const ParameterValueVector& values) const;

    //==============================================================================
    zek::ObjectOwnedVector& getEntries() override   { return parameters; }

    /** Drops inconsistent states, remembers the parameters and resolves the current state. */
    bool preload() override;
    /** The index is bounded by the number of states. */
    void attachVariables() override;
    /** Older entries "presets" and "bankPreset" are skipped. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    bool isVariableChangeAtomic (zek::Object& variable) override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** Keeps states, index and parameters in step; then the tool's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    juce::Colour getDisplayColour() const override;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::RandomGenerator random { (juce::int64) 0 };
    bool dispatching = false;

    /** Tells the space's outermost open transaction that object is about to change. */
    void record (zek::Object& object, bool atomic);
    /** Step A of a recall: index set (clamped), current state followed and applied. */
    void goToState (juce::int64 index);
    void saveAsNewFromTrigger();
    bool dispatch (zek::Object& changedObject);
};

//==============================================================================
class ParameterValueVectorClass : public zek::CppClassOf<ParameterValueVector, ParameterValueVectorClass>
{ public: ParameterValueVectorClass(); };
class ParametersStateClass : public zek::CppClassOf<ParametersState, ParametersStateClass>
{ public: ParametersStateClass(); };
class ParameterBankClass : public zek::CppClassOf<ParameterBank, ParameterBankClass>
{ public: ParameterBankClass(); };

} // namespace palvo
