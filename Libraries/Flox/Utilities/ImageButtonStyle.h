#pragma once

#include "Flox/Utilities/ButtonStyle.h"

namespace flox
{

//==============================================================================
/** A button style that shows a skin image (its path is the button's), with an optional overlay image. */
class ImageButtonStyle : public ButtonStyle
{
public:
    explicit ImageButtonStyle (const juce::String& imagePath = {});

    zek::StringObject overlay;

    bool hasDefaultContent() override;
    void setContent (const juce::String& content) override;
    void paintContent (juce::Graphics& g, int state, bool dimmed) override;
};

/** The meta-class "ImageButtonStyle": overlay (String) after the variables of ButtonStyle. */
class ImageButtonStyleClass : public zek::CppClassOf<ImageButtonStyle, ImageButtonStyleClass>
{
public:
    ImageButtonStyleClass();
};

} // namespace flox
