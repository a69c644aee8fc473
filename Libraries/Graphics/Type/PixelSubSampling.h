#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The chroma sub-sampling of a pixel format.
    A new value holds none. The values are stored in documents: never renumbered. */
class PixelSubSampling : public zek::Enumeration
{
public:
    enum : int { none = 0, yuv420, yuyv422, uyvy422, uyvy422rgba };
    explicit PixelSubSampling (juce::int64 initialValue = none);
};

/** The meta-class "PixelSubSampling"; its elements carry their names only (no captions). */
class PixelSubSamplingClass : public zek::EnumerationClassOf<PixelSubSampling, PixelSubSamplingClass>
{
public:
    PixelSubSamplingClass();
};

} // namespace graphics
