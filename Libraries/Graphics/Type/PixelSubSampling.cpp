/*
 * Binds each sub-sampling value to the name it is known by in the object model, through one
 * element list held by the meta-class.
 */
#include "Graphics/Type/PixelSubSampling.h"

namespace graphics
{

PixelSubSampling::PixelSubSampling (juce::int64 initialValue)
    : Enumeration (PixelSubSamplingClass::getInstance(), initialValue)
{
}

//==============================================================================
PixelSubSamplingClass::PixelSubSamplingClass()
{
    // Matches the five addElement calls below; an added value needs its own call.
    reserveElements (5);
    addElement ("none", {}, PixelSubSampling::none);
    addElement ("yuv420", {}, PixelSubSampling::yuv420);
    addElement ("yuyv422", {}, PixelSubSampling::yuyv422);
    addElement ("uyvy422", {}, PixelSubSampling::uyvy422);
    addElement ("uyvy422rgba", {}, PixelSubSampling::uyvy422rgba);
}

} // namespace graphics
