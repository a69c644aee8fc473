/*
 * Keeps an image and its size in step with a path variable. The constructors make the object the
 * variable's parent, so a change of path arrives in variableChanged, which reloads; paint draws
 * what the last reload left and reads no file.
 */
#include "Flox/Utilities/GradientBitmap.h"

#include "Flox/Utilities/SkinFiles.h"

namespace flox
{

GradientBitmap::GradientBitmap()
{
    bitmapPath.setParent (this);
}

GradientBitmap::GradientBitmap (const juce::String& path)
    : bitmapPath (path)
{
    bitmapPath.setParent (this);

    // The path given here is no change of the variable: without this, the image would come only
    // with the next change.
    reload();
}

void GradientBitmap::releaseImage()
{
    image = {};
    imageWidth = 0;
    imageHeight = 0;
}

void GradientBitmap::reload()
{
    // Dropped first, so that an empty path or a failed load leaves no image and 0 x 0 instead of
    // the previous picture.
    releaseImage();

    const auto& path = bitmapPath.getValue();

    if (path.isEmpty())
        return;

    image = loadSkinImage (path, false);

    if (image.isValid())
    {
        imageWidth = image.getWidth();
        imageHeight = image.getHeight();
    }
}

void GradientBitmap::paint (juce::Graphics& g, int x, int y, int width, int height)
{
    if (image.isValid())
    {
        // stretchToFit ignores proportions: a 10 x 100 image in a 200 x 20 rectangle grows 20
        // times across and shrinks to a fifth down.
        g.drawImage (image, juce::Rectangle<int> (x, y, width, height).toFloat(),
                     juce::RectanglePlacement::stretchToFit, false);
        return;
    }

    if (imageWidth <= 0 || imageHeight <= 0)
        return;

    g.setColour (juce::Colour (0xffff0000));
    g.setFont ((float) juce::jmin (imageWidth, imageHeight));
    g.drawFittedText ("X", x, y, imageWidth, imageHeight, juce::Justification::centred, 1, 1.0f);
}

void GradientBitmap::variableChanged (zek::Object& variable, zek::Object& /*changedObject*/)
{
    if (&variable == &bitmapPath)
        reload();
}

GradientBitmapClass::GradientBitmapClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (GradientBitmap, bitmapPath, "String", false) } })
{
}

} // namespace flox
