#include "Graphics/Type/MultiSamplingQuality.h"

namespace graphics
{

MultiSamplingQuality::MultiSamplingQuality() : MultiSamplingQuality (1) {}

MultiSamplingQuality::MultiSamplingQuality (juce::int32 initialValue) : StrictlyPositiveInteger (initialValue)
{
    // The integer bases take no class; before the type library is loaded the class is found later
    // by the type name, which is the registered one.
    if (auto* cls = MultiSamplingQualityClass::getInstance())
        setClass (cls);
}

MultiSamplingQualityClass::MultiSamplingQualityClass()
    : CppClassOf ({ "StrictlyPositiveInteger", false, { { "maximum", "64" } } })
{
}

} // namespace graphics
