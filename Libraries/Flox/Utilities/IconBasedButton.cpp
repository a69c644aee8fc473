/*
 * Wraps a loaded skin image in a drawable and hands it to JUCE, which copies it, so the temporary
 * owner can go right after the call.
 */
#include "Flox/Utilities/IconBasedButton.h"

#include "Flox/Utilities/SkinFiles.h"

namespace flox
{

std::unique_ptr<juce::Drawable> IconBasedButton::makeSkinDrawable (const juce::String& path)
{
    auto image = loadSkinImage (path);

    if (! image.isValid())
        return nullptr;

    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage (image);
    return drawable;
}

IconBasedButton::IconBasedButton (const juce::String& tooltip, const juce::String& iconName, int /*iconSize*/)
    : FloxButton (tooltip, juce::DrawableButton::ImageOnButtonBackground)
{
    setEdgeIndent (2);
    setTooltip (tooltip);

    // An empty name leaves the image to a subclass, as GlyphBasedButton does; a failed load skips
    // setImages, which needs a normal image.
    if (iconName.isNotEmpty())
        if (auto normal = makeSkinDrawable (iconName))
            setImages (normal.get());
}

IconBasedButton::IconBasedButton (const juce::String& iconName, int iconSize)
    : FloxButton (iconName, juce::DrawableButton::ImageFitted)
{
    setEdgeIndent (2);
    // No normal image is set yet, so a failed load makes setIcon leave the button as it is.
    setIcon (iconName, iconSize);
}

void IconBasedButton::setIcon (const juce::String& iconName, int /*iconSize*/)
{
    auto image = makeSkinDrawable (iconName);

    // A button without images keeps none (JUCE wants a normal image whenever images are set).
    if (image != nullptr || getNormalImage() != nullptr)
        setImages (image.get(), image.get());
}

} // namespace flox
