#pragma once

#include "Zek/Standard/PixelSize.h"

#include <juce_core/juce_core.h>

namespace palvo
{

/** Writes a pixel buffer's width and height into resolution, each with change notification; a side
    beyond the largest signed 32-bit number (no texture has one) is stored as that number. */
inline void setSampledResolution (zek::PixelSize& resolution, juce::uint64 width, juce::uint64 height)
{
    resolution.width.setValue ((juce::int32) juce::jmin<juce::uint64> (width, 0x7fffffff), zek::Notify::yes);
    resolution.height.setValue ((juce::int32) juce::jmin<juce::uint64> (height, 0x7fffffff), zek::Notify::yes);
}

} // namespace palvo
