#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/ButtonBasedValueWidget.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
/**
    A button that sets its target (any object) to a reference state: a click gives the target a copy
    of referenceValue, in one undoable change named "Set <target> to <value>". The button looks
    pressed while the target equals the reference, so that several such buttons over one value
    behave as radio buttons.

    Variables, after those of ObjectValueWidget, in order:
    - style (OwnedPointer(ButtonStyle)): an ImageButtonStyle at construction;
    - referenceValue (ObjectOwnedPointer): the state a click assigns (an owned copy);
    - copyReferenceValue (Trigger): fired, the current target's value becomes the reference;
    - targetEqualsReference (Boolean, read-only): whether the target equals the reference now.

    Without a target, or without a reference, the button is disabled or does nothing. Chosen by
    name only (it is the default widget of no value type). Message thread only.
*/
class ObjectStateButton : public ButtonBasedValueWidget<ObjectValueWidget>
{
public:
    ObjectStateButton();
    ~ObjectStateButton() override;

    zek::ObjectOwnedPointer referenceValue;
    zek::Trigger copyReferenceValue;
    zek::Boolean targetEqualsReference;

    //==============================================================================
    /** Whether target equals reference: false when either is missing; two untyped owned pointers
        (the target exactly of class "ObjectOwnedPointer") compare the objects they hold; any other
        target equals a reference of exactly its class with equal values. */
    static bool targetEquals (zek::Object* target, zek::Object* reference);
    /** targetEquals for this button's target and reference. */
    bool computeTargetEqualsReference();

    /** Gives the target a copy of value in one recorded change named "Set <target> to <value text>";
        nothing without a target. */
    void assignStateToTarget (const zek::Object& value);

    //==============================================================================
    /** The button's initialization, then targetEqualsReference computed. */
    void initializeContent() override;
    /** targetEqualsReference computed again, and a repaint. */
    void targetChanged() override;
    /** copyReferenceValue fired on a shown button with a target copies the target into the reference;
        a new reference recomputes targetEqualsReference; a change of it repaints. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The background, then the style, pressed while held or while the target equals the reference. */
    void paint (juce::Graphics& g) override;
    /** On an initialized, shown button with a reference and a target: the reference is assigned. */
    void clicked() override;

protected:
    /** The background, then the style with the given pressed state (and mouse over, and dimmed when
        not editable). */
    void paintButton (juce::Graphics& g, bool shownDown);
};

/** The meta-class "ObjectStateButton": base "ObjectValueWidget", concrete, "handlesNullTarget";
    style, referenceValue, copyReferenceValue, targetEqualsReference (read-only). */
class ObjectStateButtonClass : public zek::CppClassOf<ObjectStateButton, ObjectStateButtonClass>
{
public:
    ObjectStateButtonClass();
};

} // namespace flox
