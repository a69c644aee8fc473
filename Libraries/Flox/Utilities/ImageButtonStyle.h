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

    const juce::String& getImagePath() const noexcept   { return imagePath; }
    void setImagePath (const juce::String& path)        { imagePath = path; }

private:
    juce::String imagePath;
};

/** The meta-class "ImageButtonStyle": overlay (String) after the variables of ButtonStyle. */
class ImageButtonStyleClass : public zek::CppClassOf<ImageButtonStyle, ImageButtonStyleClass>
{
public:
    ImageButtonStyleClass();
};

} // namespace flox
