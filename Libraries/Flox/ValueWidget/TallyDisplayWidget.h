#pragma once

#include "Flox/Core/BooleanValueWidget.h"
#include "Flox/Utilities/ImageDrivenWidget.h"

namespace flox
{

//==============================================================================
/**
    A tally light over an on/off value: frame 1 of its two-frame skin while the target is on, frame 0
    while it is off or there is no target. It only shows the value and never writes it.

    Variables, after those of ObjectValueWidget: skin (SkinBitmap, "tallydisplay2.png"). Message
    thread only.
*/
class TallyDisplayWidget : public ImageDrivenWidget<BooleanValueWidget>
{
public:
    TallyDisplayWidget();
    /** target (may be null) becomes the target at once. */
    explicit TallyDisplayWidget (zek::Object* target);
    ~TallyDisplayWidget() override;

    /** 1 with a target that is on, else 0. */
    int getFrameIndex (int numFrames) override;
    /** Repaints. */
    void targetChanged() override;
    /** The attachable's update, then a repaint, also when the target went away. */
    void updateTarget() override;
};

/** The meta-class "TallyDisplayWidget": base "BooleanValueWidget", concrete, "target" Boolean; skin. */
class TallyDisplayWidgetClass : public zek::CppClassOf<TallyDisplayWidget, TallyDisplayWidgetClass>
{
public:
    TallyDisplayWidgetClass();
};

} // namespace flox
