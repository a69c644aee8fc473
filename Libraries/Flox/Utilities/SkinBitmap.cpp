/*
 * Loads a skin picture by path, cuts it into equal frames and draws the whole picture, one frame
 * or a part of one. The frame count and direction come from the file name. Loading happens when
 * the path changes or, failing that, at the first call that needs the picture, through
 * ensureLoaded. Every bitmap enters itself in a shared list for its lifetime, which lets a reload
 * reach the others and repaint the widgets showing them. The list and the image state have no
 * locking, so use from several threads needs outside protection.
 */
#include "Flox/Utilities/SkinBitmap.h"

#include "Flox/Core/Widget.h"
#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <algorithm>
#include <limits>

namespace flox
{

namespace
{
    // Created on first use, so a bitmap that is itself a static object in another source file
    // finds the list ready, and the list outlives it.
    std::vector<SkinBitmap*>& liveSkinBitmaps()
    {
        static std::vector<SkinBitmap*> list;
        return list;
    }

    bool isAbsoluteSkinPath (const juce::String& path)
    {
        // "C:/a.png" counts by its second character, "\a.png" by its first; "knobs/a.png" is
        // relative. loadImage gives absolute paths a single frame.
        return path.startsWithChar ('\\') || path.startsWithChar (juce::File::getSeparatorChar())
                 || (path.length() > 1 && path[1] == ':');
    }

    // The name of an image file without its extension: after the last separator of either kind, up
    // to the last dot after it.
    juce::String fileNameWithoutExtension (const juce::String& fullPath)
    {
        // For "a/knob_31v.png" the result is "knob_31v". In "v1.2/knob" the last dot lies before
        // the separator, so it belongs to the folder and the name runs to the end.
        const auto separator = juce::jmax (fullPath.lastIndexOfChar ('/'), fullPath.lastIndexOfChar ('\\'));
        const auto dot = fullPath.lastIndexOfChar ('.');
        const auto end = dot > separator ? dot : fullPath.length();
        return fullPath.substring (separator + 1, end);
    }

    // The number the name ends with, its sign dropped; 0 when it ends with no digit. Saturates
    // instead of overflowing.
    int trailingFrameNumber (const juce::String& name)
    {
        // Walks back over the closing digits: "knob_31" stops after the underscore and gives 31.
        auto start = name.length();

        while (start > 0 && juce::CharacterFunctions::isDigit (name[start - 1]))
            --start;

        juce::int64 value = 0;

        // The value is capped after each digit, so the next multiplication by 10 starts from at
        // most the largest int and fits in 64 bits.
        for (auto i = start; i < name.length(); ++i)
            value = std::min<juce::int64> (value * 10 + (name[i] - '0'), std::numeric_limits<int>::max());

        return (int) value;
    }

    // Draws through a bitmap's transform for its lifetime; the identity costs nothing.
    class SkinBitmapTransformScope
    {
    public:
        SkinBitmapTransformScope (juce::Graphics& graphics, const juce::AffineTransform& transform)
            : g (graphics), active (! transform.isIdentity())
        {
            if (active)
            {
                g.saveState();
                g.addTransform (transform);
            }
        }

        ~SkinBitmapTransformScope()
        {
            if (active)
                g.restoreState();
        }

        // A copy would restore the graphics state a second time for a single save.
        SkinBitmapTransformScope (const SkinBitmapTransformScope&) = delete;
        SkinBitmapTransformScope& operator= (const SkinBitmapTransformScope&) = delete;

    private:
        juce::Graphics& g;
        const bool active;
    };

