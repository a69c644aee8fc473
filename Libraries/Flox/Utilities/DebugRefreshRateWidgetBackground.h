#pragma once

#include "Flox/Core/WidgetBackground.h"

namespace flox
{

//==============================================================================
/**
    A background that shows how often its widget repaints: every paint moves one hue, shared by all
    such backgrounds, by a random step and fills the area with that hue, opaque; so every repaint
    shows another colour. Message thread only.
*/
class DebugRefreshRateWidgetBackground : public WidgetBackground
{
public:
    DebugRefreshRateWidgetBackground() = default;

    void paint (juce::Graphics& g, juce::Rectangle<int> area) override;
    using WidgetBackground::paint;

    /** Always: the fill is opaque. */
    bool isOpaque() override        { return true; }

    /** The hue shared by every refresh-rate background, in (-1, 0] (0 before the first paint);
        a paint fills with its fractional part. */
    static float getSharedHue() noexcept;
};

/** The meta-class "DebugRefreshRateWidgetBackground": no variables. */
class DebugRefreshRateWidgetBackgroundClass : public zek::CppClassOf<DebugRefreshRateWidgetBackground, DebugRefreshRateWidgetBackgroundClass>
{
public:
    DebugRefreshRateWidgetBackgroundClass() : CppClassOf ({ "WidgetBackground" }) {}
};

} // namespace flox
