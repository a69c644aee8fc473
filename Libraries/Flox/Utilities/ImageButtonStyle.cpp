#include "Flox/Utilities/ImageButtonStyle.h"

namespace flox
{

ImageButtonStyle::ImageButtonStyle (const juce::String& path)
    : imagePath (path)
{
    overlay.setParent (this);
}

ImageButtonStyleClass::ImageButtonStyleClass()
    : CppClassOf ({ "ButtonStyle", false, {}, { ZEK_VARIABLE (ImageButtonStyle, overlay, "String", false) } })
{
}

} // namespace flox
