#pragma once

#include "Flox/Core/JuceBasedWidgetWithBaseClass.h"
#include "Flox/Utilities/SkinnedBorder.h"
#include "Flox/ValueWidget/DraggablePercentageValueWidget.h"
#include "Flox/ValueWidget/SliderOrientation.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/**
    A percentage shown as a bar filled in the selection colour (FloxLookAndFeel::selectionColourId:
    the colour set on the widget itself with setColour, else the skin's), growing in the direction
    of `orientation`, with `border` drawn over it and the
    widget's caption written inside by a label that covers the whole widget.

    A gesture (not with the right button, on an editable target of an initialized widget):
    - a plain press jumps to the value under the mouse and the drag follows the mouse (left to right:
      x / width; bottom to top: 1 - y / height; right to left: 1 - x / width; top to bottom:
      y / height, clamped to 0..1);
    - a press with a speed modifier (Shift, Ctrl) drags relatively on y - x: moving up or right
      raises the value, 1/1000 per pixel times the speed;
    the release records one change from the value at the press, or restores it when Alt is held.

    Variables, after those of DraggablePercentageValueWidget: justification (Justification, declared
    default "centredLeft") of the caption, border (SkinnedBorder, no image) and orientation
    (SliderOrientation, leftToRight). Default size 20 by 20. Message thread only.
*/
class SliderWidget : public JuceBasedWidgetWithBaseClass<DraggablePercentageValueWidget, juce::Label>
{
public:
    SliderWidget();
    ~SliderWidget() override;

    zek::Justification justification { zek::Justification::middleLeft };
    SkinnedBorder border;
    SliderOrientation orientation;

    //==============================================================================
    /** The value under a point of the widget, by orientation, clamped to 0..1; 0 for an empty widget. */
    double getValueAt (juce::Point<int> position) const;
    /** The filled part of the bar for fraction f, in the widget's coordinates (not clipped). */
    juce::Rectangle<int> getFilledArea (double fraction) const;

    bool isDragging() const noexcept            { return dragging; }
    bool isDraggingRelatively() const noexcept  { return relativeMode; }

    //==============================================================================
    /** The caption label: named "Value", the caption as text, not taking clicks; this widget hears
        its mouse events and those of its children. */
    juce::Label* createComponent() override;
    bool usesCaption() override                 { return true; }
    void computeDefaultSize (int& width, int& height) override;
    /** The caption goes to the label's text, the justification to the label; then the value widget's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void targetChanged() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    bool dragging = false;
    bool relativeMode = false;

    void writeValueAt (juce::Point<int> position);
};

/** The meta-class "SliderWidget": base "DraggablePercentageValueWidget", concrete; justification
    ("centredLeft"), border, orientation. */
class SliderWidgetClass : public zek::CppClassOf<SliderWidget, SliderWidgetClass>
{
public:
    SliderWidgetClass();
};

} // namespace flox
