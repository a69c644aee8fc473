#include "Flox/Utilities/NoTargetWidget.h"

namespace flox
{

NoTargetWidget::NoTargetWidget (Widget* owner)
    : ownerValueWidget (owner)
{
}

NoTargetWidget::~NoTargetWidget() = default;

juce::String NoTargetWidget::getTooltip()
{
    if (ownerValueWidget != nullptr && ownerValueWidget->caption.getValue().isNotEmpty())
        return ownerValueWidget->caption.getValue() + ": no target";

    return "No target";
}

void NoTargetWidget::paint (juce::Graphics& g)
{
    DecoratorLayout::paint (g);

    g.setColour (findColour (juce::GroupComponent::outlineColourId).withMultipliedAlpha (0.5f));
    g.drawRect (getLocalBounds());
}

} // namespace flox
