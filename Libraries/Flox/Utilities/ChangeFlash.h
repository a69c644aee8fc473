#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/**
    Lights a component for a while after a change that came from elsewhere: a button-like value
    widget draws itself pressed while lit, so a value set by a script or another widget shows.

    flash() lights the owner for the duration (a flash while lit starts the time again), except while
    a Retargeting guard lives: pointing the owner at a target or showing it is no change to show.
    Every change of the light repaints the owner.

    A member of its owner, which outlives it. Message thread only.
*/
class ChangeFlash : private juce::Timer
{
public:
    /** owner is repainted whenever the light changes; milliseconds is how long a flash lasts. */
    ChangeFlash (juce::Component& owner, int milliseconds);
    ~ChangeFlash() override;

    /** Lights the owner for the duration from now, unless a Retargeting guard lives. */
    void flash();

    /** Whether the owner is lit. */
    bool isLit() const noexcept                 { return lit; }
    /** The period of the running timer in milliseconds; 0 while it is stopped. */
    int getPeriod() const noexcept              { return isTimerRunning() ? getTimerInterval() : 0; }
    /** Whether a Retargeting guard lives. */
    bool isRetargeting() const noexcept         { return retargeting; }

    /** While one lives, flash() lights nothing: the owner's changes then come from its retargeting. */
    class Retargeting
    {
    public:
        explicit Retargeting (ChangeFlash& f) : guard (f.retargeting, true) {}

    private:
        const juce::ScopedValueSetter<bool> guard;
    };

private:
    juce::Component& owner;
    const int duration;
    bool lit = false;
    bool retargeting = false;

    void timerCallback() override;
};

} // namespace flox
