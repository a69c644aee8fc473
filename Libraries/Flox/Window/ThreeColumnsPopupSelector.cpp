/*
 * Presents a target object through a popup button: the caption shows the target's name, and the
 * button and its popup content follow whether the target is editable. Initialization, target
 * changes, editability changes and resizing each push state into the button. The button is held
 * weakly and may be null, so every handler checks it before use.
 */
#include "Flox/Window/ThreeColumnsPopupSelector.h"

#include "ThreeColumnsPopupSelector.flox.h"

namespace flox
{

ThreeColumnsPopupSelector::ThreeColumnsPopupSelector()
{
    for (auto* pointer : std::initializer_list<zek::Object*> { &mainButton, &left, &center, &right })
        pointer->setParent (this);
}

ThreeColumnsPopupSelector::~ThreeColumnsPopupSelector() = default;

// Without a target this yields an empty string, but both callers check hasTarget() first, so
// losing the target leaves the old caption in place.
juce::String ThreeColumnsPopupSelector::getButtonCaption()
{
    if (auto* target = getTarget())
        return target->getName();

    return {};
}

void ThreeColumnsPopupSelector::initializeContent()
{
    DesignedObjectValueWidget::initializeContent();

    if (auto* button = mainButton.get(); button != nullptr && hasTarget())
        button->caption.setValue (getButtonCaption());

    // Runs even without a target, so the button's input state is set from the start.
    editabilityChanged (isTargetEditable());
}

void ThreeColumnsPopupSelector::targetChanged()
{
    if (auto* button = mainButton.get(); button != nullptr && hasTarget())
        button->caption.setValue (getButtonCaption());
}

void ThreeColumnsPopupSelector::editabilityChanged (bool editable)
{
    auto* button = mainButton.get();

    if (button == nullptr)
        return;

    // The second argument extends the setting to child components, so nothing inside the button
    // takes clicks either.
    button->setInterceptsMouseClicks (editable, editable);
    button->setWantsKeyboardFocus (editable);
    button->isDown.setValue (! editable);

    if (auto* content = button->popupContent.get())
        content->setVisible (editable);
}

void ThreeColumnsPopupSelector::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Matches by address, so only the mainButton member itself qualifies; a null button falls
    // through to the base class.
    if (auto* button = mainButton.get(); button != nullptr && &variable == &mainButton)
    {
        const auto editable = isTargetEditable();
        button->setWantsKeyboardFocus (editable);
        // Stays down unless a target exists and is editable: editable without a target still gives
        // true.
        button->isDown.setValue (! (hasTarget() && editable));

        if (auto* content = button->popupContent.get())
            content->setVisible (editable);

        return;
    }

    DesignedObjectValueWidget::variableChanged (variable, changedObject);
}

void ThreeColumnsPopupSelector::resized()
{
    DesignedObjectValueWidget::resized();

    // Keeps the popup content as wide as this widget after every resize.
    if (auto* button = mainButton.get())
        if (auto* content = button->popupContent.get())
            content->layoutOptions.setFixedWidth (getWidth());
}

//==============================================================================
ThreeColumnsPopupSelectorClass::ThreeColumnsPopupSelectorClass()
    : CppClassOf ({ "DesignedObjectValueWidget", false,
                    { { "floxSourceCode", ThreeColumnsPopupSelectorFloxSource },
                      { "floxSourceCodeOrigin", "\"Libraries/Flox/Window/ThreeColumnsPopupSelector.flox\"" } },
                    { ZEK_VARIABLE (ThreeColumnsPopupSelector, mainButton, "WeakPointer(ButtonPopupLayout)", false),
                      ZEK_VARIABLE (ThreeColumnsPopupSelector, left, "WeakPointer(StackLayout)", false),
                      ZEK_VARIABLE (ThreeColumnsPopupSelector, center, "WeakPointer(StackLayout)", false),
                      ZEK_VARIABLE (ThreeColumnsPopupSelector, right, "WeakPointer(StackLayout)", false) } })
{
}

} // namespace flox
