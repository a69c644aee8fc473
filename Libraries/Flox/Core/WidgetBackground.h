#pragma once

#include "Zek/Core/Class.h"

#include <juce_graphics/juce_graphics.h>

namespace flox
{

//==============================================================================
/**
    A painter of a widget's background. A widget owns at most one (its variable "background") and
    asks it to paint before it paints its own content.
*/
class WidgetBackground : public zek::Object
{
public:
    WidgetBackground() = default;

    /** Paints the background into area (the widget's local bounds). */
    virtual void paint (juce::Graphics& g, juce::Rectangle<int> area) = 0;

    /** Paints the background over the whole region g may draw into. A widget that repaints only a
        part of itself should pass its local bounds to the other form, so that a background that is
        not uniform keeps its place. */
    void paint (juce::Graphics& g)      { paint (g, g.getClipBounds()); }
};

/** The meta-class "WidgetBackground": abstract, no variables. */
class WidgetBackgroundClass : public zek::CppClassOf<WidgetBackground, WidgetBackgroundClass>
{
public:
    WidgetBackgroundClass() : CppClassOf ({ "Object", true }) {}
};

} // namespace flox
