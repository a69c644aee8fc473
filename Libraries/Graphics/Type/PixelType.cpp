/*
 * Binds each component depth to a name and a display caption in the meta-class that the value
 * objects are constructed with.
 */
#include "Graphics/Type/PixelType.h"

namespace graphics
{

PixelType::PixelType (juce::int64 initialValue)
    : Enumeration (PixelTypeClass::getInstance(), initialValue)
{
}

//==============================================================================
PixelTypeClass::PixelTypeClass()
{
    // One slot per addElement call below. The explicit value ties name to number, so the order of
    // the calls does not decide it.
    reserveElements (5);
    addElement ("clamped8Bits", {}, PixelType::clamped8Bits, { { "us-en", "8bits Clamped" } });
    addElement ("clamped10Bits", {}, PixelType::clamped10Bits, { { "us-en", "10bits Clamped" } });
    addElement ("clamped16Bits", {}, PixelType::clamped16Bits, { { "us-en", "16bits Clamped" } });
    addElement ("hdr16Bits", {}, PixelType::hdr16Bits, { { "us-en", "HDR 16bits" } });
    addElement ("hdr32Bits", {}, PixelType::hdr32Bits, { { "us-en", "HDR 32bits" } });
}

} // namespace graphics
