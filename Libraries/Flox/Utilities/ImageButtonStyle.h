#pragma once

#include "Flox/Utilities/ButtonStyle.h"
#include "Flox/Utilities/SkinBitmap.h"

namespace flox
{

//==============================================================================
/**
    A button style that shows an icon, the skin image named by overlay, unscaled and centred over the
    background; one frame per state when the image has several. The icon's bitmap is owned by the
    style and its path follows overlay.
*/
class ImageButtonStyle : public ButtonStyle
{
public:
    ImageButtonStyle();
    explicit ImageButtonStyle (const juce::String& overlayPath);
    /** An empty background path turns the background off. */
    ImageButtonStyle (const juce::String& overlayPath, const juce::String& backgroundPath);
    ~ImageButtonStyle() override;

    zek::StringObject overlay;

    /** The icon's bitmap (its path is overlay's); never null. */
    SkinBitmap& getOverlayBitmap() noexcept         { return *overlayBitmap; }

    //==============================================================================
    /** The icon's frame size when its image loads, else 22 x 22. */
    void getPreferredSize (int& width, int& height) override;
    /** overlay is empty, or is the class icon of the button's target (for a value widget) or of the
        button's own class. */
    bool hasDefaultContent() override;
    /** The content is the icon's path. */
    void setContent (const juce::String& content) override;
    /** The icon's frame for the state (the last frame when it has fewer), centred, at opacity 0.4
        when dimmed. */
    void paintContent (juce::Graphics& g, int state, bool dimmed) override;

    /** A new overlay becomes the icon's path and changes the button's size. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

protected:
    /** The icon's frame for state at (x, y), unscaled, at opacity 0.4 when dimmed. */
    void drawOverlayFrame (juce::Graphics& g, int state, int x, int y, bool dimmed);

private:
    /** A counted object of its own, under this style (so that a reloaded skin repaints the button). */
    struct BitmapRelease { void operator() (SkinBitmap* bitmap) const; };
    std::unique_ptr<SkinBitmap, BitmapRelease> overlayBitmap;
};

/** The meta-class "ImageButtonStyle": overlay (String) after the variables of ButtonStyle. */
class ImageButtonStyleClass : public zek::CppClassOf<ImageButtonStyle, ImageButtonStyleClass>
{
public:
    ImageButtonStyleClass();
};

} // namespace flox
