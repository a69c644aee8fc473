#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"

#include <juce_graphics/juce_graphics.h>

namespace flox
{

//==============================================================================
/**
    A named image of the skin (bitmapPath, relative to the standard skins folder) stretched to fill
    a rectangle: the gradients of gradient widgets. Not a skin bitmap: it has no frames, and it
    reads its image only in reload(), which runs whenever bitmapPath changes (also by loading or
    copying) and when the bitmap is made with a path. Message thread only.
*/
class GradientBitmap : public zek::Object
{
public:
    GradientBitmap();
    explicit GradientBitmap (const juce::String& path);

    zek::StringObject bitmapPath;

    /** Draws the image stretched into (x, y, width, height). Without an image, the skin's red "X"
        placeholder in a box of the stored size (0 x 0 while no image is loaded: nothing shows). */
    void paint (juce::Graphics& g, int x, int y, int width, int height);

    /** Drops the image, then reads the image of bitmapPath (none for an empty path or a missing
        or unreadable file) and keeps its size. */
    void reload();

    /** Drops the image; the stored size becomes 0 x 0. */
    void releaseImage();

    /** The image (null when none) and its stored size. */
    const juce::Image& getImage() const noexcept    { return image; }
    int getImageWidth() const noexcept              { return imageWidth; }
    int getImageHeight() const noexcept             { return imageHeight; }

    /** A new path reloads. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

private:
    juce::Image image;
    int imageWidth = 0;
    int imageHeight = 0;
};

/** The meta-class "GradientBitmap": one variable, bitmapPath (String). */
class GradientBitmapClass : public zek::CppClassOf<GradientBitmap, GradientBitmapClass>
{
public:
    GradientBitmapClass();
};

} // namespace flox
