#pragma once

#include "Flox/Core/WidgetBackground.h"

namespace flox
{

//==============================================================================
/** A background that shows how often its widget repaints: every paint fills the area with the
    next colour of a cycle of well-separated hues, half transparent. */
class DebugRefreshRateWidgetBackground : public WidgetBackground
{
public:
    DebugRefreshRateWidgetBackground() = default;

    void paint (juce::Graphics& g, juce::Rectangle<int> area) override;
    using WidgetBackground::paint;

    /** The number of paints so far. */
    int getNumPaints() const noexcept       { return numPaints; }

private:
    int numPaints = 0;
};

/** The meta-class "DebugRefreshRateWidgetBackground": no variables. */
class DebugRefreshRateWidgetBackgroundClass : public zek::CppClassOf<DebugRefreshRateWidgetBackground, DebugRefreshRateWidgetBackgroundClass>
{
public:
    DebugRefreshRateWidgetBackgroundClass() : CppClassOf ({ "WidgetBackground" }) {}
};

} // namespace flox