    // The widget that shows a bitmap: its owner when that is a widget, else the nearest widget at
    // most seven owners above it. A class default instance belongs to no widget.
    Widget* findWidgetOf (const zek::Object& bitmap)
    {
        auto* owner = bitmap.getParent();

        // Level 0 is the direct owner, and the limit ends the walk in a deep tree. The class test
        // comes first, so the search does not go past a class to a widget above it.
        for (int level = 0; owner != nullptr && level <= 7; ++level, owner = owner->getParent())
        {
            if (dynamic_cast<zek::Class*> (owner) != nullptr)
                return nullptr;

            if (auto* widget = dynamic_cast<Widget*> (owner))
                return widget;
        }

        return nullptr;
    }
}

//==============================================================================
SkinBitmap::SkinBitmap (const juce::String& path)
    : bitmapPath (path)
{
    bitmapPath.setParent (this);
    // The picture is not loaded here. The list holds plain pointers, so the destructor has to take
    // this one out again, or a reload would reach a deleted bitmap.
    liveSkinBitmaps().push_back (this);
}

SkinBitmap::~SkinBitmap()
{
    auto& list = liveSkinBitmaps();
    list.erase (std::remove (list.begin(), list.end(), this), list.end());
}

const std::vector<SkinBitmap*>& SkinBitmap::getLiveSkinBitmaps() noexcept
{
    return liveSkinBitmaps();
}

//==============================================================================
void SkinBitmap::ensureLoaded()
{
    // A failed load leaves the image null, so the next call tries again.
    if (image.isNull())
        loadImage();
}

void SkinBitmap::unloadImage()
{
    if (image.isNull())
        return;

    image = {};
    numFrames = 0;
    frameWidth = 0;
    frameHeight = 0;
}

void SkinBitmap::loadImage()
{
    // Dropped before the path is looked at, so an empty path or a failed load leaves no picture
    // instead of the previous one.
    unloadImage();

    const auto& path = bitmapPath.getValue();

    if (path.isEmpty())
        return;

    auto loaded = loadSkinImage (path, false);

    if (loaded.isNull())
        return;

    // The name carries the layout: "knob_31v" means 31 frames stacked from top to bottom,
    // "knob_31" 31 frames side by side.
    auto name = fileNameWithoutExtension (getSkinFile (path).getFullPathName());

    // Reset on each successful load, as a vertical picture loaded earlier would otherwise leave
    // its direction behind.
    orientation = zek::Orientation::horizontal;

    if (name.endsWithChar ('v'))
    {
        orientation = zek::Orientation::vertical;
        name = name.trimCharactersAtEnd ("v");
    }

    // A name without a number gives 0, raised to 1 here, which also keeps the divisions below from
    // dividing by zero.
    const auto count = isAbsoluteSkinPath (path) ? 1 : juce::jmax (1, trailingFrameNumber (name));
    const bool horizontal = orientation == zek::Orientation::horizontal;

    image = loaded;
    numFrames = count;
    // Whole-number division: a picture 100 wide with 3 frames gives frames of 33, and the last
    // pixel column belongs to none.
    frameWidth = horizontal ? image.getWidth() / count : image.getWidth();
    frameHeight = horizontal ? image.getHeight() : image.getHeight() / count;

    // A count beyond the image's length gives empty frames only: they are not listed, which keeps a
    // name ending in a huge number from sizing the list by it.
    frames.clear();

    // The image stays set, so draw still shows it whole, while drawFrame finds no frame and draws
    // nothing.
    if (frameWidth <= 0 || frameHeight <= 0)
        return;

    frames.reserve ((size_t) count);

    for (int i = 0; i < count; ++i)
    {
        const auto area = horizontal ? juce::Rectangle<int> (i * frameWidth, 0, frameWidth, frameHeight)
                                     : juce::Rectangle<int> (0, i * frameHeight, frameWidth, frameHeight);
        // A clipped image refers to the pixels of the full one, so the list costs little memory,
        // but changing a frame's pixels would change the picture.
        frames.push_back (image.getClippedImage (area));
    }
}

const juce::Image& SkinBitmap::getImage()
{
    ensureLoaded();
    return image;
}

bool SkinBitmap::hasAlphaChannel()
{
    ensureLoaded();
    // A missing picture counts as having alpha, so a caller does not take it for an opaque one.
    return image.isNull() || image.hasAlphaChannel();
}

//==============================================================================
int SkinBitmap::clampFrameIndex (int frameIndex) const noexcept
{
    // With 31 frames, index 40 becomes 30 and -2 becomes 0. Without frames the result is -1, so
    // callers first make sure an image is loaded.
    return juce::jmin (juce::jmax (frameIndex, 0), numFrames - 1);
}

void SkinBitmap::drawPlaceholder (juce::Graphics& g, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;

    g.setColour (juce::Colour (0xffff0000));
    // The smaller side sets the font height, so the letter fits a long, flat area: 40 by 20 gives
    // 20.
    g.setFont ((float) juce::jmin (width, height));
    g.drawFittedText ("X", x, y, width, height, juce::Justification::centred, 1, 1.0f);
}

void SkinBitmap::draw (juce::Graphics& g, int x, int y)
{
    ensureLoaded();
    // The named object lasts until the method returns, so the transform covers the placeholder as
    // well as the picture.
    const SkinBitmapTransformScope transformScope (g, transform);

    if (image.isNull())
        drawPlaceholder (g, x, y, frameWidth, frameHeight);
    else
        g.drawImageAt (image, x, y);
}

void SkinBitmap::drawFrameRegion (juce::Graphics& g, int frameIndex, int destX, int destY,
                                  int sourceX, int sourceY, int width, int height)
{
    ensureLoaded();
    const SkinBitmapTransformScope transformScope (g, transform);

    if (image.isNull())
    {
        drawPlaceholder (g, destX, destY, width, height);
        return;
    }

    // Source positions are relative to the frame: in a horizontal strip of 20 pixel frames, frame
    // 3 with sourceX 5 reads from x 65. The region is not limited to the frame, so one that is too
    // large reads into the neighbouring frames.
    const auto index = clampFrameIndex (frameIndex);
    const bool horizontal = orientation == zek::Orientation::horizontal;
    const auto offsetX = horizontal ? index * frameWidth : 0;
    const auto offsetY = horizontal ? 0 : index * frameHeight;

    g.drawImage (image, destX, destY, width, height, sourceX + offsetX, sourceY + offsetY, width, height);
}

void SkinBitmap::drawFrame (juce::Graphics& g, int frameIndex, int x, int y, float opacity)
{
    ensureLoaded();
    const SkinBitmapTransformScope transformScope (g, transform);

    if (image.isNull())
    {
        drawPlaceholder (g, x, y, frameWidth, frameHeight);
        return;
    }

    const auto index = clampFrameIndex (frameIndex);

    // Covers a picture too small for its frame count, whose frame list is empty.
    if (index >= (int) frames.size() || frames[(size_t) index].isNull())
        return;

    auto frame = frames[(size_t) index];

    if (opacity != 1.0f)
    {
        // Both the frame and its handle share pixels with the loaded picture. The deep copy keeps
        // the greying out of the picture and of other bitmaps that share it.
        frame = frame.createCopy();
        frame.desaturate();
    }

    g.setOpacity (opacity);
    g.drawImageAt (frame, x, y);
    // The transform scope restores the state only when there is a transform, so the opacity is put
    // back by hand for whatever is drawn next.
    g.setOpacity (1.0f);
}

//==============================================================================
void SkinBitmap::repaintWidget()
{
    if (auto* widget = findWidgetOf (*this))
        if (auto* component = widget->getComponent())
            component->repaint();
}

void SkinBitmap::reloadAll()
{
    // A copy: a repaint must not be able to change the list under the loop.
    const auto bitmaps = liveSkinBitmaps();

    // All pictures are dropped and the cache emptied before the first new load, so no bitmap can
    // get an old picture back from the cache.
    for (auto* bitmap : bitmaps)
        bitmap->unloadImage();

    SkinImageCache::clear();

    for (auto* bitmap : bitmaps)
    {
        bitmap->ensureLoaded();
        bitmap->repaintWidget();
    }
}

void SkinBitmap::reload()
{
    std::vector<SkinBitmap*> samePath;

    // Paths are compared as text, so the same file written in two ways is not recognised as
    // shared.
    for (auto* bitmap : liveSkinBitmaps())
        if (bitmap != this && bitmap->bitmapPath.getValue() == bitmapPath.getValue())
            samePath.push_back (bitmap);

    // Must come before unloadImage: the cache entry is found by the image, which is null
    // afterwards.
    SkinImageCache::remove (image);

    unloadImage();

    for (auto* bitmap : samePath)
        bitmap->unloadImage();

    loadImage();

    for (auto* bitmap : samePath)
        bitmap->loadImage();

    repaintWidget();

    for (auto* bitmap : samePath)
        bitmap->repaintWidget();
}

//==============================================================================
bool SkinBitmap::copyTo (zek::Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<SkinBitmap*> (&target);

    if (other == nullptr)
        return false;

    // The variables first: the path (with its notification, which loads the target's image) and a
    // subclass's own.
    const bool ok = Object::copyTo (target);

    // Copied after the variables, because the path's notification loads an image and would
    // overwrite these fields. The transform is not a variable and would otherwise be lost. The
    // images are shared handles, so both bitmaps use the same pixels.
    other->image = image;
    other->numFrames = numFrames;
    other->frameWidth = frameWidth;
    other->frameHeight = frameHeight;
    other->orientation = orientation;
    other->frames = frames;
    other->transform = transform;
    return ok;
}

void SkinBitmap::exportTo (zek::ObjectExporter& exporter) const
{
    // The short form is the path alone, and load reads exactly that string. Data written by
    // exportAsObject has a different form and belongs with loadAsObject.
    exporter.writeString (bitmapPath.getValue());
}

bool SkinBitmap::load (zek::ObjectImporter& importer)
{
    juce::String path;

    if (! importer.readString (path))
        return false;

    // The notification loads the new picture at once. If reading the string failed, the method has
    // already returned with path and picture unchanged.
    bitmapPath.setValue (path, zek::Notify::yes);
    return true;
}

void SkinBitmap::exportAsObject (zek::ObjectExporter& exporter) const
{
    // The qualified call skips the override above, which would write just the path.
    Object::exportTo (exporter);
}

bool SkinBitmap::loadAsObject (zek::ObjectImporter& importer)
{
    return Object::load (importer);
}

void SkinBitmap::variableChanged (zek::Object& variable, zek::Object& /*changedObject*/)
{
    // Loads at once and does not repaint; reload and reloadAll do that themselves.
    if (&variable == &bitmapPath)
        loadImage();
}

//==============================================================================
SkinBitmapClass::SkinBitmapClass()
    : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (SkinBitmap, bitmapPath, "String", false) } })
{
}

} // namespace flox
