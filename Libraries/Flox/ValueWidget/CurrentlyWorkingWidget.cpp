/*
 * Shows an animation while a Boolean target is true and only the background otherwise. Updates and
 * changes of the target both end in updateAnimation(), which starts or stops the skin through its
 * frame rate, while paint() asks the target afresh, so no separate working flag has to be kept in
 * step.
 */
#include "Flox/ValueWidget/CurrentlyWorkingWidget.h"

#include "Flox/Utilities/UniformWidgetBackground.h"

namespace flox
{

CurrentlyWorkingWidget::CurrentlyWorkingWidget()
    : skin ({}, 50)
{
    skin.setParent (this);
    skin.bitmapPath.setValue ("working-8.png");
    background.set (new UniformWidgetBackground (juce::Colour (14, 14, 14)), false);
}

CurrentlyWorkingWidget::~CurrentlyWorkingWidget() = default;

bool CurrentlyWorkingWidget::isWorking()
{
    auto* target = getTypedTarget();
    return target != nullptr && target->getValue();
}

void CurrentlyWorkingWidget::computeDefaultSize (int& width, int& height)
{
    // The frame size comes from the bitmap, so loading has to precede both reads.
    skin.ensureLoaded();
    width = skin.getFrameWidth();
    height = skin.getFrameHeight();
}

void CurrentlyWorkingWidget::paint (juce::Graphics& g)
{
    ValueWidget::paint (g);

    if (isWorking())
        skin.draw (g, 0, 0);
}

void CurrentlyWorkingWidget::updateTarget()
{
    ValueWidget::updateTarget();
    updateAnimation();
}

void CurrentlyWorkingWidget::targetChanged()
{
    updateAnimation();
}

void CurrentlyWorkingWidget::updateAnimation()
{
    const bool on = isWorking();

    // The old rate still tells whether the animation was running, so this test must come before
    // the assignment below. Going from true to false finds 10 here and repaints once; a further
    // false finds 0 and does nothing.
    if (skin.fps.getValue() != 0 && ! on)
        repaint();

    skin.fps.setValue (on ? 10 : 0);
}

//==============================================================================
CurrentlyWorkingWidgetClass::CurrentlyWorkingWidgetClass()
    : CppClassOf ({ "ValueWidget(Boolean)", false, {},
                    { ZEK_VARIABLE (CurrentlyWorkingWidget, skin, "AnimatedSkinBitmap", false) } })
{
}

} // namespace flox
