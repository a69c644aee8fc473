#pragma once

#include "Flox/Core/LegacyWidget.h"

namespace flox
{

//==============================================================================
/**
    A vertical line between groups of toolbar items: 2 pixels thick, through the middle of the
    component from its top to its bottom, in the look-and-feel's background colour
    (FloxLookAndFeel::backgroundColourId), over the widget's own background. It asks for 18 x 18
    pixels; a horizontal stack gives it the stack's height.

    No variables of its own. Message thread only.
*/
class ToolbarSeparator : public LegacyWidget
{
public:
    ToolbarSeparator() = default;

    void paint (juce::Graphics& g) override;
    void computeDefaultSize (int& width, int& height) override;
};

/** The meta-class "ToolbarSeparator": base "LegacyWidget", no variables of its own. */
class ToolbarSeparatorClass : public zek::CppClassOf<ToolbarSeparator, ToolbarSeparatorClass>
{
public:
    ToolbarSeparatorClass() : CppClassOf ({ "LegacyWidget" }) {}
};

} // namespace flox
