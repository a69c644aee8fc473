#pragma once

#include "Flox/Utilities/FloxButton.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    The triangle that collapses and expands a row: a toggle button kept equal to a Boolean. A click
    writes its state to the Boolean; a change of the Boolean elsewhere sets its state without a click
    notification. Directions are those of FloxLookAndFeel::drawTriangle (0 up, 1 right, 2 down,
    3 left); table rows use 1 collapsed and 2 expanded. Once the Boolean is destroyed the button
    keeps its state and writes it nowhere.
*/
class ExpandButton : public FloxButton<juce::Button>,
                     public zek::View
{
public:
    ExpandButton (zek::Boolean* target, int collapsedDirection, int expandedDirection);
    ~ExpandButton() override;

    zek::WeakPointer<zek::Boolean> expanded;
    const int collapsedDirection;
    const int expandedDirection;

    void objectChanged (zek::Object& object, zek::Object& changedObject) override;

protected:
    void clicked() override;
    void paintButton (juce::Graphics& g, bool mouseOver, bool pressed) override;
};

} // namespace flox
