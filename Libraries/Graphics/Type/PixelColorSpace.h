#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The colour layout of a pixel format.
    A new value holds grayScale. The values are stored in documents: never renumbered. */
class PixelColorSpace : public zek::Enumeration
{
public:
    enum : int { grayScale = 0, grayScaleAndAlpha, rgb, bgr, cmy, rgba, bgra, bgraToRgba, argb, rgbx, bgrx, xrgb, yuvItu601, yuvItu601FullScale, yuvItu601Scale64, yuvAItu601Scale64, yuvItu709, yuvItu2020, yCoCg, depth };
    explicit PixelColorSpace (juce::int64 initialValue = grayScale);
};

/** The meta-class "PixelColorSpace"; its elements carry their names only (no captions). */
class PixelColorSpaceClass : public zek::EnumerationClassOf<PixelColorSpace, PixelColorSpaceClass>
{
public:
    PixelColorSpaceClass();
};

} // namespace graphics
