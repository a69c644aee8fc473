#pragma once

#include "Flox/Core/StackLayout.h"
#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/Layout/ButtonPopupLayout.h"
#include "Flox/Layout/DirectionalButtonsListener.h"
#include "Flox/ValueWidget/ObjectStateButton.h"

namespace flox
{

//==============================================================================
/**
    Several reference states of one value behind one button: the main button (a ButtonPopupLayout,
    the content) opens a stack of ObjectStateButtons, one per state; it shows which state the target
    is in (drawn down, and with the state's icon when that state has an image style), and the arrows
    of an enclosing DirectionalButtonsLayout step through the states, assigning each in turn.

    States come from code (addState, addStateButton) or from the entry "states" of the widget's
    saved State: a list of variables States, each with "referenceValue" (an owned-pointer State)
    and "name" (the button's text).

    Variables, after those of ObjectValueWidget, in order: widget (ButtonPopupLayout, the main
    button), downIfTargetEqualsOneReference (Boolean, true): the main button is drawn down while a
    state matches; displaySelectedButtonOverlayInMainButton (Boolean, true): the matching state's
    icon goes onto the main button.

    The current state is the one that matches the target, else the last one that did (0 at first).
    A press on the main button while no state matches assigns the current state. Message thread only.
*/
class ObjectMultiStateButton : public WidgetBasedValueWidget<zek::Object, ButtonPopupLayout>,
                               public DirectionalButtonsListener
{
public:
    ObjectMultiStateButton();
    ~ObjectMultiStateButton() override;

    zek::Boolean downIfTargetEqualsOneReference { true };
    zek::Boolean displaySelectedButtonOverlayInMainButton { true };

    //==============================================================================
    /** A state read from a variables State: "referenceValue" imported into an owned pointer (through
        the current execution context), "name" the button's text; nothing when no object comes of it. */
    void addStateFromState (const zek::StatePtr& state);
    /** A new state button holding referenceValue (taken over, not null), showing content (a text with
        useTextStyle, else an icon path) over "Backgrounds/default-button-opaque-3.png", with tooltip
        when not empty, textColour when given (text style only), and a fixed width (right or left
        popup) or height (top or bottom) of crossSize when above 0. */
    void addState (zek::Object* referenceValue, const juce::String& content, const juce::String& tooltip,
                   bool useTextStyle, int crossSize, std::optional<juce::Colour> textColour = std::nullopt);
    /** Appends button (taken over) to the states: attached to the target, as high as this widget. */
    void addStateButton (ObjectStateButton* button);
    /** Removes every state. */
    void removeAllStates();
    /** The number of states. */
    int getNumStates();
    /** The stack of state buttons, made (and set as the main button's popup) on first use. */
    StackLayout& getButtons();
    /** The state button at index, or null. */
    ObjectStateButton* getStateButton (int index);

    /** The index of the current state; -1 is never kept (a missing match keeps the previous one). */
    int getCurrentIndex() const noexcept            { return currentIndex; }
    /** Whether a state matches the target. */
    bool hasMatchingState() const noexcept          { return stateMatches; }

    /** The current state's reference, when its button is initialized, shown and holds one; else null. */
    zek::Object* getCurrentReferenceValue();
    /** Assigns the current state's reference to the target, as a state button's click does. */
    void applyCurrentState();

    /** Finds the first matching state and shows it on the main button (see the class). */
    void updateSelection();
    /** Arrows, popup content and main button follow the number of states: the arrows and the popup
        content with more than one, the main button with at least one. The arrows only once the
        widget is shown (its initialization switches both on). */
    void updateArrows();

    //==============================================================================
    /** With at least one state: one step back (top, left) or forward (right, bottom), wrapping, and
        the new current state assigned. */
    void directionButtonClicked (int direction) override;

    /** The template's initialization, then both arrows on and the selection shown. */
    void initializeContent() override;
    /** The popup closed and its stack destroyed, then the content removed. */
    void deinitializeContent() override;
    void updateTarget() override;
    void targetChanged() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    /** A press on the main button while no state matches assigns the current state. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** The usual loading, then the entry "states" read as states. */
    bool load (zek::ObjectImporter& importer) override;
    /** "states" is read by load, after the other variables. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

private:
    int currentIndex = 0;
    bool stateMatches = false;
    zek::WeakPointer<StackLayout> buttons;
    zek::StatePtr pendingStates;

    void attachStateButtons();
};

/** The meta-class "ObjectMultiStateButton": base "ObjectValueWidget", concrete, "handlesNullTarget";
    widget, downIfTargetEqualsOneReference ("true"), displaySelectedButtonOverlayInMainButton ("true"). */
class ObjectMultiStateButtonClass : public zek::CppClassOf<ObjectMultiStateButton, ObjectMultiStateButtonClass>
{
public:
    ObjectMultiStateButtonClass();
};

} // namespace flox
