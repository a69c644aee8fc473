#pragma once

#include "Zek/Atomic/Integer.h"

namespace graphics
{

//==============================================================================
/**
    The number of samples per pixel asked of a window's pixel format or of a frame buffer: 1 asks for
    no multi-sampling, 64 is the most (the class attribute "maximum"). New values hold 1.
*/
class MultiSamplingQuality : public zek::StrictlyPositiveInteger
{
public:
    /** 1: no multi-sampling. */
    MultiSamplingQuality();
    explicit MultiSamplingQuality (juce::int32 initialValue);
};

/** The meta-class "MultiSamplingQuality" (base "StrictlyPositiveInteger", maximum = 64). */
class MultiSamplingQualityClass : public zek::CppClassOf<MultiSamplingQuality, MultiSamplingQualityClass>
{
public:
    MultiSamplingQualityClass();
};

} // namespace graphics
