/*
 * Wraps JUCE's ColourSelector as an editor of the target's colour and keeps the two in step.
 * Changes in the selector arrive in changeListenerCallback and go to the target as interim values,
 * while mouseDown and mouseUp bracket a drag so that its end is written as the undoable change. In
 * the other direction, targetChanged only triggers dirty, and variableChanged answers by copying
 * the target's colour into the selector.
 */
#include "Flox/ValueWidget/ColorSelectorWidget.h"

#include "Zek/Standard/ColorWithAlpha.h"

namespace flox
{

//==============================================================================
ColorSelectorComponent::ColorSelectorComponent (ColorSelectorWidget& ownerWidget)
    : juce::ColourSelector (flagsForTargetClass (ownerWidget.getTargetClass()), 2, 2),
      owner (ownerWidget)
{
    addChangeListener (this);
}

ColorSelectorComponent::~ColorSelectorComponent()
{
    removeChangeListener (this);
}

int ColorSelectorComponent::flagsForTargetClass (zek::Class* targetClass)
{
    // This runs while the ColourSelector base is still being constructed, so it must not use the
    // object's members. Only the exact class ColorWithAlpha adds the alpha channel; another class,
    // or null, gets an opaque selector.
    int flags = showColourAtTop | showSliders | showColourspace;

    if (targetClass != nullptr && targetClass == zek::ColorWithAlphaClass::getInstance())
        flags |= showAlphaChannel;

    return flags;
}

void ColorSelectorComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The false marks an interim value; mouseUp passes true for the final one.
    owner.setColour (getCurrentColour(), false);
}

//==============================================================================
ColorSelectorWidget::ColorSelectorWidget()
{
    dirty.setParent (this);
}

ColorSelectorWidget::~ColorSelectorWidget() = default;

ColorSelectorComponent* ColorSelectorWidget::createComponent()
{
    auto* selector = new ColorSelectorComponent (*this);
    selector->setOpaque (false);
    // The selector's presses and releases reach this widget's own handlers.
    selector->addMouseListener (this, true);
    selector->setWantsKeyboardFocus (true);
    // No notification is sent, so the starting colour is not taken for an edit and written back.
    selector->setCurrentColour (getTargetColour(), juce::dontSendNotification);
    return selector;
}

void ColorSelectorWidget::setupComponent (ColorSelectorComponent&)
{
    if (! isTargetEditable())
        setInterceptsMouseClicks (false, false);

    targetChanged();
}

void ColorSelectorWidget::computeDefaultSize (int& width, int& height)
{
    width = 250;
    height = 250;
}

void ColorSelectorWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &dirty)
    {
        if (auto* selector = getContentComponent())
            selector->setCurrentColour (getTargetColour(), juce::sendNotification);

        return;
    }

    JuceBasedWidgetWithBaseClass::variableChanged (variable, changedObject);
}

void ColorSelectorWidget::targetChanged()
{
    dirty.trig();
}

void ColorSelectorWidget::mouseDown (const juce::MouseEvent&)
{
    // The colour is kept before the drag changes the target, as mouseUp needs it for comparison.
    colourAtMouseDown = getTargetColour();
    beginLiveEdit();
}

void ColorSelectorWidget::mouseUp (const juce::MouseEvent&)
{
    if (auto* selector = getContentComponent())
        if (selector->getCurrentColour() != colourAtMouseDown)
            setColour (selector->getCurrentColour(), true);
}

juce::Colour ColorSelectorWidget::getTargetColour()
{
    if (auto* target = getTypedTarget())
        return target->getColour();

    return juce::Colour (0x00000000);
}

//==============================================================================
ColorSelectorWidgetClass::ColorSelectorWidgetClass()
    : CppClassOf ({ "ColorValueWidget", false, {},
                    { ZEK_VARIABLE (ColorSelectorWidget, dirty, "AsyncTrigger", false) } })
{
}

} // namespace flox
