#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace flox
{

//==============================================================================
/** A resizable corner that answers the mouse over its whole rectangle, not only over JUCE's corner
    triangle. */
class ResizableCornerComponentWithFullSizeHitTest : public juce::ResizableCornerComponent
{
public:
    using juce::ResizableCornerComponent::ResizableCornerComponent;

    bool hitTest (int x, int y) override     { return juce::Component::hitTest (x, y); }
};

} // namespace flox
