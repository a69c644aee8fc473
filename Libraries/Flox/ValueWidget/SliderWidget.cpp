/*
 * Turns mouse positions into a value from 0 to 1 and draws that value as a partly filled bar, with
 * the orientation steering both conversions. A press chooses between a direct and a relative drag
 * and keeps the choice in relativeMode; moves continue in that mode until the release ends the
 * gesture. The flag dragging spans press to release, and without it moves and releases are
 * ignored.
 */
#include "Flox/ValueWidget/SliderWidget.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Utilities/DragSpeedFactor.h"
#include "Zek/Standard/JustificationFlags.h"

namespace flox
{

SliderWidget::SliderWidget()
{
    justification.setParent (this);
    border.setParent (this);
    orientation.setParent (this);
}

SliderWidget::~SliderWidget()
{
    // A gesture cut short by the widget's end still lets the pointer go.
    if (dragging)
        endDrag (true);
}

//==============================================================================
double SliderWidget::getValueAt (juce::Point<int> position) const
{
    // Held as doubles so that the divisions below keep their fractions; the mouse position itself
    // is in whole pixels.
    const double w = getWidth(), h = getHeight();

    if (w <= 0.0 || h <= 0.0)
        return 0.0;

    double value = 0.0;

    switch (orientation.getValue())
    {
        // y grows downwards, so the share is inverted: at y = 50 in a height of 200 the value is 1
        // - 0.25 = 0.75.
        case SliderOrientation::bottomToTop:    value = 1.0 - position.y / h; break;
        case SliderOrientation::rightToLeft:    value = 1.0 - position.x / w; break;
        case SliderOrientation::topToBottom:    value = position.y / h; break;
        case SliderOrientation::leftToRight:
        default:                                value = position.x / w; break;
    }

    // A drag may leave the widget: x = 250 in a width of 200 gives 1.25, which becomes 1.
    return juce::jlimit (0.0, 1.0, value);
}

juce::Rectangle<int> SliderWidget::getFilledArea (double fraction) const
{
    const int w = getWidth(), h = getHeight();

    switch (orientation.getValue())
    {
        // The inverse of getValueAt: 0.75 of a height of 200 fills from y = 50 down, the point
        // that maps to 0.75.
        case SliderOrientation::bottomToTop:    return juce::Rectangle<int>::leftTopRightBottom (0, h - (int) (h * fraction), w, h);
        case SliderOrientation::rightToLeft:    return juce::Rectangle<int>::leftTopRightBottom (w - (int) (w * fraction), 0, w, h);
        case SliderOrientation::topToBottom:    return { 0, 0, w, (int) (h * fraction) };
        case SliderOrientation::leftToRight:
        default:                                return { 0, 0, (int) (w * fraction), h };
    }
}

//==============================================================================
juce::Label* SliderWidget::createComponent()
{
    auto* label = new juce::Label ("Value", caption.getValue());
    label->setMinimumHorizontalScale (1.0f);
    label->setJustificationType (juce::Justification (zek::justificationToFlags (justification.getValue())));
    // The label covers the whole widget and would otherwise take the presses meant for the slider.
    label->setInterceptsMouseClicks (false, false);
    label->addMouseListener (this, true);
    return label;
}

void SliderWidget::computeDefaultSize (int& width, int& height)
{
    width = 20;
    height = 20;
}

void SliderWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (isInitialized())
    {
        if (auto* label = getContentComponent())
        {
            if (&variable == &caption)
                label->setText (caption.getValue(), juce::dontSendNotification);
            else if (&variable == &justification)
                label->setJustificationType (juce::Justification (zek::justificationToFlags (justification.getValue())));
        }
    }

    if (&variable == &orientation || &variable == &border)
        repaint();

    JuceBasedWidgetWithBaseClass::variableChanged (variable, changedObject);
}

void SliderWidget::targetChanged()
{
    repaint();
}

//==============================================================================
void SliderWidget::mouseDown (const juce::MouseEvent& event)
{
    if (! isTargetEditable() || ! isInitialized() || event.mods.isRightButtonDown())
        return;

    // The event may have been heard through the label, so its position is converted to this
    // widget's coordinates.
    const auto position = event.getEventRelativeTo (this).getPosition();

    if (getDragSpeedFactor (event.mods) != 1.0)
    {
        relativeMode = true;
        // Both directions share one coordinate that falls as the value rises: from (50, 50) to
        // (60, 40) it goes from 0 to -20, which raises the value by 0.02 times the speed.
        beginRelativeDrag (position.y - position.x);
    }
    else
    {
        relativeMode = false;
        beginDirectDrag();
        writeValueAt (position);
    }

    dragging = true;
}

void SliderWidget::mouseDrag (const juce::MouseEvent& event)
{
    // Only within a gesture: a write outside one would never be recorded.
    if (! dragging || ! isInitialized() || event.mods.isRightButtonDown())
        return;

    const auto position = event.getEventRelativeTo (this).getPosition();

    // The mode chosen at the press holds for the whole gesture, even if the modifier is let go; a
    // relative drag is handed the current modifiers with each move.
    if (relativeMode)
        dragTo (position.y - position.x, event.mods);
    else
        writeValueAt (position);
}

void SliderWidget::mouseUp (const juce::MouseEvent& event)
{
    if (! dragging)
        return;

    // Cleared before the gesture is ended, so that the destructor does not end it a second time if
    // ending it leads to the widget's removal.
    dragging = false;
    // True restores the value from the press; the destructor passes the same for a gesture still
    // open.
    endDrag (event.mods.isAltDown());
}

void SliderWidget::writeValueAt (juce::Point<int> position)
{
    // For an empty widget getValueAt returns 0, and writing that would overwrite the value with a
    // meaningless position.
    if (getWidth() > 0 && getHeight() > 0)
        setValue (getValueAt (position), false);
}

//==============================================================================
void SliderWidget::paint (juce::Graphics& g)
{
    JuceBasedWidgetWithBaseClass::paint (g);

    const double fraction = isInitialized() ? getValue() : 0.0;
    // A colour set on the widget itself (a failed task's red bar) before the skin's.
    g.setColour (juce::Component::findColour (FloxLookAndFeel::selectionColourId));
    // getFilledArea does not clip: a fraction of 1.5 in a width of 100 gives 150, cut here to 100.
    g.fillRect (getFilledArea (fraction).getIntersection (getLocalBounds()));
    border.paint (g, 0, 0, getWidth(), getHeight());
}

//==============================================================================
SliderWidgetClass::SliderWidgetClass()
    : CppClassOf ({ "DraggablePercentageValueWidget", false, {},
                    { ZEK_VARIABLE (SliderWidget, justification, "Justification", false,
                                    { { "default", "\"centredLeft\"" } }),
                      ZEK_VARIABLE (SliderWidget, border, "SkinnedBorder", false),
                      ZEK_VARIABLE (SliderWidget, orientation, "SliderOrientation", false) } })
{
}

} // namespace flox
