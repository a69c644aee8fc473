#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/ImageDrivenWidget.h"
#include "Zek/Network/SuccessStatus.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a success status: an icon showing success, warning or error, one frame
    each of a three-frame skin strip (frame = the status's state, the first frame without a target),
    with the status's message as its tooltip (empty without a target). It only shows: it takes no
    keyboard focus and never writes to the target.

    The skin is not a variable. Its path starts empty; at an initialization where no image loads
    from the current path, the path becomes "Enumeration/SuccessState-3.png", so a path set
    beforehand to an image that exists is kept. Message thread only.
*/
class SuccessStatusDefaultWidget : public ImageDrivenWidget<ValueWidget<zek::SuccessStatus>>,
                                   public juce::TooltipClient
{
public:
    SuccessStatusDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit SuccessStatusDefaultWidget (zek::SuccessStatus* target);
    ~SuccessStatusDefaultWidget() override;

    /** The strip every status shows unless its skin names another image that loads. */
    static const char* const defaultSkinPath;

    /** The status's state (0 success, 1 warning, 2 error) with a target, else 0. */
    int getFrameIndex (int numFrames) override;
    /** The status's message with a target, else empty. */
    juce::String getTooltip() override;

    /** Settles the skin path (see the class), no keyboard focus, then the value widget's initialization. */
    void initializeContent() override;
    /** Repaints: a new target, and every change of the target status (which reaches here). */
    void targetChanged() override;
    /** The attachable's update, then a repaint, also when the target went away. */
    void updateTarget() override;
};

/** The meta-class "SuccessStatusDefaultWidget": base "ValueWidget(SuccessStatus)", concrete, no
    attributes or variables. */
class SuccessStatusDefaultWidgetClass : public zek::CppClassOf<SuccessStatusDefaultWidget, SuccessStatusDefaultWidgetClass>
{
public:
    SuccessStatusDefaultWidgetClass() : CppClassOf ({ "ValueWidget(SuccessStatus)", false }) {}
};

} // namespace flox
