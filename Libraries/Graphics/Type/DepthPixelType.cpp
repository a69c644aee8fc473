/*
 * Registers the four depth formats with their captions; DepthRenderTargetParameters turns the
 * values into component types.
 */
#include "Graphics/Type/DepthPixelType.h"

namespace graphics
{

DepthPixelType::DepthPixelType (juce::int64 initialValue)
    : Enumeration (DepthPixelTypeClass::getInstance(), initialValue)
{
}

//==============================================================================
DepthPixelTypeClass::DepthPixelTypeClass()
{
    // A format added here also needs a case in DepthRenderTargetParameters::toPixelFormat, which
    // otherwise treats it as 24-bit depth.
    reserveElements (4);
    addElement ("clamped16Bits", {}, DepthPixelType::clamped16Bits, { { "us-en", "16bits clamped" } });
    addElement ("clamped24Bits", {}, DepthPixelType::clamped24Bits, { { "us-en", "24bits clamped" } });
    addElement ("clamped32Bits", {}, DepthPixelType::clamped32Bits, { { "us-en", "32bits clamped" } });
    addElement ("hdr32Bits", {}, DepthPixelType::hdr32Bits, { { "us-en", "HDR 32bits" } });
}

} // namespace graphics
