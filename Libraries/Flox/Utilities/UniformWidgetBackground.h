#pragma once

#include "Flox/Core/WidgetBackground.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace flox
{

//==============================================================================
/**
    A background filled with one colour, the variable color (a grey of 0.5 at alpha 0.2 unless
    told otherwise). It is opaque exactly when the colour's alpha is 1; a change of the colour
    repaints the widget and updates its opacity. Message thread only.
*/
class UniformWidgetBackground : public WidgetBackground
{
public:
    /** Without widget (found among the owners when needed), the default colour. */
    UniformWidgetBackground();
    /** Without widget, the given colour. */
    explicit UniformWidgetBackground (juce::Colour colour);
    /** For owner, the default colour. */
    explicit UniformWidgetBackground (Widget* owner);
    /** For owner, the given colour. */
    UniformWidgetBackground (Widget* owner, juce::Colour colour);
    /** For owner, the look-and-feel's background colour shaded by steps. The owner must have its
        component (its look-and-feel gives the colour); without one, the default colour is kept. */
    UniformWidgetBackground (Widget* owner, int steps);

    zek::ColorWithAlpha color;

    void paint (juce::Graphics& g, juce::Rectangle<int> area) override;
    using WidgetBackground::paint;

    /** The colour's alpha is exactly 1. */
    bool isOpaque() override;

    /** A change of color repaints the widget and updates its opacity. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

};

/** The meta-class "UniformWidgetBackground": one variable, color (ColorWithAlpha). */
class UniformWidgetBackgroundClass : public zek::CppClassOf<UniformWidgetBackground, UniformWidgetBackgroundClass>
{
public:
    UniformWidgetBackgroundClass();
};

} // namespace flox
