#pragma once

#include "Flox/Utilities/ImageDrivenWidget.h"
#include "Zek/Atomic/Boolean.h"

namespace flox
{

//==============================================================================
/**
    A static picture: the second frame of a skin image strip (a single image shows its only frame),
    centred, measured as one frame (100 x 100 while the image is missing). With semiTransparent the
    frame is drawn at half opacity (greyed, as skin bitmaps draw a frame that is not opaque).

    Variables: skin (SkinBitmap) and semiTransparent (Boolean, false). Message thread only.
*/
class ImageWidget : public ImageDrivenWidget<LegacyWidget>
{
public:
    /** A widget showing the skin image at imagePath (relative to the skin folder; empty: none). */
    explicit ImageWidget (const juce::String& imagePath = {});

    zek::Boolean semiTransparent;

    /** 1: the second frame of a strip; the skin bitmap clamps it for a single image. */
    int getFrameIndex (int numFrames) override;
    /** The background, then the frame centred, at opacity 0.5 with semiTransparent, else 1. */
    void paint (juce::Graphics& g) override;
    /** semiTransparent repaints; then the image-driven handling (a new image changes the default size). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
};

/** The meta-class "ImageWidget": creatable, base "LegacyWidget"; variables skin and semiTransparent. */
class ImageWidgetClass : public zek::CppClassOf<ImageWidget, ImageWidgetClass>
{
public:
    ImageWidgetClass();
};

} // namespace flox
