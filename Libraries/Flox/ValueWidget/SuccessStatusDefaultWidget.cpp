/*
 * Shows a success status as one frame of an icon strip: the state picks the frame, the message
 * becomes the tooltip, and a change of status or target ends in a repaint.
 */
#include "Flox/ValueWidget/SuccessStatusDefaultWidget.h"

namespace flox
{

const char* const SuccessStatusDefaultWidget::defaultSkinPath = "Enumeration/SuccessState-3.png";

SuccessStatusDefaultWidget::SuccessStatusDefaultWidget()
    : ImageDrivenWidget (juce::String())
{
}

SuccessStatusDefaultWidget::SuccessStatusDefaultWidget (zek::SuccessStatus* target)
    : SuccessStatusDefaultWidget()
{
    if (target != nullptr)
        setTarget (target, true);
}

SuccessStatusDefaultWidget::~SuccessStatusDefaultWidget() = default;

int SuccessStatusDefaultWidget::getFrameIndex (int numFrames)
{
    auto* status = getTypedTarget();

    if (status == nullptr)
        return 0;

    // With three frames, state 2 gives frame 2; with only two it is held to frame 1. For numFrames
    // 0 the inner jmax keeps the upper limit at 0, not -1, which would lie below the lower limit.
    return juce::jlimit (0, juce::jmax (0, numFrames - 1), (int) status->getState());
}

juce::String SuccessStatusDefaultWidget::getTooltip()
{
    auto* status = getTypedTarget();
    return status != nullptr ? status->getMessage() : juce::String();
}

void SuccessStatusDefaultWidget::initializeContent()
{
    skin.ensureLoaded();

    // Asked only after ensureLoaded(), since the answer depends on that load.
    if (! skin.getImage().isValid())
        skin.bitmapPath.setValue (defaultSkinPath);

    setWantsKeyboardFocus (false);
    ImageDrivenWidget::initializeContent();
}

void SuccessStatusDefaultWidget::targetChanged()
{
    repaint();
}

void SuccessStatusDefaultWidget::updateTarget()
{
    ImageDrivenWidget::updateTarget();
    // Without a target nothing reaches targetChanged(), yet the frame changes.
    repaint();
}

} // namespace flox
