#pragma once

#include "Flox/Utilities/ImageButtonStyle.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/**
    An image button style with a label: the button's caption, else the style's customTooltip. With
    the justification middleLeft, middleRight, bottomLeft or bottomRight the label sits beside the
    icon; with any other, under it. Variables: justification, margin (1) and font size (12).
*/
class LabeledImageButtonStyle : public ImageButtonStyle
{
public:
    LabeledImageButtonStyle();

    zek::Justification justification;
    zek::StrictlyPositiveInteger margin;
    zek::StrictlyPositiveInteger fontSize;

    /** The button's caption when set, else customTooltip. */
    juce::String getLabel();
    /** Whether the label is placed beside the icon (else under it). */
    bool isLabelBesideIcon() const noexcept;

    //==============================================================================
    /** The icon's size grown by the label: beside it, the label's width plus twice the margin and 20
        pixels more, at least the font's height; under it, the font's height and three margins more,
        at least the label's width plus twice the margin. */
    void getPreferredSize (int& width, int& height) override;
    /** The icon, then the label in grey (white when hovered, pressed or dimmed), scaled down together
        when the button is smaller than they need; translucent when dimmed. */
    void paintContent (juce::Graphics& g, int state, bool dimmed) override;

    /** The font size, margin and justification change the button's size and look. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
};

/** The meta-class "LabeledImageButtonStyle": justification, margin (default 1) and fontSize (default 12)
    after the variables of ImageButtonStyle. */
class LabeledImageButtonStyleClass : public zek::CppClassOf<LabeledImageButtonStyle, LabeledImageButtonStyleClass>
{
public:
    LabeledImageButtonStyleClass();
};

} // namespace flox
