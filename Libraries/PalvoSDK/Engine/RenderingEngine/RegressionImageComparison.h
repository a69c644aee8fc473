#pragma once

#include "Zek/Core/ExecutionContext.h"

#include <juce_graphics/juce_graphics.h>

namespace palvo
{

//==============================================================================
/** The counters a screenshot run keeps about its comparisons (all 0 at the start of a run). */
struct RegressionComparisonCounters
{
    juce::uint64 numComparisons = 0;            ///< comparisons attempted
    juce::uint64 numSuccessfulComparisons = 0;  ///< comparisons within tolerance
    juce::uint64 numErrors = 0;                 ///< errors of the run (one per comparison outside tolerance here)
};

/** What a pixel-by-pixel comparison of two images of one size and format found. */
struct ImageDifference
{
    juce::int64 differentPixels = 0;
    float sum = 0.0f;       ///< sum of the distances of the different pixels
    float largest = 0.0f;   ///< largest distance of one pixel
};

/** The name messages give a pixel format: "unknown", "RGB", "ARGB" or "G". */
juce::String getPixelFormatName (juce::Image::PixelFormat format);

/** Compares two images of the same size and format pixel by pixel: a pixel whose alpha is 0 counts as
    transparent black for the equality test; a different pixel adds its distance (the square root of
    the summed squared differences of its four components, each 0 to 1). differentPixels is -1 when
    the two differ in size or format. */
ImageDifference compareImagePixels (const juce::Image& current, const juce::Image& reference);

/** Compares current with the image in referenceFile. True when the two were compared, whatever the
    verdict (a comparison outside tolerance is reported as an error, counted in numErrors, and leaves
    "<name>_Current.png" and "<name>_Reference.png" in failureFolder); false, with the error reported,
    when the reference cannot be loaded or differs in size or format. The reference is outside input:
    its declared size must be the current image's before it is decoded (by the project's own bounded
    decoders, which stop at the first fault). References under
    "Divers/ISF-PlayStandalone" or "Doc/2D modifiers/Utility/Compo based - Emit from outbounds" never
    fail once comparable. difference, when given, receives what the comparison found. Blocks on the
    disk. */
bool compareWithReference (zek::ExecutionContext& context, const juce::Image& current, const juce::File& referenceFile,
                           const juce::File& failureFolder, RegressionComparisonCounters& counters,
                           ImageDifference* difference = nullptr);

/** Empties a failure folder before a run of comparisons: deletes the image pairs comparisons write
    ("*_Current.png", "*_Reference.png") and leaves anything else there, with a warning for each, so
    that a folder named by mistake loses nothing of its own. Blocks on the disk. */
void clearComparisonFailureFolder (zek::ExecutionContext& context, const juce::File& failureFolder);

} // namespace palvo
