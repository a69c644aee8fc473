/*
 * Keeps copies of the target selection in a back and a forward list and moves the target through
 * them. A change of the target reaches objectChanged and then recordTargetState, which files the
 * previous copy and takes a new one. The triggers reach variableChanged and then navigate, which
 * writes a stored copy to the target; the navigating flag keeps the resulting change from being
 * filed as a new step. currentCopy holds the state to file next, because the target already has
 * its new objects when a change is reported.
 */
#include "Flox/Editor/SelectionHistoryWidget.h"

#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Zek/Core/AttributesHost.h"

#include "SelectionHistoryWidget.flox.h"

#include <set>

namespace flox
{

SelectionHistoryWidget::SelectionHistoryWidget()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &next, &previous, &selectParent, &displaySelectionLabel,
                                                                 &displaySelectParent, &selectionLabel, &selectParentButton,
                                                                 &backList, &forwardList, &currentCopy })
        variable->setParent (this);

    // Set without notification: no label exists yet to show or hide. The value matches the default
    // declared in the meta-class.
    displaySelectionLabel.setValue (true, zek::Notify::no);
}

SelectionHistoryWidget::~SelectionHistoryWidget() = default;

//==============================================================================
juce::String SelectionHistoryWidget::getObjectText (zek::Object& object)
{
    // This test comes first, so a declared variable reads as its name even when it owns the target
    // selection.
    if (auto* declaration = object.getDeclaration())
        return zek::makeFriendlyName (declaration->getName(), false);

    // An owner of the selection would write the selection, and so itself, again and again.
    if (auto* target = getTypedTarget(); target != nullptr && target->isDescendantOf (object, true))
        return object.getClassFriendlyName();

    return object.toString();
}

juce::Colour SelectionHistoryWidget::getObjectColour (zek::Object&)
{
    return juce::Colour (0xff000000);
}

zek::Object* SelectionHistoryWidget::getParentToSelect (zek::ObjectSelection& selection)
{
    if (selection.isEmpty())
        return nullptr;

    // getCommonParent needs this set as an argument; only the returned ancestor is used here.
    std::set<zek::Object*> parents;
    auto* ancestor = selection.getCommonParent (parents);

    // With a parent P and its child C both selected, returning P would offer an object that is
    // already selected, so the step goes one level further up. The result is null when that
    // ancestor has no parent, which also disables the trigger.
    if (ancestor != nullptr && selection.contains (ancestor))
        return ancestor->getParent();

    return ancestor;
}

void SelectionHistoryWidget::applySelection (zek::ObjectSelection& stored)
{
    if (getTypedTarget() != nullptr)
        assignToTarget (stored, getChangeDescription(), nullptr);
}

juce::String SelectionHistoryWidget::getSelectionText (zek::ObjectSelection& selection, juce::Colour& colour)
{
    // Set before any return, so the caller's colour is defined on each path; only the
    // single-object case below may replace it.
    colour = juce::Colours::transparentBlack;
    const auto objects = selection.getObjects();

    if (objects.empty())
        return "<Empty selection>";

    if (objects.size() == 1)
    {
        const auto objectColour = getObjectColour (*objects.front());

        // Opaque black stands for "no colour" here, so an override of getObjectColour that returns
        // it gets a transparent label background, not a black one.
        if (objectColour != juce::Colour (0xff000000))
            colour = objectColour;

        return getObjectText (*objects.front());
    }

    juce::StringArray texts;

    for (auto* object : objects)
        texts.add (getObjectText (*object));

    return texts.joinIntoString (", ");
}

