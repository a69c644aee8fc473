#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    Scrolls the views under the mouse while a drag hovers near their edges. Started from a component
    (the viewports are its enclosing ones) or from a viewport (that one and the ones enclosing it);
    every scrollPeriodMs it moves, in each of these viewports, the view by scrollStep pixels towards
    an edge the mouse is within edgeDistance pixels of (on either side of it), along the axes where
    the viewed content is at least as large as the viewport.

    Message thread only.
*/
class ViewportScroller : public juce::Timer
{
public:
    static constexpr int scrollPeriodMs = 100;
    static constexpr int edgeDistance = 25;
    static constexpr int scrollStep = 25;
    /** How far past the end of the content the view may be pushed. */
    static constexpr int overscroll = 10;

    ViewportScroller() = default;
    ~ViewportScroller() override;

    /** Scrolls the viewports enclosing component, from now on. */
    void start (juce::Component& component);
    /** Scrolls viewport and the viewports enclosing it, from now on. */
    void start (juce::Viewport& viewport);
    void stop();

    /** One step for the mouse at screenPosition (what the timer does with the mouse's position). */
    void scrollFor (juce::Point<int> screenPosition);

    void timerCallback() override;

private:
    juce::Component::SafePointer<juce::Component> startComponent;
    juce::Component::SafePointer<juce::Viewport> startViewport;
};

/** Moves the view of each viewport enclosing component by the least amount that shows area (in
    component's coordinates, clipped to its bounds), innermost first: where area reaches past the
    view's far edge, its far edge is aligned with the view's; where it starts before the view, its
    start is. */
void makeVisibleInViewports (juce::Component& component, juce::Rectangle<int> area);
/** The same for the whole component. */
void makeVisibleInViewports (juce::Component& component);

} // namespace flox
