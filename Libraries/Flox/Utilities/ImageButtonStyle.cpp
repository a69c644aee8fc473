/*
 * Sizes and paints a button from the frames of a SkinBitmap whose path mirrors the overlay
 * variable. A change of overlay reaches variableChanged, which passes it to the bitmap and
 * announces a new default size. The image is loaded on demand, so sizing and painting call
 * ensureLoaded before they read frame sizes.
 */
#include "Flox/Utilities/ImageButtonStyle.h"

#include "Flox/Utilities/IconPaths.h"
#include "Zek/Pointer/Attachable.h"

namespace flox
{

ImageButtonStyle::ImageButtonStyle()
    : ImageButtonStyle (juce::String())
{
}

ImageButtonStyle::ImageButtonStyle (const juce::String& overlayPath)
    : overlay (overlayPath),
      overlayBitmap (new SkinBitmap())
{
    overlay.setParent (this);

    // This reference belongs to the style; BitmapRelease gives it back when the unique_ptr lets
    // go.
    overlayBitmap->addReference();
    overlayBitmap->setParent (this);

    // The bitmap's path follows overlay, also for the path given here (changes made before the
    // style has an owner are not signalled).
    if (overlayPath.isNotEmpty())
        overlayBitmap->bitmapPath.setValue (overlayPath);
}

ImageButtonStyle::ImageButtonStyle (const juce::String& overlayPath, const juce::String& backgroundPath)
    : ImageButtonStyle (overlayPath)
{
    background.setValue (backgroundPath);

    if (backgroundPath.isEmpty())
        usesBackground.setValue (false);
}

ImageButtonStyle::~ImageButtonStyle() = default;

void ImageButtonStyle::BitmapRelease::operator() (SkinBitmap* bitmap) const
{
    // The parent is cleared first, so that a bitmap kept alive by another reference does not point
    // to a style that is gone.
    bitmap->setParent (nullptr);
    bitmap->releaseReference();
}

//==============================================================================
void ImageButtonStyle::getPreferredSize (int& width, int& height)
{
    overlayBitmap->ensureLoaded();

    if (overlayBitmap->getImage().isValid())
    {
        width = overlayBitmap->getFrameWidth();
        height = overlayBitmap->getFrameHeight();
        return;
    }

    ButtonStyle::getPreferredSize (width, height);
}

bool ImageButtonStyle::hasDefaultContent()
{
    const auto& path = overlay.getValue();
    if (path.isEmpty())
        return true;

    auto* widget = findButton();
    if (widget == nullptr)
        return false;

    zek::Class* iconClass = nullptr;

    // An attachable widget is judged by its target's class. Without a target the class stays null
    // and the answer is false; the widget's own class is not tried instead.
    if (auto* attachable = dynamic_cast<zek::Attachable*> (widget))
    {
        if (auto* target = attachable->getTarget())
            iconClass = target->getClass();
    }
    else
    {
        iconClass = widget->getClass();
    }

    return iconClass != nullptr && path == getClassIconPath (iconClass, 0);
}

void ImageButtonStyle::setContent (const juce::String& content)
{
    overlay.setValue (content);
}

void ImageButtonStyle::paintContent (juce::Graphics& g, int state, bool dimmed)
{
    auto* widget = findButton();
    if (widget == nullptr)
        return;

    overlayBitmap->ensureLoaded();
    // In a widget 40 wide, a frame of 22 starts at 9 and one of 60 at -10, overhanging both sides
    // equally.
    drawOverlayFrame (g, state, (widget->getWidth() - overlayBitmap->getFrameWidth()) / 2,
                      (widget->getHeight() - overlayBitmap->getFrameHeight()) / 2, dimmed);
}

void ImageButtonStyle::drawOverlayFrame (juce::Graphics& g, int state, int x, int y, bool dimmed)
{
    overlayBitmap->ensureLoaded();
    // With 3 frames, state 5 shows frame 2; with no frames the upper limit is -1, which jmax
    // raises to 0.
    const int frame = juce::jmax (0, juce::jmin (state, overlayBitmap->getNumFrames() - 1));
    overlayBitmap->drawFrame (g, frame, x, y, dimmed ? 0.4f : 1.0f);
}

//==============================================================================
void ImageButtonStyle::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &overlay)
    {
        // The path goes first, so that a size computed in answer to defaultSizeChanged is that of
        // the new image.
        overlayBitmap->bitmapPath.setValue (overlay.getValue());
        defaultSizeChanged();
        return;
    }

    ButtonStyle::variableChanged (variable, changedObject);
}

//==============================================================================
ImageButtonStyleClass::ImageButtonStyleClass()
    : CppClassOf ({ "ButtonStyle", false, {}, { ZEK_VARIABLE (ImageButtonStyle, overlay, "String", false) } })
{
}

} // namespace flox
