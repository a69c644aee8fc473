/*
 * Lets one button stand for a set of reference values: it compares them with the target, shows the
 * one that matches and assigns another on request. States enter through addState, addStateButton
 * or load and land in a stack that getButtons makes on first use as the popup content of the main
 * button. updateSelection does the matching and sets currentIndex and stateMatches, on which the
 * arrows and presses on the main button build. A change of the target comes back through
 * updateTarget or targetChanged, which run the matching again.
 */
#include "Flox/ValueWidget/ObjectMultiStateButton.h"

#include "Flox/Core/Direction.h"
#include "Flox/Layout/DirectionalButtonsLayout.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/TextButtonStyle.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Standard/Color.h"

namespace flox
{

namespace
{
    /** The direction the main button's popup opens to is right or left. */
    bool multiStatePopupIsSideways (const ButtonPopupLayout& mainButton)
    {
        const auto side = (int) mainButton.direction.getValue();
        return side == Direction::right || side == Direction::left;
    }

    /** A state button's look as the states share it: paintRectangleWhenFocused off. */
    ObjectStateButton* makeMultiStateButton (zek::Object* referenceValue)
    {
        auto* button = new ObjectStateButton();
        button->referenceValue.set (referenceValue, false);
        button->paintRectangleWhenFocused.setValue (false);
        return button;
    }
}

ObjectMultiStateButton::ObjectMultiStateButton()
{
    for (auto* member : std::initializer_list<zek::Object*> { &downIfTargetEqualsOneReference,
                                                              &displaySelectedButtonOverlayInMainButton, &buttons })
        member->setParent (this);
}

ObjectMultiStateButton::~ObjectMultiStateButton()
{
    // The main button outlives this destructor body, so it is detached here, while this object is
    // still complete: first the listener, then the open popup, then its content.
    widget.removeMouseListener (this);
    widget.closePopup();
    widget.popupContent.set (nullptr, false);
}

//==============================================================================
StackLayout& ObjectMultiStateButton::getButtons()
{
    // The weak pointer only watches the stack that popupContent holds. Once deinitializeContent
    // has dropped that stack, this gives null and the next call builds a new, empty one.
    if (auto* existing = buttons.get())
        return *existing;

    // A popup opening left or right gets a column of states, any other a row. The direction is
    // read once, here, so it has to be set before the first state is added.
    auto* stack = new StackLayout (multiStatePopupIsSideways (widget) ? StackLayout::vertical : StackLayout::horizontal, 0);

    if (getWidth() != 0)
        stack->layoutOptions.setFixedWidth (getWidth());

    widget.popupContent.set (stack, true);
    // This registration brings presses on the main button to mouseDown; false leaves out those on
    // its child components. The destructor and deinitializeContent undo it.
    widget.addMouseListener (this, false);
    buttons.set (stack, false);

    // The states step with the arrows before the popup was ever opened: their buttons are built
    // with this widget.
    if (isInitialized())
        stack->initialize();

    return *stack;
}

ObjectStateButton* ObjectMultiStateButton::getStateButton (int index)
{
    auto* stack = buttons.get();
    // A widget of another kind in the stack comes back as null, so callers test the result.
    return stack != nullptr ? dynamic_cast<ObjectStateButton*> (stack->getWidget (index)) : nullptr;
}

int ObjectMultiStateButton::getNumStates()
{
    auto* stack = buttons.get();

    if (stack == nullptr)
        return 0;

    int count = 0;

    for (int i = 0; i < stack->getNumWidgets(); ++i)
        if (getStateButton (i) != nullptr)
            ++count;

    return count;
}

void ObjectMultiStateButton::removeAllStates()
{
    if (auto* stack = buttons.get())
        stack->clearWidgets (true);

    // With no states left the main button stops being editable, while currentIndex keeps its old
    // value.
    updateArrows();
}

void ObjectMultiStateButton::addStateFromState (const zek::StatePtr& state)
{
    if (! state)
        return;

    zek::StatePtr referenceState;

    // The scan runs to the end, so the last of several "referenceValue" entries counts.
    for (int i = 0; i < state->getNumVariables(); ++i)
        if (state->getVariableName (i) == "referenceValue")
            referenceState = state->getVariableValue (i);

    if (! referenceState)
        return;

    zek::ObjectOwnedPointer imported;
    zek::loadObjectFromState (imported, zek::getCurrentExecutionContext(), referenceState, false);
    // Ownership leaves the local pointer here and passes to the state button below; a failed
    // import leaves null and adds no state.
    auto* reference = imported.release();

    if (reference == nullptr)
        return;

    auto* button = makeMultiStateButton (reference);

    if (hasTarget())
        button->setTarget (getTarget(), false);

    auto* textStyle = new TextButtonStyle ({}, zek::Justification::middleCenter, 12, 8);

    if (auto* mainStyle = widget.style.get())
        textStyle->background.setValue (mainStyle->background.getValue());
    else
        textStyle->background.setValue ({});

    button->style.set (textStyle, false);

    juce::String name;

    // A state without a "name" entry is still added, with an empty text.
    if (auto* nameState = state->findVariableValuePointer ("name"))
        name = nameState->getString();

    textStyle->setContent (name);
    textStyle->usesTooltip.setValue (false);
    addStateButton (button);
}

// Puts the button into the stack directly. Going through addStateButton would switch the tooltip
// off and fix the height to that of this widget, overriding tooltip and crossSize.
void ObjectMultiStateButton::addState (zek::Object* referenceValue, const juce::String& content, const juce::String& tooltip,
                                       bool useTextStyle, int crossSize, std::optional<juce::Colour> textColour)
{
    if (referenceValue == nullptr)
        return;

    auto* button = makeMultiStateButton (referenceValue);

    if (hasTarget())
        button->setTarget (getTarget(), false);

    ButtonStyle* style = nullptr;

    if (useTextStyle)
    {
        auto* textStyle = new TextButtonStyle ({}, zek::Justification::middleCenter, 12, 8);

        // The colour takes effect only when the style's textColor holds a zek::Color; otherwise it
        // is ignored.
        if (textColour.has_value())
            if (auto* colour = dynamic_cast<zek::Color*> (textStyle->textColor.getValue()))
            {
                colour->setColour (*textColour);
                textStyle->textColor.enabled.setValue (true);
            }

        style = textStyle;
    }
    else
    {
        style = new ImageButtonStyle();
    }

    style->background.setValue ("Backgrounds/default-button-opaque-3.png");
    button->style.set (style, false);
    style->setContent (content);
    style->usesTooltip.setValue (tooltip.isNotEmpty());

    if (tooltip.isNotEmpty())
        style->customTooltip.setValue (tooltip);

    if (crossSize > 0)
    {
        // With a crossSize of 40, a popup to the right has a column of buttons 40 wide and one
        // below has a row of buttons 40 high. With 0 neither is fixed here, and resized() gives
        // the buttons of a row the height of this widget.
        if (multiStatePopupIsSideways (widget))
            button->layoutOptions.setFixedWidth (crossSize);
        else
            button->layoutOptions.setFixedHeight (crossSize);
    }

    getButtons().addWidget (button, true);
    updateArrows();
    updateSelection();
}

void ObjectMultiStateButton::addStateButton (ObjectStateButton* button)
{
    if (button == nullptr)
        return;

    auto& stack = getButtons();

    // The target is attached before updateSelection compares, so a state that already matches
    // shows as selected at once.
    if (hasTarget())
        button->setTarget (getTarget(), true);

    // A widget not laid out yet has no height to give: the buttons take it when it is resized.
    if (getHeight() > 0)
        button->layoutOptions.setFixedHeight (getHeight());

    if (auto* style = button->style.get())
        style->usesTooltip.setValue (false);

    stack.addWidget (button, true);
    updateSelection();
    updateArrows();
}

void ObjectMultiStateButton::attachStateButtons()
{
    if (! hasTarget())
        return;

    for (int i = 0; i < getNumStates(); ++i)
        if (auto* button = getStateButton (i))
            button->setTarget (getTarget(), true);
}

//==============================================================================
zek::Object* ObjectMultiStateButton::getCurrentReferenceValue()
{
    auto* button = getStateButton (currentIndex);

    // A button not yet initialized or not shown offers no reference, and applyCurrentState then
    // leaves the target alone.
    if (button == nullptr || ! button->isInitialized() || ! button->isShown())
        return nullptr;

    return button->referenceValue.get();
}

void ObjectMultiStateButton::applyCurrentState()
{
    auto* reference = getCurrentReferenceValue();

    if (reference == nullptr || ! hasTarget())
        return;

    assignToTarget (*reference, getSetDescription (reference->toString()), nullptr);
}

void ObjectMultiStateButton::updateSelection()
{
    // Suppose the index is 2 and no button matches: the search starts from -1, finds nothing and
    // puts 2 back, with stateMatches false, so a press on the main button assigns state 2. When
    // two states match, the lower index wins.
    const auto remembered = currentIndex;
    currentIndex = -1;
    stateMatches = false;
    juce::String overlayText;

    const auto count = getNumStates();

    for (int i = 0; i < count; ++i)
    {
        auto* button = getStateButton (i);

        if (button == nullptr || ! button->computeTargetEqualsReference())
            continue;

        currentIndex = i;
        stateMatches = true;

        // A matching state with a text style leaves this empty, and the main button then keeps the
        // content it had.
        if (auto* imageStyle = dynamic_cast<ImageButtonStyle*> (button->style.get()))
            overlayText = imageStyle->overlay.getValue();

        break;
    }

    if (stateMatches && displaySelectedButtonOverlayInMainButton.getValue() && overlayText.isNotEmpty())
    {
        // Only a main button without any style gets an image style; an existing style of another
        // kind stays and receives the overlay as its content.
        if (widget.style.get() == nullptr)
            widget.style.set (new ImageButtonStyle(), true);

        widget.style->setContent (overlayText);
    }

    // Written on every pass, so the button also comes up again when the match is lost or the
    // option is off.
    widget.isDown.setValue (downIfTargetEqualsOneReference.getValue() && stateMatches);

    if (! stateMatches)
        currentIndex = remembered;

    if (currentIndex != remembered)
        repaint();
}

void ObjectMultiStateButton::updateArrows()
{
    const auto count = getNumStates();

    // Arrows switched on before the enclosing layout is built would miss its default look: until
    // this widget is shown, initializeContent decides them.
    for (auto side : { (int) Direction::left, (int) Direction::right })
    {
        if (! isInitialized())
            break;

        if (count > 1)
            DirectionalButtonsLayout::enableDirection (*this, side);
        else
            DirectionalButtonsLayout::disableDirection (*this, side);
    }

    // The qualified call runs Widget's own setVisible without virtual dispatch. A single state
    // leaves nothing to choose, so the stack is hidden although the main button stays editable.
    if (auto* stack = buttons.get())
        stack->Widget::setVisible (count > 1);

    widget.isEditable.setValue (count >= 1);
}

void ObjectMultiStateButton::directionButtonClicked (int direction)
{
    const auto count = getNumStates();

    if (count < 1)
        return;

    // The target may have changed since the last step, so stepping starts from the state that
    // matches it now.
    updateSelection();

    const auto step = (direction == Direction::top || direction == Direction::left) ? -1 : 1;
    const auto moved = currentIndex + step;
    // With 3 states, left from 0 gives -1 + 3 = 2 and right from 2 gives 3 % 3 = 0. The modulo
    // also brings back an index remembered from a longer list: 4 with 2 states left gives, on a
    // step left, 3 % 2 = 1.
    currentIndex = moved < 0 ? moved + count : moved % count;
    repaint();
    // The index has moved even when nothing can be assigned, for example without a target.
    applyCurrentState();
}

//==============================================================================
void ObjectMultiStateButton::initializeContent()
{
    WidgetBasedValueWidget::initializeContent();

    if (auto* stack = buttons.get())
        stack->initialize();

    // Until now updateArrows has left the arrows alone; states added or removed later switch them
    // by count.
    DirectionalButtonsLayout::enableDirection (*this, Direction::left);
    DirectionalButtonsLayout::enableDirection (*this, Direction::right);
    updateSelection();
    widget.isEditable.setValue (getNumStates() >= 1);
}

void ObjectMultiStateButton::deinitializeContent()
{
    // The popup closes while its content still exists. Clearing the content then takes the state
    // buttons with it, so the saved or added states do not survive this call.
    widget.closePopup();
    widget.removeMouseListener (this);
    widget.popupContent.set (nullptr, true);
    WidgetBasedValueWidget::deinitializeContent();
}

void ObjectMultiStateButton::updateTarget()
{
    WidgetBasedValueWidget::updateTarget();
    // The buttons do the comparing, so they need the new target before updateSelection asks them.
    attachStateButtons();
    updateSelection();
}

void ObjectMultiStateButton::targetChanged()
{
    WidgetBasedValueWidget::targetChanged();
    updateSelection();
}

void ObjectMultiStateButton::resized()
{
    WidgetBasedValueWidget::resized();

    const auto sideways = multiStatePopupIsSideways (widget);
    const auto width = getWidth(), height = getHeight();

    // In a row, buttons added before the widget had a size get their height here; one whose
    // minHeight is already enabled keeps its own.
    if (! sideways && height != 0)
        for (int i = 0; i < getNumStates(); ++i)
            if (auto* button = getStateButton (i))
                if (! button->layoutOptions.minHeight.isEnabled())
                    button->layoutOptions.setFixedHeight (height);

    if (auto* stack = dynamic_cast<StackLayout*> (widget.popupContent.get()))
    {
        if (sideways && ! stack->isVertical() && height != 0)
            stack->layoutOptions.setFixedHeight (height);
        else if (! sideways && stack->isVertical() && width != 0)
            stack->layoutOptions.setFixedWidth (width);
    }
}

void ObjectMultiStateButton::paint (juce::Graphics& g)
{
    WidgetBasedValueWidget::paint (g);

    if (auto* style = widget.style.get())
    {
        // The flags are those of the main button, so the down state set by updateSelection is
        // drawn just like a hover or press.
        const auto over = widget.mouseOver.getValue();
        const auto isDown = widget.isDown.getValue();
        style->paintWithState (g, isDown || over ? 1 : 0, over, isDown, ! isTargetEditable());
    }
}

void ObjectMultiStateButton::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &widget)
    {
        // While a state matches, a press assigns nothing, and neither does the right button. The
        // return covers these cases too, so the base class does not handle presses on the main
        // button.
        if (! event.mods.isRightButtonDown() && ! stateMatches)
            applyCurrentState();

        return;
    }

    WidgetBasedValueWidget::mouseDown (event);
}

