#pragma once

#include "Flox/Core/ObjectMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/** The default menu of the target of the value widget that encloses component (see
    findEnclosingValueWidget), counted once for the caller; null outside a value widget, without a
    target or without a menu. */
ObjectMenu* createFloxButtonMenu (juce::Component& component);

/** Shows createFloxButtonMenu's menu at the mouse, for the enclosing value widget; nothing when there
    is none. */
void showFloxButtonMenu (juce::Component& component);

//==============================================================================
/**
    A plain JUCE button (T is juce::Button or juce::DrawableButton) used inside widgets: a right click
    does not click it but opens the context menu of the value widget that contains it. A left click
    is T's own. The tooltip is the JUCE button's own settable tooltip.

    Message thread only.
*/
template <class T>
class FloxButton : public T
{
public:
    using T::T;

protected:
    /** A click with the right mouse button does nothing; any other is T's. */
    void clicked (const juce::ModifierKeys& modifiers) override
    {
        if (modifiers.isRightButtonDown())
            return;

        T::clicked (modifiers);
    }

    /** A right press leaves the button as it is: a button that clicks on the press would otherwise
        be clicked, or toggled, before any click could be refused. */
    void mouseDown (const juce::MouseEvent& event) override
    {
        if (! event.mods.isRightButtonDown())
            T::mouseDown (event);
    }

    /** Without the right button, T's handling; with it, the enclosing value widget's menu, the button
        not clicked (nor toggled). */
    void mouseUp (const juce::MouseEvent& event) override
    {
        if (! event.mods.isRightButtonDown())
        {
            T::mouseUp (event);
            return;
        }

        showFloxButtonMenu (*this);
    }
};

} // namespace flox
