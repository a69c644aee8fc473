#pragma once

#include "Zek/Standard/Rational.h"

#include <array>

namespace palvo
{

/** One standard video frame rate: numerator / denominator frames per second, its short text
    ("29.97") and its long text ("NTSC"; empty for most rates). */
struct StandardVideoTimeBase
{
    juce::int64 numerator;
    juce::int64 denominator;
    const char* shortText;
    const char* longText;
};

/** The twelve standard video frame rates, from 23.98 to 120, in the order rates are looked up. */
extern const std::array<StandardVideoTimeBase, 12> standardVideoTimeBases;

/** The entry whose numerator and denominator are both equal to p and q, compared without reducing
    the fraction (24/1 is found, 48/2 is not); null when there is none. */
const StandardVideoTimeBase* findStandardVideoTimeBase (juce::int64 p, juce::int64 q) noexcept;

/** The display text of the frame rate p/q: a standard rate as its short text and " fps", followed
    by " (" long text ")" when the long text is not empty ("29.97 fps (NTSC)", "60 fps"); else, when
    q is 1 and p at least 1024, p and " Hz"; else p / q in single precision (0 when q is 0) with two
    decimals and " fps" ("24.00 fps" for 48/2). */
juce::String frameRateText (juce::int64 p, juce::int64 q);
/** The display text of a frame rate held as a rational (a VideoTimeBase...), as above. */
juce::String frameRateText (const zek::Rational& rate);

} // namespace palvo
