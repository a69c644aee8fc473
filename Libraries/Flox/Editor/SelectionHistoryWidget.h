#pragma once

#include "Flox/Static/LabelWidget.h"
#include "Flox/ValueWidget/DesignedObjectValueWidget.h"
#include "Flox/ValueWidget/TriggerDefaultWidget.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    Browser-like history beside a selection (typically the application's current one): "Previous"
    and "Next" buttons step back and forth through earlier selections, a label names what is
    selected, and an optional "Parent" button selects the common parent of the selection. The
    description is the file "SelectionHistoryWidget.flox" of this folder, compiled in as the class
    attribute "floxSourceCode"; it puts its label and its parent button in selectionLabel and
    selectParentButton.

    Every change of the target selection itself (not of an object inside it) is recorded while the
    widget is initialized: the previous state goes to the back list and the forward list is emptied,
    unless the change comes from the widget's own navigation. Stored selections hold weak
    references: a stored selection whose objects were all deleted drops out at the next recording.
    The history lives only while the widget is initialized. Message thread only.
*/
class SelectionHistoryWidget : public DesignedValueWidget<zek::ObjectSelection>
{
public:
    SelectionHistoryWidget();
    ~SelectionHistoryWidget() override;

    zek::Trigger next;
    zek::Trigger previous;
    zek::Trigger selectParent;
    zek::Boolean displaySelectionLabel;
    zek::Boolean displaySelectParent;
    /** The label and the parent button of the built tree; null while the tree is not built. */
    zek::WeakPointer<LabelWidget> selectionLabel;
    zek::WeakPointer<TriggerDefaultWidget> selectParentButton;

    //==============================================================================
    /** For one selected object: the friendly name (no capitals) of its variable in its parent when it
        is a declared variable, else its text form; an owner of the target selection (whose text
        would hold the selection, and so itself) reads as its class's friendly name. */
    virtual juce::String getObjectText (zek::Object& object);
    /** For one selected object: opaque black, which the label takes as no colour. */
    virtual juce::Colour getObjectColour (zek::Object& object);
    /** None for an empty selection; else the nearest common ancestor of the selected objects'
        parents, or its own parent when the selection holds that ancestor itself. */
    zek::Object* getParentToSelect (zek::ObjectSelection& selection);
    /** Gives the target the stored selection's objects through the accessor, as "Change <name>". */
    void applySelection (zek::ObjectSelection& stored);

    /** The stored selections, most recent last. */
    const zek::ObjectOwnedVector& getBackList() const noexcept      { return backList; }
    const zek::ObjectOwnedVector& getForwardList() const noexcept   { return forwardList; }
    /** The copy of the target's state recorded last; null while none. */
    zek::ObjectSelection* getCurrentCopy() const noexcept           { return currentCopy.get(); }

    /** The text the label shows for a selection ("<Empty selection>", one object's text, or the
        texts joined by ", "), and its colour (transparent unless one object has one). */
    juce::String getSelectionText (zek::ObjectSelection& selection, juce::Colour& colour);

    //==============================================================================
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** next while the forward list holds something, previous while the back list does, selectParent
        while there is a parent to select; each declares what it reads. Others: the base. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    void initializeContent() override;
    void deinitializeContent() override;
    /** Records a change of the target selection itself (see the class), then the base. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
    /** The target resolves and is a selection. */
    bool hasTarget() override;

private:
    zek::OwnedVector<zek::ObjectSelection> backList, forwardList;
    zek::OwnedPointer<zek::ObjectSelection> currentCopy;
    bool navigating = false;

    void recordTargetState();
    void navigate (bool backwards);
    void updateLabel();
    void pruneEmptySelections();
    void showOptionalWidget (Widget* widget, bool shown);
    static zek::ObjectSelection* copySelection (zek::ObjectSelection& source);
};

/** The meta-class "SelectionHistoryWidget": base "DesignedValueWidget(ObjectSelection)", concrete;
    the attributes "floxSourceCode" and "floxSourceCodeOrigin"; the variables next, previous,
    selectParent (Trigger), displaySelectionLabel (true), displaySelectParent (false), and the
    read-only selectionLabel and selectParentButton. */
class SelectionHistoryWidgetClass : public zek::CppClassOf<SelectionHistoryWidget, SelectionHistoryWidgetClass>
{
public:
    SelectionHistoryWidgetClass();
};

} // namespace flox
