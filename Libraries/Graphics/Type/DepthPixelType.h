#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The format of a depth render target (its captions write "clamped" in lower case).
    A new value holds clamped16Bits. The values are stored in documents: never renumbered. */
class DepthPixelType : public zek::Enumeration
{
public:
    enum : int { clamped16Bits = 0, clamped24Bits, clamped32Bits, hdr32Bits };
    explicit DepthPixelType (juce::int64 initialValue = clamped16Bits);
};

/** The meta-class "DepthPixelType"; its elements carry "us-en" captions. */
class DepthPixelTypeClass : public zek::EnumerationClassOf<DepthPixelType, DepthPixelTypeClass>
{
public:
    DepthPixelTypeClass();
};

} // namespace graphics
