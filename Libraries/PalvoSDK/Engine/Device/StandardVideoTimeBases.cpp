/*
 * Turns a frame rate given as a fraction into display text: an exact match in a fixed table
 * supplies the wording, and other rates are formatted from their numbers.
 */
#include "PalvoSDK/Engine/Device/StandardVideoTimeBases.h"

namespace palvo
{

const std::array<StandardVideoTimeBase, 12> standardVideoTimeBases {{
    { 24000, 1001, "23.98", "Film NTSC" },
    { 24,    1,    "24",    "Film" },
    { 25,    1,    "25",    "PAL/SECAM" },
    { 30000, 1001, "29.97", "NTSC" },
    { 30,    1,    "30",    "ATSC" },
    { 48000, 1001, "47.95", "" },
    { 50,    1,    "50",    "" },
    { 60000, 1001, "59.94", "" },
    { 60,    1,    "60",    "" },
    { 90,    1,    "90",    "" },
    { 100,   1,    "100",   "" },
    { 120,   1,    "120",   "" },
}};

const StandardVideoTimeBase* findStandardVideoTimeBase (juce::int64 p, juce::int64 q) noexcept
{
    for (const auto& entry : standardVideoTimeBases)
        if (entry.numerator == p && entry.denominator == q)
            return &entry;

    return nullptr;
}

juce::String frameRateText (juce::int64 p, juce::int64 q)
{
    if (const auto* entry = findStandardVideoTimeBase (p, q))
    {
        const juce::String longText (entry->longText);

        // 24/1 gives "24 fps (Film)", while 50/1 has an empty long text and stops here, without
        // empty brackets.
        if (longText.isEmpty())
            return juce::String (entry->shortText) + " fps";

        return juce::String (entry->shortText) + " fps (" + longText + ")";
    }

    // 48000/1 gives "48000 Hz"; 1000/1 falls through to "1000.00 fps".
    if (q == 1 && p >= 1024)
        return juce::String (p) + " Hz";

    // Both operands are cast before dividing, so the fraction survives: 25/2 gives "12.50 fps".
    const float rate = q == 0 ? 0.0f : (float) p / (float) q;
    return juce::String (rate, 2) + " fps";
}

juce::String frameRateText (const zek::Rational& rate)
{
    return frameRateText (rate.p.getValue(), rate.q.getValue());
}

} // namespace palvo
