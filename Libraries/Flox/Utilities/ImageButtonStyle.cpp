#include "Flox/Utilities/ImageButtonStyle.h"

namespace flox
{

ImageButtonStyle::ImageButtonStyle (const juce::String& path)
    : overlay (path)
{
    overlay.setParent (this);
}

bool ImageButtonStyle::hasDefaultContent()
{
    return overlay.getValue().isEmpty();
}

void ImageButtonStyle::setContent (const juce::String& content)
{
    overlay.setValue (content);
}

void ImageButtonStyle::paintContent (juce::Graphics&, int, bool)
{
}

ImageButtonStyleClass::ImageButtonStyleClass()
    : CppClassOf ({ "ButtonStyle", false, {}, { ZEK_VARIABLE (ImageButtonStyle, overlay, "String", false) } })
{
}

} // namespace flox