//==============================================================================
void SelectionHistoryWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &next || &variable == &previous)
    {
        // The comparison doubles as the direction: true for previous, false for next.
        navigate (&variable == &previous);
    }
    else if (&variable == &displaySelectionLabel)
    {
        showOptionalWidget (selectionLabel.get(), displaySelectionLabel.getValue());
    }
    else if (&variable == &displaySelectParent)
    {
        showOptionalWidget (selectParentButton.get(), displaySelectParent.getValue());
    }
    else if (&variable == &selectParent)
    {
        // This writes the target directly and leaves navigating unset, so selecting the parent is
        // recorded as an ordinary step that "Previous" can undo. Nothing happens without a target
        // or a parent.
        if (auto* target = getTypedTarget())
            if (auto* parent = getParentToSelect (*target))
                target->select (parent);
    }
    else
    {
        DesignedValueWidget::variableChanged (variable, changedObject);
    }
}

bool SelectionHistoryWidget::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    // The lists and the target are only read, but getTypedTarget and the dependency declaration
    // need non-const access.
    auto& self = const_cast<SelectionHistoryWidget&> (*this);

    if (&variable == &next)
    {
        // Declared before the answer is given, so that the state of the button can follow the list
        // as it fills and empties.
        declarator.declareDependency (self.forwardList);
        return ! forwardList.isEmpty();
    }

    if (&variable == &previous)
    {
        declarator.declareDependency (self.backList);
        return ! backList.isEmpty();
    }

    if (&variable == &selectParent)
    {
        auto* target = self.getTypedTarget();

        if (target == nullptr)
            return false;

        declarator.declareDependency (*target);
        return self.getParentToSelect (*target) != nullptr;
    }

    return DesignedValueWidget::isVariableEditable (variable, declarator);
}

void SelectionHistoryWidget::initializeContent()
{
    // The base goes first because it builds the tree that fills selectionLabel and
    // selectParentButton; before that both are null and the visibility settings below would be
    // skipped.
    DesignedValueWidget::initializeContent();

    if (auto* label = selectionLabel.get())
        label->setVisible (displaySelectionLabel.getValue());

    if (auto* button = selectParentButton.get())
        button->setVisible (displaySelectParent.getValue());

    // The starting state is copied now, so that the first change has something to put in the back
    // list. Without it the selection present at opening could not be reached again.
    if (auto* target = getTypedTarget())
        currentCopy.set (copySelection (*target), false);

    updateLabel();
}

void SelectionHistoryWidget::deinitializeContent()
{
    DesignedValueWidget::deinitializeContent();
    backList.clear (true);
    forwardList.clear (true);
    currentCopy.set (nullptr, false);
}

void SelectionHistoryWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    auto* target = getTypedTarget();

    // Both comparisons are needed: a change inside a selected object may be reported through the
    // viewed target, but then changedObject is another object and no history step is made.
    if (target != nullptr && isInitialized() && &viewed == target && &changedObject == target)
        recordTargetState();

    DesignedValueWidget::objectChanged (viewed, changedObject);
}

bool SelectionHistoryWidget::hasTarget()
{
    return getTypedTarget() != nullptr;
}

//==============================================================================
void SelectionHistoryWidget::recordTargetState()
{
    auto* target = getTypedTarget();

    // During navigation the lists are managed by navigate, and during loading no step is made; in
    // both cases only the current copy and the label are refreshed. Otherwise, with A current and
    // the target changed to B, A goes to the end of the back list, the forward list is emptied and
    // B becomes current.
    if (! navigating && ! hasFlag (loading))
    {
        if (auto* copy = currentCopy.get())
            backList.append (copy, true);

        forwardList.clear (true);
    }

    currentCopy.set (copySelection (*target), false);
    updateLabel();
    // Pruning comes after the append, so an empty selection that was just filed drops out too:
    // going from A to nothing to B leaves only A behind B.
    pruneEmptySelections();
}

