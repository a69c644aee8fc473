#pragma once

#include "Flox/Core/ColorValueWidget.h"
#include "Flox/Core/JuceBasedWidgetWithBaseClass.h"
#include "Zek/Atomic/AsyncTrigger.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace flox
{

class ColorSelectorWidget;

//==============================================================================
/**
    The JUCE colour selector of a ColorSelectorWidget: colour at the top, sliders and colour space,
    and an alpha slider when the widget's target class is exactly ColorWithAlpha. It listens to its
    own change messages and writes each colour to the target as a live (unrecorded) change.
*/
class ColorSelectorComponent : public juce::ColourSelector,
                               public juce::ChangeListener
{
public:
    explicit ColorSelectorComponent (ColorSelectorWidget& ownerWidget);
    ~ColorSelectorComponent() override;

    /** The flags of a selector for a target of that class. */
    static int flagsForTargetClass (zek::Class* targetClass);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    ColorSelectorWidget& owner;
};

//==============================================================================
/**
    A full colour editor for a Color or ColorWithAlpha. A gesture on the selector is one undoable
    change: the press keeps the target's value, every change while dragging is written without
    history, and the release writes the final colour once, recorded from the kept value, when it
    differs from the colour at the press. A change of the target reaches the selector one service
    cycle later, through "dirty". A read-only target leaves the selector deaf to the mouse.
    Default size 250 by 250.
*/
class ColorSelectorWidget : public JuceBasedWidgetWithBaseClass<ColorValueWidget, ColorSelectorComponent>
{
public:
    using ColourSelector = ColorSelectorComponent;

    ColorSelectorWidget();
    ~ColorSelectorWidget() override;

    /** Fired when the target changed; delivered, it moves the selector to the target's colour. */
    zek::AsyncTrigger dirty;

    ColorSelectorComponent* createComponent() override;
    void setupComponent (ColorSelectorComponent& newComponent) override;
    void computeDefaultSize (int& width, int& height) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void targetChanged() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The target's colour, transparent black without a target. */
    juce::Colour getTargetColour();

private:
    juce::Colour colourAtMouseDown;
};

/** The meta-class "ColorSelectorWidget": base "ColorValueWidget"; one variable, dirty (AsyncTrigger). */
class ColorSelectorWidgetClass : public zek::CppClassOf<ColorSelectorWidget, ColorSelectorWidgetClass>
{
public:
    ColorSelectorWidgetClass();
};

} // namespace flox
