/*
 * Draws one frame of a skin image at its natural size in the middle of the widget, optionally
 * faded.
 */
#include "Flox/Static/ImageWidget.h"

namespace flox
{

ImageWidget::ImageWidget (const juce::String& imagePath)
    : ImageDrivenWidget (imagePath)
{
    semiTransparent.setParent (this);
}

int ImageWidget::getFrameIndex (int /*numFrames*/)
{
    return 1;
}

void ImageWidget::paint (juce::Graphics& g)
{
    LegacyWidget::paint (g);

    // The frame count and sizes read below depend on the image being loaded.
    skin.ensureLoaded();

    if (skin.getNumFrames() <= 0 || ! skin.getImage().isValid())
        return;

    // A 40-pixel frame in a widget 100 wide starts at 30; a 140-pixel frame starts at -20 and
    // overhangs both sides equally.
    const int x = (getWidth() - skin.getFrameWidth()) / 2;
    const int y = (getHeight() - skin.getFrameHeight()) / 2;
    skin.drawFrame (g, getFrameIndex (skin.getNumFrames()), x, y, semiTransparent.getValue() ? 0.5f : 1.0f);
}

void ImageWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The variable is recognised by its address, and the base class is still told of the change.
    if (&variable == &semiTransparent)
        repaint();

    ImageDrivenWidget::variableChanged (variable, changedObject);
}

ImageWidgetClass::ImageWidgetClass()
    : CppClassOf ({ "LegacyWidget", false, {}, {
        ZEK_VARIABLE (ImageWidget, skin, "SkinBitmap", false),
        ZEK_VARIABLE (ImageWidget, semiTransparent, "Boolean", false) } })
{
}

} // namespace flox