void SelectionHistoryWidget::navigate (bool backwards)
{
    // With A and B in the back list and C current, going back appends C to the forward list,
    // applies B and removes it from the back list. That leaves A behind, B current and C ahead.
    auto& from = backwards ? backList : forwardList;
    auto& to = backwards ? forwardList : backList;
    // The earlier value is restored at the end instead of false, so a nested call cannot end the
    // navigation of the outer one.
    const bool wasNavigating = navigating;
    navigating = true;

    if (auto* copy = currentCopy.get())
    {
        // The list takes its reference before currentCopy lets go, so the copy survives the move.
        // The null left behind shows below whether the recording has already stored a new copy.
        to.append (copy, true);
        currentCopy.set (nullptr, false);
    }

    if (! from.isEmpty())
    {
        // Held while it is applied: the recording that follows may prune the lists.
        auto* stored = from.getTypedElement (from.getNumElements() - 1);
        // The reference is also needed for the removal after the call: pruning may already have
        // taken the entry out of the list, and the pointer must still be valid then.
        stored->addReference();
        applySelection (*stored);
        from.remove (stored, true);
        stored->releaseReference();
    }

    // Without a change of the target, its state still has to be the current one.
    if (auto* target = getTypedTarget(); target != nullptr && currentCopy.get() == nullptr)
        currentCopy.set (copySelection (*target), false);

    navigating = wasNavigating;
}

void SelectionHistoryWidget::updateLabel()
{
    auto* label = selectionLabel.get();
    auto* target = getTypedTarget();

    // Either can be missing: the label while the tree is not built, the target when it does not
    // resolve.
    if (label == nullptr || target == nullptr)
        return;

    juce::Colour colour;
    const auto text = getSelectionText (*target, colour);
    label->caption.setValue (text);
    label->background.set (new UniformWidgetBackground (colour), true);
    label->justification.setValue (zek::Justification::middleLeft);
    label->repaint();
}

void SelectionHistoryWidget::pruneEmptySelections()
{
    // Counting down keeps the remaining indices valid, since a removal shifts only entries that
    // were already visited.
    for (auto* list : { &backList, &forwardList })
        for (int i = list->getNumElements(); --i >= 0;)
            if (auto* stored = list->getTypedElement (i); stored == nullptr || stored->isEmpty())
                list->removeAt (i, true);
}

void SelectionHistoryWidget::showOptionalWidget (Widget* widget, bool shown)
{
    if (widget == nullptr)
        return;

    widget->setVisible (shown);
    // Reported after the visibility is set, so that a new default size is worked out from the new
    // state.
    defaultSizeChanged();
}

zek::ObjectSelection* SelectionHistoryWidget::copySelection (zek::ObjectSelection& source)
{
    // The copy must be a separate object, because the target goes on changing while the stored
    // state must not. If cloning does not yield a selection, a new one is filled with the source's
    // objects.
    if (auto* copy = zek::castObject<zek::ObjectSelection> (source.clone (nullptr)))
        return copy;

    auto* copy = new zek::ObjectSelection();
    copy->addAll (source, false);
    return copy;
}

//==============================================================================
SelectionHistoryWidgetClass::SelectionHistoryWidgetClass()
    : CppClassOf ({ "DesignedValueWidget(ObjectSelection)", false,
                    { { "floxSourceCode", SelectionHistoryWidgetFloxSource },
                      { "floxSourceCodeOrigin", "\"Libraries/Flox/Editor/SelectionHistoryWidget.flox\"" } },
                    { ZEK_VARIABLE (SelectionHistoryWidget, next, "Trigger", false),
                      ZEK_VARIABLE (SelectionHistoryWidget, previous, "Trigger", false),
                      ZEK_VARIABLE (SelectionHistoryWidget, selectParent, "Trigger", false),
                      ZEK_VARIABLE (SelectionHistoryWidget, displaySelectionLabel, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (SelectionHistoryWidget, displaySelectParent, "Boolean", false),
                      ZEK_VARIABLE (SelectionHistoryWidget, selectionLabel, "WeakPointer(LabelWidget)", true),
                      ZEK_VARIABLE (SelectionHistoryWidget, selectParentButton, "WeakPointer(TriggerDefaultWidget)", true) } })
{
}

} // namespace flox
