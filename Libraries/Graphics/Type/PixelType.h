#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** The component depth of a colour render target.
    A new value holds clamped8Bits. The values are stored in documents: never renumbered. */
class PixelType : public zek::Enumeration
{
public:
    enum : int { clamped8Bits = 0, clamped10Bits, clamped16Bits, hdr16Bits, hdr32Bits };
    explicit PixelType (juce::int64 initialValue = clamped8Bits);
};

/** The meta-class "PixelType"; its elements carry "us-en" captions. */
class PixelTypeClass : public zek::EnumerationClassOf<PixelType, PixelTypeClass>
{
public:
    PixelTypeClass();
};

} // namespace graphics
