#pragma once

#include "Flox/Core/ColorValueWidget.h"

#include <memory>
#include <vector>

namespace flox
{

//==============================================================================
/**
    A palette of sixteen colour labels in two rows of eight: "none" (pure black, no label, drawn as a
    square), red, orange, yellow, green, blue, purple, grey, then "black" (1, 1, 1 of 255: a real
    label), the dark red to dark purple shades and white. The entry equal to the target's colour is
    toggled; a click sets the label as one undoable change. Default size 122 by 33; the palette is
    centred horizontally.
*/
class ColorLabelSelectorWidget : public ColorValueWidget,
                                 public juce::Button::Listener
{
public:
    //==============================================================================
    /** One palette entry: a dot of its colour (a square for pure black) with its name as tooltip. */
    class ColourButton : public juce::ShapeButton
    {
    public:
        ColourButton (const juce::String& name, juce::Colour colour);

        /** The entry of the current label carries a dot in a contrasting colour at its centre. */
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

        const juce::Colour colour;
    };

    /** An entry of the palette. */
    struct PaletteEntry
    {
        const char* name;
        juce::Colour colour;
    };

    /** The sixteen entries, in order. */
    static const std::vector<PaletteEntry>& getPalette();

    /** The buttons while the widget is initialized, in palette order; else empty. */
    const std::vector<std::unique_ptr<ColourButton>>& getButtons() const noexcept   { return buttons; }

    //==============================================================================
    void initializeContent() override;
    void deinitializeContent() override;
    void targetChanged() override;
    /** 122 by 33. */
    void computeDefaultSize (int& width, int& height) override;

    void resized() override;
    void buttonClicked (juce::Button* button) override;

private:
    std::vector<std::unique_ptr<ColourButton>> buttons;
};

/** The meta-class "ColorLabelSelectorWidget": base "ColorValueWidget", concrete, no variables. */
class ColorLabelSelectorWidgetClass : public zek::CppClassOf<ColorLabelSelectorWidget, ColorLabelSelectorWidgetClass>
{
public:
    ColorLabelSelectorWidgetClass() : CppClassOf ({ "ColorValueWidget", false }) {}
};

} // namespace flox
