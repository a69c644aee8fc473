#pragma once

#include "Zek/Core/Accessor.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace zek
{

class Attachable;

/** Keeps an attachable's editability up to date: when one of the variables the target's editability
    was computed from changes itself (not something below it), the editability is evaluated again. */
class TargetEditabilityInvalidator : public ViewVariableDependenciesDeclarator
{
public:
    explicit TargetEditabilityInvalidator (Attachable& owner) noexcept : attachable (owner) {}

    void objectChanged (Object& viewed, Object& changedObject) override;

private:
    Attachable& attachable;
};

//==============================================================================
/**
    A view bound to one target object through weak pointers: the base of value widgets and commands.

    The owner sets the target; observation follows only on synchronizeTarget() (or setTarget with
    synchronize, or updateTarget), so that an attachable can be repointed several times before it
    starts listening. From then on changes of the target reach targetChanged(), and changes of the
    variables the target's editability depends on reach editabilityChanged().
*/
class Attachable : public View
{
public:
    Attachable();
    /** Starts with the target pointer on target; observation starts with the first synchronizeTarget(). */
    explicit Attachable (Object* target);
    ~Attachable() override;

    //==============================================================================
    /** When viewed is the observed target: targetChanged(). */
    void objectChanged (Object& viewed, Object& changedObject) override;

    /** The target pointer resolves to an object. */
    virtual bool hasTarget();
    /** A weak pointer to the observed object was repointed. */
    virtual void weakPointerChanged (ObjectWeakPointer& /*weakPointer*/) {}
    /** synchronizeTarget(); then, with a target, targetChanged() and editabilityChanged (isTargetEditable()). */
    virtual void updateTarget();
    /** Value widgets refresh what they show. */
    virtual void targetChanged() {}
    /** Widgets enable or disable editing. */
    virtual void editabilityChanged (bool /*editable*/) {}

    //==============================================================================
    /** The object the target pointer resolves to, or null. */
    Object* getTarget();
    /** Points the target at object (with a change of the pointer), and with synchronize observes it. */
    void setTarget (Object* object, bool synchronize);
    /** Points the target at nothing, and with synchronize stops observing. */
    void clearTarget (bool synchronize);
    /** Moves the observation to the current target and re-declares its editability dependencies. */
    void synchronizeTarget();
    /** hasTarget() and the target is editable (no dependencies recorded). */
    bool isTargetEditable();

    /** "<detached>" without target; else the name of the target's substitute, after (withParent) the
        name of its parent (of the parent's parent when the parent is a pointer or vector) and a blank. */
    juce::String getTargetName (bool withParent);
    /** The class of owned vectors, which the container module's library installs: a target held by a
        vector (or an owned pointer) is named after the holder's parent. */
    static Hook<Class* ()> ownedVectorClass;
    /** "Change " + getTargetName (true). */
    juce::String getChangeDescription();
    /** "Set " + getTargetName (true) + " to " + valueText. */
    juce::String getSetDescription (const juce::String& valueText);
    juce::String getSetDescription (const Object& value)    { return getSetDescription (value.toString()); }

    /** The accessor through which edits are applied: the one found before, else the nearest variable
        "accessor" of an Accessor class from this attachable (when it is an object) upwards, else the
        current service's default accessor. Null when there is none (no service on this thread). */
    Accessor* getAccessor();

    /** Overrides the accessor found by getAccessor(). */
    void setAccessor (Accessor* accessor)       { accessorPointer.set (accessor, true); }

    /** The target pointer itself, for owners that reflect it as one of their variables (a value
        widget's "target"); changing it directly moves no observation until synchronizeTarget(). */
    ObjectWeakPointer& getTargetPointer() noexcept  { return target; }

private:
    ObjectWeakPointer target;
    ObjectWeakPointer accessorPointer;
    ObjectWeakPointer observedTarget;
    TargetEditabilityInvalidator editabilityInvalidator;
};

} // namespace zek
