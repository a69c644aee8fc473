#pragma once

#include "Flox/Utilities/SkinBitmap.h"
#include "Flox/Utilities/SkinFittingType.h"
#include "Zek/Atomic/Integer.h"

namespace flox
{

//==============================================================================
/**
    A skin bitmap drawn into any rectangle by one of four fitting rules (fittingType):

    - Tiled: the image repeats from the graphics context's origin over the whole clip region (the
      rectangle itself is not used);
    - Sliced: nine-slice; corners of slicedSkinBorderSize pixels at most (less when the image or
      the rectangle is small: at most half of either, minus one) keep their size, the edges and the
      middle stretch; a rectangle or image under 4 pixels in either direction draws nothing;
    - Centered: the part of the image under the rectangle, unscaled;
    - Stretched: the whole image scaled into the rectangle.

    Sliced with corners of 50 pixels unless told otherwise. The image loads on first drawing, as for
    every skin bitmap; without one, both drawings fall back to the plain bitmap's placeholder at the
    rectangle's top-left corner. Message thread only.
*/
class FittedSkinBitmap : public SkinBitmap
{
public:
    explicit FittedSkinBitmap (juce::int64 type = SkinFittingType::Sliced, int borderSize = 50);

    SkinFittingType fittingType;
    zek::StrictlyPositiveInteger slicedSkinBorderSize;

    /** Draws the whole image (every frame) into (x, y, width, height) by the fitting rule. */
    void paintFitted (juce::Graphics& g, int x, int y, int width, int height);

    /** Draws one frame into (x, y, width, height) by the fitting rule. The index is clamped to the
        frames there are (a negative one gives the first); a strip whose frames are empty (more
        frames named than pixels) draws nothing. */
    void paintFrameFitted (juce::Graphics& g, int frameIndex, int x, int y, int width, int height);

    /** Written and read in the object form, with its variables (not as a bare path). */
    void exportTo (zek::ObjectExporter& exporter) const override    { exportAsObject (exporter); }
    bool load (zek::ObjectImporter& importer) override              { return loadAsObject (importer); }

private:
    void paintImageFitted (juce::Graphics& g, const juce::Image& source, int x, int y, int width, int height);
    void paintSliced (juce::Graphics& g, const juce::Image& source, int x, int y, int width, int height);
};

/** The meta-class "FittedSkinBitmap": fittingType (SkinFittingType) and slicedSkinBorderSize
    (StrictlyPositiveInteger, default 50); its default instance is Sliced. */
class FittedSkinBitmapClass : public zek::CppClassOf<FittedSkinBitmap, FittedSkinBitmapClass>
{
public:
    FittedSkinBitmapClass();
};

} // namespace flox
