/*
 * Runs the tool tips from one polling timer: each look compares the component and tip under the
 * mouse with those of the look before, then shows, keeps or hides the tip. Mouse presses and wheel
 * moves only set a flag, which the next look acts on. A lock-guarded record tracks the one window
 * and whether it was ever made, so a window deleted at shutdown stays gone. The free functions at
 * the end pause and resume the timer without creating a window.
 */
#include "Flox/Window/FloxToolTipWindow.h"

#include "Flox/Core/PositionableTooltipClient.h"

namespace flox
{

namespace
{
    struct Singleton
    {
        juce::CriticalSection lock;
        FloxToolTipWindow* instance = nullptr;
        // Stays true after the window is deleted, which is what keeps getInstance from making a
        // second one.
        bool createdOnce = false;
        // True while the constructor runs outside the lock; a nested or concurrent getInstance
        // then gets null instead of making another window.
        bool creating = false;
    };

    Singleton& singleton()
    {
        static Singleton s;
        return s;
    }

    /** A tip follows at once while one is shown or was hidden this recently, in milliseconds. */
    constexpr juce::uint32 recentlyHiddenMilliseconds = 500;
    /** A mouse that moves farther than this between two looks has not settled, in pixels. */
    constexpr float quickMoveDistance = 12.0f;
}

FloxToolTipWindow::FloxToolTipWindow()
    : juce::TooltipWindow (nullptr, tipDelayMilliseconds)
{
}

FloxToolTipWindow::~FloxToolTipWindow()
{
    auto& s = singleton();
    // The pointer is cleared under the lock, so later calls get null and not a deleted window.
    const juce::ScopedLock sl (s.lock);

    if (s.instance == this)
        s.instance = nullptr;
}

FloxToolTipWindow* FloxToolTipWindow::getInstance()
{
    auto& s = singleton();

    {
        const juce::ScopedLock sl (s.lock);

        if (s.instance != nullptr || s.createdOnce || s.creating)
            return s.instance;

        s.creating = true;
    }

    // Constructed without the lock held, because the JUCE base constructor runs code of its own;
    // the creating flag keeps others out meanwhile.
    auto* window = new FloxToolTipWindow();

    const juce::ScopedLock sl (s.lock);
    s.instance = window;
    s.createdOnce = true;
    s.creating = false;
    return window;
}

FloxToolTipWindow* FloxToolTipWindow::getInstanceWithoutCreating()
{
    auto& s = singleton();
    const juce::ScopedLock sl (s.lock);
    return s.instance;
}

juce::Point<int> FloxToolTipWindow::getTipPosition (juce::Point<int> mousePosition, juce::Component* component)
{
    auto position = mousePosition + juce::Point<int> (14, 6);

    // The client changes the position in place, so it starts from the offset point: a mouse at
    // 100, 100 hands it 114, 106.
    if (auto* client = dynamic_cast<PositionableTooltipClient*> (component))
        client->adjustTooltipPosition (position);

    return position;
}

//==============================================================================
// JUCE's tooltip window keeps its timer as a private base: the cast notation reaches it.
juce::Timer& FloxToolTipWindow::getTimer()                 { return *(juce::Timer*) this; }
const juce::Timer& FloxToolTipWindow::getTimer() const     { return *(const juce::Timer*) this; }

void FloxToolTipWindow::stopTips()
{
    hideShownTip();
    getTimer().stopTimer();
}

void FloxToolTipWindow::restartTips()
{
    getTimer().startTimer (timerPeriodMilliseconds);
}

bool FloxToolTipWindow::areTipsRunning() const
{
    return getTimer().isTimerRunning();
}

//==============================================================================
// JUCE's tip timing, with the tip placed by getTipPosition.
void FloxToolTipWindow::timerCallback()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    // A source that cannot hover, such as touch, counts as having no component, which leads to an
    // empty tip.
    auto* component = source.canHover() ? source.getComponentUnderMouse() : nullptr;

    const auto tip = component != nullptr ? getTipFor (*component) : juce::String();
    const auto mousePosition = source.getScreenPosition();
    const bool movedQuickly = mousePosition.getDistanceFrom (lastMousePosition) > quickMoveDistance;
    lastMousePosition = mousePosition;

    // The component is compared too, so moving between two components with the same text counts as
    // a change.
    const bool tipChanged = tip != lastTipUnderMouse || component != lastComponentUnderMouse.getComponent();
    const auto now = juce::Time::getApproximateMillisecondCounter();

    lastComponentUnderMouse = component;
    lastTipUnderMouse = tip;

    // Each of these restarts the delay. A change seen at 1000 ms cannot show in that same look;
    // the next one, about 123 ms later, is past 1005 and may.
    if (tipChanged || dismissalMouseEventOccurred || movedQuickly)
        lastChangeTime = now;

    // After a click the tip stays away until the mouse leaves the spot where the button went down;
    // lastMousePosition already holds the current position here.
    const auto showIfNotJustClicked = [&]
    {
        if (source.getLastMouseDownPosition() != lastMousePosition)
            showTip (mousePosition.roundToInt(), *component, tip);
    };

    // With a tip hidden at 2000 ms, a new one at 2300 shows without delay, while at 2600 it has to
    // wait for the mouse to settle.
    if (isVisible() || now < lastHideTime + recentlyHiddenMilliseconds)
    {
        if (component == nullptr || dismissalMouseEventOccurred || tip.isEmpty())
            hideShownTip();
        else if (tipChanged)
            showIfNotJustClicked();
    }
    else if (component != nullptr && tip.isNotEmpty() && tip != shownTip
             && now > lastChangeTime + (juce::uint32) tipDelayMilliseconds)
    {
        showIfNotJustClicked();
    }
}

void FloxToolTipWindow::showTip (juce::Point<int> mousePosition, juce::Component& component, const juce::String& tip)
{
    // Recorded before displaying, so the delayed branch does not show the same text again until
    // hideShownTip clears it.
    shownTip = tip;
    dismissalMouseEventOccurred = false;

    const auto position = getTipPosition (mousePosition, &component);
    displayTip (position, tip);

    // The look-and-feel sizes the tip but puts it beside the point, away from the screen's centre:
    // the tip's corner goes to the point itself.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (position);
    setBounds (placeTip (position, getBounds(), display != nullptr ? display->userArea : getBounds()));
}

juce::Rectangle<int> FloxToolTipWindow::placeTip (juce::Point<int> position, juce::Rectangle<int> tipBounds,
                                                  juce::Rectangle<int> screenArea)
{
    // A tip 100 wide placed at x 1900 on a screen area 1920 wide moves back to x 1820.
    return tipBounds.withPosition (position).constrainedWithin (screenArea);
}

void FloxToolTipWindow::hideShownTip()
{
    // Only a visible tip renews the time: this also runs on looks with nothing shown, which would
    // otherwise extend the 500 ms without end.
    if (isVisible())
        lastHideTime = juce::Time::getApproximateMillisecondCounter();

    shownTip.clear();
    dismissalMouseEventOccurred = false;
    hideTip();
}

void FloxToolTipWindow::mouseDown (const juce::MouseEvent&)
{
    if (isVisible())
        dismissalMouseEventOccurred = true;
}

void FloxToolTipWindow::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&)
{
    if (isVisible())
        dismissalMouseEventOccurred = true;
}

//==============================================================================
void hideToolTips()
{
    if (auto* window = FloxToolTipWindow::getInstanceWithoutCreating())
        window->stopTips();
}

void restartToolTips()
{
    if (auto* window = FloxToolTipWindow::getInstanceWithoutCreating())
        window->restartTips();
}

} // namespace flox
