#pragma once

#include "Zek/Atomic/StringObject.h"
#include "Zek/Core/Class.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace flox
{

//==============================================================================
/**
    An image of the skin, named by a path relative to the standard skins folder (or absolute). Its
    one declared variable is bitmapPath (String); in State it is written as its bare path.

    The image is loaded at first use through the skin image cache, so bitmaps of one file share one
    decoded image; a missing image is looked for again at every use. One file may hold a strip of
    equally sized frames, read from its name: "button-3.png" has 3 frames side by side,
    "slider-5v.png" 5 frames stacked, "logo.png" one (an absolute path always has one).

    Every drawing goes through the bitmap's transform (identity unless set), applied to the drawing
    coordinates: a mirroring about the middle of a button shows an arrow image the other way round.
    The transform is neither saved nor compared; a copy takes it.

    Every bitmap alive is listed, so that the whole skin, or every bitmap of one file, can be read
    from disk again and repainted. Message thread only.
*/
class SkinBitmap : public zek::Object
{
public:
    explicit SkinBitmap (const juce::String& path = {});
    ~SkinBitmap() override;

    zek::StringObject bitmapPath;

    //==============================================================================
    /** Loads the image when none is held. */
    void ensureLoaded();
    /** Drops the image and loads it again, cutting the frames. */
    void loadImage();
    /** Drops the image; the frame count and size become 0. */
    void unloadImage();

    /** The whole image (all frames); null when it cannot be loaded. */
    const juce::Image& getImage();
    /** False only for an image without alpha channel; true also while nothing loads. */
    bool hasAlphaChannel();

    /** The frames and their layout, after ensureLoaded (0 while nothing is loaded). */
    int getNumFrames() const noexcept                   { return numFrames; }
    int getFrameWidth() const noexcept                  { return frameWidth; }
    int getFrameHeight() const noexcept                 { return frameHeight; }
    /** zek::Orientation::horizontal (frames side by side, the first value) or vertical (stacked). */
    int getOrientation() const noexcept                 { return orientation; }
    const std::vector<juce::Image>& getFrames() const noexcept   { return frames; }

    //==============================================================================
    /** Draws the whole image, all frames, unscaled with its top-left corner at (x, y). */
    virtual void draw (juce::Graphics& g, int x, int y);
    /** Draws a width-by-height region of one frame (source position relative to the frame, not
        clipped to it), unscaled, at (destX, destY). Without an image, a red "X" fills that box. */
    void drawFrameRegion (juce::Graphics& g, int frameIndex, int destX, int destY,
                          int sourceX, int sourceY, int width, int height);
    /** Draws one whole frame, unscaled, at (x, y). Any opacity other than exactly 1 draws the frame
        greyed (each pixel the mean of its red, green and blue) at that opacity. */
    void drawFrame (juce::Graphics& g, int frameIndex, int x, int y, float opacity);

    /** The transform every drawing of the bitmap goes through; identity by default. */
    void setTransform (const juce::AffineTransform& newTransform)  { transform = newTransform; }
    const juce::AffineTransform& getTransform() const noexcept      { return transform; }

    /** Reads every live bitmap from its file again and repaints the widgets that show them. */
    static void reloadAll();
    /** Reads this bitmap and every live bitmap of the same path from the file again and repaints. */
    void reload();

    /** The bitmaps alive, in the order of construction. */
    static const std::vector<SkinBitmap*>& getLiveSkinBitmaps() noexcept;

    //==============================================================================
    /** The target takes the path (reloading it), then shares this bitmap's image and frames. */
    bool copyTo (zek::Object& target) const override;
    /** Writes the path as a bare string. */
    void exportTo (zek::ObjectExporter& exporter) const override;
    /** Reads a bare string into the path, which reloads the image; false when the State is no string. */
    bool load (zek::ObjectImporter& importer) override;
    /** A new path loads the new image at once. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

protected:
    /** The object form of a bitmap (a version and its variables), for subclasses that keep it. */
    void exportAsObject (zek::ObjectExporter& exporter) const;
    bool loadAsObject (zek::ObjectImporter& importer);

private:
    juce::Image image;
    std::vector<juce::Image> frames;
    int numFrames = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int orientation = zek::Orientation::horizontal;
    juce::AffineTransform transform;

    int clampFrameIndex (int frameIndex) const noexcept;
    void repaintWidget();
    static void drawPlaceholder (juce::Graphics& g, int x, int y, int width, int height);
};

/** The meta-class "SkinBitmap": one variable, bitmapPath (String); creates a bitmap with an empty path. */
class SkinBitmapClass : public zek::CppClassOf<SkinBitmap, SkinBitmapClass>
{
public:
    SkinBitmapClass();
};

} // namespace flox
