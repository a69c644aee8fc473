#pragma once

#include "Flox/Core/WidgetBackground.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace flox
{

//==============================================================================
/** A background filled with one colour (transparent black until set). */
class UniformWidgetBackground : public WidgetBackground
{
public:
    UniformWidgetBackground();
    explicit UniformWidgetBackground (juce::Colour colour);

    zek::ColorWithAlpha color;

    void paint (juce::Graphics& g, juce::Rectangle<int> area) override;
    using WidgetBackground::paint;
};

/** The meta-class "UniformWidgetBackground": one variable, color (ColorWithAlpha). */
class UniformWidgetBackgroundClass : public zek::CppClassOf<UniformWidgetBackground, UniformWidgetBackgroundClass>
{
public:
    UniformWidgetBackgroundClass();
};

} // namespace flox
