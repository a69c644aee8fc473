#pragma once

#include "Flox/Application/Tests/FloxTestSupport.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace flox::test
{

/** Opaque, clearly different colours for the frames of a strip: frame i is filled with frameColour (i). */
inline juce::Colour frameColour (int index)
{
    static const juce::Colour colours[] = { juce::Colour (0xff2040c0), juce::Colour (0xff20c040),
                                            juce::Colour (0xffc02040), juce::Colour (0xffc0c020),
                                            juce::Colour (0xff20c0c0), juce::Colour (0xffc020c0),
                                            juce::Colour (0xff808080), juce::Colour (0xffe0e0e0) };
    return colours[index % 8];
}

/** The colour a test canvas starts with. */
inline const juce::Colour canvasColour (0xff000000);

/** The object model with the library "Flox", and a standard skins folder of its own for each test,
    into which the test writes its images. */
class SkinFolderTest : public FloxModelTest
{
protected:
    SkinFolderTest()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("SkinFolderTest-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        folder.createDirectory();
        setStandardSkinsFolder (folder);
    }

    ~SkinFolderTest() override
    {
        setStandardSkinsFolder ({});
        SkinImageCache::clear();
        folder.deleteRecursively();
    }

    /** Writes a strip of numFrames frames of frameWidth by frameHeight, frame i in frameColour (i). */
    juce::File writeStrip (const juce::String& path, int numFrames, int frameWidth, int frameHeight, bool vertical,
                           bool alpha = true)
    {
        juce::Image strip (alpha ? juce::Image::ARGB : juce::Image::RGB,
                           vertical ? frameWidth : frameWidth * numFrames,
                           vertical ? frameHeight * numFrames : frameHeight, true);

        for (int i = 0; i < numFrames; ++i)
            strip.clear (vertical ? juce::Rectangle<int> (0, i * frameHeight, frameWidth, frameHeight)
                                  : juce::Rectangle<int> (i * frameWidth, 0, frameWidth, frameHeight),
                         frameColour (i));

        return writeImage (path, strip);
    }

    /** Writes an image as a PNG file of the skin folder. */
    juce::File writeImage (const juce::String& path, const juce::Image& image)
    {
        auto file = folder.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return file;
    }

    /** An opaque canvas filled with canvasColour. */
    static juce::Image makeCanvas (int width = 64, int height = 64)
    {
        juce::Image canvas (juce::Image::ARGB, width, height, true);
        canvas.clear (canvas.getBounds(), canvasColour);
        return canvas;
    }

    /** Paints the component and its children into an image of its size over canvasColour. */
    static juce::Image snapshot (juce::Component& component)
    {
        auto canvas = makeCanvas (component.getWidth(), component.getHeight());
        juce::Graphics g (canvas);
        component.paintEntireComponent (g, true);
        return canvas;
    }

    /** True when every pixel of the canvas outside area still has canvasColour. */
    static bool untouchedOutside (const juce::Image& canvas, juce::Rectangle<int> area)
    {
        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x)
                if (! area.contains (x, y) && canvas.getPixelAt (x, y) != canvasColour)
                    return false;

        return true;
    }

    juce::File folder;
};

} // namespace flox::test
