/*
 * Draws a cover over a component that does not own it, and manages its lifetime. attachTo links
 * the two and starts listening, and the destructor undoes both, whether the picker deletes the
 * overlay or the component's own deletion does.
 */
#include "Flox/Utilities/WidgetPickerOverlay.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/Widget.h"

namespace flox
{

WidgetPickerOverlay::WidgetPickerOverlay (WidgetPickerCallback& pickerCallback)
    : callback (pickerCallback)
{
    setInterceptsMouseClicks (true, false);
}

WidgetPickerOverlay::~WidgetPickerOverlay()
{
    if (covered != nullptr)
    {
        covered->removeComponentListener (this);
        covered->removeChildComponent (this);
    }
}

// Call it once per overlay: covered holds a single component, and the destructor detaches from
// that one only.
void WidgetPickerOverlay::attachTo (juce::Component& component)
{
    covered = &component;
    setBounds (0, 0, component.getWidth(), component.getHeight());
    component.addAndMakeVisible (this);
    toFront (false);
    component.addComponentListener (this);
}

void WidgetPickerOverlay::componentBeingDeleted (juce::Component&)
{
    // The covered component goes away while picking: the overlay, which it does not own, goes with it.
    delete this;
}

void WidgetPickerOverlay::paint (juce::Graphics& g)
{
    if (callback.highlightsWidget())
    {
        // The skin's selection colour; its default while no look-and-feel of the library sets it.
        const auto colourId = (int) FloxLookAndFeel::selectionColourId;
        // Asked before findColour, because a look-and-feel that does not know the colour would
        // answer black.
        const auto selection = isColourSpecified (colourId) || getLookAndFeel().isColourSpecified (colourId)
                                 ? findColour (colourId)
                                 : juce::Colour::fromFloatRGBA (171.0f / 255.0f, 218.0f / 255.0f, 77.0f / 255.0f, 1.0f);
        g.fillAll (selection.withAlpha (0.3f));
    }

    // The frame is drawn whether or not the overlay is filled, and after the fill so that it lies
    // on top.
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.drawRect (getLocalBounds(), 3);
}

juce::MouseCursor WidgetPickerOverlay::getMouseCursor()
{
    return callback.getMouseCursor();
}

juce::String WidgetPickerOverlay::getTooltip()
{
    return callback.getTooltip (Widget::findFromComponent (getParentComponent()));
}

} // namespace flox
