#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    The library's single tool-tip window: on the desktop (no parent component), a tip appears 5 ms
    after the mouse settles on a component that has one. The tip's top-left corner is at the mouse
    position moved 14 pixels right and 6 down, unless the component under the mouse is a
    PositionableTooltipClient that moves it; a tip that would leave the screen is moved back onto it.

    It is made on first use (getInstance), deleted with JUCE's objects deleted at shutdown, and never
    made again afterwards. Message thread only; its creation is guarded by a lock.
*/
class FloxToolTipWindow : public juce::TooltipWindow,
                          public juce::DeletedAtShutdown
{
public:
    /** The delay before a tip appears, in milliseconds. */
    static constexpr int tipDelayMilliseconds = 5;
    /** How often the mouse is looked at while tips are on, in milliseconds. */
    static constexpr int timerPeriodMilliseconds = 123;

    ~FloxToolTipWindow() override;

    /** The tool-tip window, made when it does not exist yet; null once it has been deleted at
        shutdown (or while another call is making it). */
    static FloxToolTipWindow* getInstance();
    /** The tool-tip window when it exists; never makes it. */
    static FloxToolTipWindow* getInstanceWithoutCreating();

    /** Where the tip of component goes for the mouse at mousePosition (screen): 14 pixels right and
        6 down, then as a PositionableTooltipClient component places it. */
    static juce::Point<int> getTipPosition (juce::Point<int> mousePosition, juce::Component* component);
    /** Where a tip of the size of tipBounds shows for the position getTipPosition gave: its top-left
        corner there, moved as little as needed to stay inside screenArea. */
    static juce::Rectangle<int> placeTip (juce::Point<int> position, juce::Rectangle<int> tipBounds,
                                          juce::Rectangle<int> screenArea);

    /** Hides the tip shown and stops looking at the mouse. */
    void stopTips();
    /** Looks at the mouse again, every timerPeriodMilliseconds. */
    void restartTips();
    /** Whether the window looks at the mouse (tips can appear). */
    bool areTipsRunning() const;

private:
    FloxToolTipWindow();

    void timerCallback() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    void showTip (juce::Point<int> mousePosition, juce::Component& component, const juce::String& tip);
    void hideShownTip();
    juce::Timer& getTimer();
    const juce::Timer& getTimer() const;

    juce::Point<float> lastMousePosition;
    juce::Component::SafePointer<juce::Component> lastComponentUnderMouse;
    juce::String lastTipUnderMouse, shownTip;
    juce::uint32 lastChangeTime = 0, lastHideTime = 0;
    bool dismissalMouseEventOccurred = false;
};

/** Hides the current tip and stops the tool-tip window; nothing without a tool-tip window. */
void hideToolTips();
/** Starts the tool-tip window again; nothing without a tool-tip window. */
void restartToolTips();

} // namespace flox
