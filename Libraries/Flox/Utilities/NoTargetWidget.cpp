#include "Flox/Utilities/NoTargetWidget.h"

#include "Flox/Core/ObjectValueWidget.h"

namespace flox
{

NoTargetWidget::NoTargetWidget (ObjectValueWidget* valueWidget)
{
    if (valueWidget == nullptr)
        return;

    // The class names what its widgets take; a widget of a class that says nothing takes what its
    // attachable part expects.
    if (auto* cls = valueWidget->getClass())
        expectedClass = cls->getClassAttribute ("target", nullptr);

    if (expectedClass == nullptr)
        expectedClass = valueWidget->getTargetClass();

    setTarget (valueWidget->getTarget(), true);
    content.set (valueWidget, true);
}

NoTargetWidget::~NoTargetWidget()
{
    detachFromAll();
}

ObjectValueWidget* NoTargetWidget::getValueWidget() const
{
    return dynamic_cast<ObjectValueWidget*> (content.get());
}

//==============================================================================
juce::String NoTargetWidget::getMessage()
{
    if (auto* target = getTarget())
    {
        auto* targetClass = target->getClass();

        if (targetClass != nullptr && expectedClass != nullptr
             && targetClass != expectedClass && ! targetClass->inheritsFrom (expectedClass))
            return "Bad type of target (target is " + target->getClassName()
                     + ", expected " + expectedClass->getClassExpressionText() + ")";
    }

    if (expectedClass != nullptr)
        return "No target attached (expected " + expectedClass->getClassExpressionText() + ")";

    return "No target attached";
}

juce::String NoTargetWidget::getTooltip()
{
    return "Widget not loaded - " + getMessage();
}

void NoTargetWidget::paint (juce::Graphics& g)
{
    DecoratorLayout::paint (g);

    const auto clampSize = [] (int size) { return size > 2 * messageMargin ? size - 2 * messageMargin : 0; };
    const juce::Rectangle<int> area (messageMargin, messageMargin,
                                     clampSize (getWidth()), clampSize (getHeight()));

    // In the label text colour, not in whatever colour the background painting left: a uniform
    // background leaves its own, in which the message would not show.
    g.setColour (findColour (juce::Label::textColourId));
    g.drawFittedText (getMessage(), area, juce::Justification::centred, maximumMessageLines, 0.9f);
}

void NoTargetWidget::computeDefaultSize (int& width, int& height)
{
    width = 60;
    height = 20;
}

void NoTargetWidget::initializeContent()
{
}

void NoTargetWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Not the decorator's: it would put the value widget over the message.
    CompositeWidget::variableChanged (variable, changedObject);
}

//==============================================================================
void NoTargetWidget::targetChanged()
{
    if (replaceByValueWidget())
        return;   // this placeholder is gone

    repaint();
}

void NoTargetWidget::updateTarget()
{
    synchronizeTarget();

    if (hasTarget())
        targetChanged();
}

bool NoTargetWidget::replaceByValueWidget()
{
    auto* target = getTarget();

    if (target == nullptr || expectedClass == nullptr || target->getClass() != expectedClass)
        return false;

    auto* owner = dynamic_cast<zek::ObjectOwnedPointer*> (getParent());

    if (owner == nullptr || owner->get() != this)
        return false;

    if (auto* valueWidget = getValueWidget())
    {
        // Attached before it moves, so that it shows the target as soon as its new owner builds it.
        valueWidget->setTarget (target, false);
        valueWidget->updateTarget();
    }

    // The content lets the widget go without destroying it; the owner then holds it in place of
    // this placeholder, whose last reference goes with that: nothing of this object may be touched
    // after owner->set.
    auto* widget = content.release();
    owner->set (widget, true);
    return true;
}

} // namespace flox