//==============================================================================
bool ObjectMultiStateButton::load (zek::ObjectImporter& importer)
{
    // The list is fetched first but added after the base class has loaded the variables:
    // getButtons needs the popup direction, and addStateFromState copies the background of the
    // main button's style.
    pendingStates = importer.getStateType() == zek::State::Type::variables ? importer.findVariableValue ("states")
                                                                          : zek::StatePtr();
    const auto loaded = WidgetBasedValueWidget::load (importer);
    const auto states = std::move (pendingStates);
    pendingStates = {};

    if (states)
        for (int i = 0; i < states->getNumVariables(); ++i)
            addStateFromState (states->getVariableValue (i));

    return loaded;
}

bool ObjectMultiStateButton::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Reporting the entry as handled keeps it from the base class, since "states" is not a
    // declared variable.
    if (name == "states")
        return true;

    return WidgetBasedValueWidget::loadVariable (importer, name);
}

//==============================================================================
ObjectMultiStateButtonClass::ObjectMultiStateButtonClass()
    : CppClassOf ({ "ObjectValueWidget", false, { { "handlesNullTarget", "true" } },
                    { ZEK_VARIABLE (ObjectMultiStateButton, widget, "ButtonPopupLayout", false),
                      ZEK_VARIABLE (ObjectMultiStateButton, downIfTargetEqualsOneReference, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (ObjectMultiStateButton, displaySelectedButtonOverlayInMainButton, "Boolean", false,
                                    { { "default", "true" } }) } })
{
}

} // namespace flox
