#include "PalvoSDK/Tool/Function/SampledRealFunction.h"

#include "PalvoSDK/StaticClass.h"

#include <cstring>

namespace palvo
{

PALVO_DEFINE_STATIC_CLASS (SampledRealFunction)

SampledRealFunction::SampledRealFunction()
    : Object (SampledRealFunctionClass::getInstance())
{
    values.setParent (this);
}

SampledRealFunction::~SampledRealFunction() = default;

void SampledRealFunction::setSamples (const float* samples, size_t numSamples)
{
    const auto sizeChanged = values.getNumElements() != (juce::uint64) numSamples;

    if (sizeChanged)
        values.setNumElements ((juce::uint64) numSamples, false);

    if (numSamples > 0 && values.getNumElements() != (juce::uint64) numSamples)
        return;     // the memory could not be had: the curve keeps its old samples

    const auto bytes = numSamples * sizeof (float);
    auto* current = values.getElements();

    if (! sizeChanged && (bytes == 0 || std::memcmp (current, samples, bytes) == 0))
        return;

    if (bytes > 0)
        std::memcpy (current, samples, bytes);

    values.changed();
}

SampledRealFunctionClass::SampledRealFunctionClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (SampledRealFunction, values, "Float32Buffer", false, { { "displayInParameters", "False" } }) } })
{
}

} // namespace palvo
