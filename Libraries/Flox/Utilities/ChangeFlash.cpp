/*
 * Lights its owner through a one-shot use of a repeating timer: flash() starts it, and the first
 * callback stops it and clears the light.
 */
#include "Flox/Utilities/ChangeFlash.h"

namespace flox
{

ChangeFlash::ChangeFlash (juce::Component& o, int milliseconds)
    : owner (o), duration (milliseconds)
{
}

ChangeFlash::~ChangeFlash()
{
    stopTimer();
}

void ChangeFlash::flash()
{
    if (retargeting)
        return;

    startTimer (duration);
    lit = true;
    owner.repaint();
}

void ChangeFlash::timerCallback()
{
    stopTimer();
    lit = false;
    owner.repaint();
}

} // namespace flox
