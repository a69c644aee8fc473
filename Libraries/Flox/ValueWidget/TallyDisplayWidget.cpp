/*
 * Lights or darkens a two-frame image after an on/off target, repainting on each target change or
 * update and registering the skin as its one variable of its own.
 */
#include "Flox/ValueWidget/TallyDisplayWidget.h"

namespace flox
{

TallyDisplayWidget::TallyDisplayWidget()
    : ImageDrivenWidget ("tallydisplay2.png")
{
}

TallyDisplayWidget::TallyDisplayWidget (zek::Object* target)
    : TallyDisplayWidget()
{
    if (target != nullptr)
        setTarget (target, true);
}

TallyDisplayWidget::~TallyDisplayWidget() = default;

int TallyDisplayWidget::getFrameIndex (int)
{
    // The target is tested first, so getValue() is not called without one; && binds tighter than
    // the conditional, so both tests together choose the frame.
    return hasTarget() && getValue() ? 1 : 0;
}

void TallyDisplayWidget::targetChanged()
{
    repaint();
}

void TallyDisplayWidget::updateTarget()
{
    ImageDrivenWidget::updateTarget();
    // Without a target nothing reaches targetChanged(), yet the frame changes.
    repaint();
}

//==============================================================================
TallyDisplayWidgetClass::TallyDisplayWidgetClass()
    : CppClassOf ({ "BooleanValueWidget", false, { { "target", "Boolean" } },
                    { ZEK_VARIABLE (TallyDisplayWidget, skin, "SkinBitmap", false, { { "default", "\"tallydisplay2.png\"" } }) } })
{
}

} // namespace flox
