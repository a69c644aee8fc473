/*
 * Keeps ratios, where 1 stands for 100%, and reads and writes them as percentages. Typed text is
 * divided by 100 and passed through the virtual constrain, by which the limited subclasses impose
 * their ends; toString multiplies by 100 again. The meta-classes declare their ranges and presets
 * as ratios too.
 */
#include "Zek/Atomic/Percentage.h"

namespace zek
{

bool UnboundedPercentage::parseText (const juce::String& text, juce::String&)
{
    auto t = text.trim();

    if (t.endsWithChar ('%'))
        t = t.dropLastCharacters (1).trim();

    // "12.5%" gives 0.125. "150" gives 1.5 here, while the constrain of Percentage makes it 1.0
    // before it is set.
    setValueFromDouble (constrain (readLeadingDouble (t) / 100.0));
    return true;
}

juce::String UnboundedPercentage::toString() const
{
    // A negative zero would print as "-0.000".
    if (value == 0.0)
        return "0.000";

    return doubleToFixedText (value * 100.0, 3);
}

double Percentage::constrain (double newValue) const
{
    // The ends are constants, not the declared "minimum" and "maximum", so both must change
    // together. A NaN fails both comparisons and passes through.
    return newValue < 0.0 ? 0.0 : (newValue > 1.0 ? 1.0 : newValue);
}

double SignedPercentage::constrain (double newValue) const
{
    return newValue < -1.0 ? -1.0 : (newValue > 1.0 ? 1.0 : newValue);
}

//==============================================================================
namespace
{
    const char* const signedPresets = "{minus100 = -1.0, minus50 = -0.5, 0 = 0.0, 50 = 0.5, 100 = 1.0}";
}

UnboundedPercentageClass::UnboundedPercentageClass()
    : CppClassOf ({ "Real", false, { { "unit", "\"%\"" },
                                     { "minimum", "0.0" },
                                     { "maximum", "1.0" },
                                     { "presets", signedPresets } } })
{
}

PercentageClass::PercentageClass()
    : CppClassOf ({ "UnboundedPercentage", false, { { "diff", "SignedPercentage" },
                                                    { "presets", "{0 = 0.0, 25 = 0.25, 50 = 0.5, 75 = 0.75, 100 = 1.0}" } } })
{
}

SignedPercentageClass::SignedPercentageClass()
    : CppClassOf ({ "UnboundedPercentage", false, { { "friendlyName", "\"Percentage (-100% - 100%)\"" },
                                                    { "minimum", "-1.0" },
                                                    { "presets", signedPresets } } })
{
}

} // namespace zek
