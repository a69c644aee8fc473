#pragma once

#include "Flox/Utilities/ImageButtonStyle.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/** An image button style with a label: its justification, margin (1) and font size (12). */
class LabeledImageButtonStyle : public ImageButtonStyle
{
public:
    explicit LabeledImageButtonStyle (const juce::String& imagePath = {});

    zek::Justification justification;
    zek::StrictlyPositiveInteger margin;
    zek::StrictlyPositiveInteger fontSize;
};

/** The meta-class "LabeledImageButtonStyle": justification, margin (default 1) and fontSize (default 12)
    after the variables of ImageButtonStyle. */
class LabeledImageButtonStyleClass : public zek::CppClassOf<LabeledImageButtonStyle, LabeledImageButtonStyleClass>
{
public:
    LabeledImageButtonStyleClass();
};

} // namespace flox
