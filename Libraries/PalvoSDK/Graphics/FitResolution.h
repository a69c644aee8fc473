#pragma once

#include <juce_core/juce_core.h>

namespace palvo
{

/** A size in pixels. */
struct PixelSize
{
    int width = 0, height = 0;
    bool operator== (const PixelSize& other) const noexcept   { return width == other.width && height == other.height; }
};

/**
    Scales width × height down, keeping its shape, so that it fits the given maxima (a maximum of 0
    means no limit): the factor is the smallest of maxWidth / width, maxHeight / height and
    sqrt (maxPixels / (width × height)), each taken only when its maximum is set and smaller than
    the size; each side becomes side × factor rounded to nearest, halves away from zero. An empty
    size, or one within every maximum, comes back unchanged. Never enlarges. Any thread.
*/
PixelSize fitResolution (int width, int height, int maxWidth, int maxHeight, juce::int64 maxPixels) noexcept;

} // namespace palvo
