#include "PalvoSDK/Tool/Function/SampledRealFunction.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/AttributesHost.h"

#include <cmath>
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

namespace
{
    /** The finite number held by the field of record, integer or real; none otherwise. */
    std::optional<double> findFiniteNumber (const zek::State& record, const juce::String& field)
    {
        const auto* value = record.findVariableValuePointer (field);

        if (value == nullptr)
            return {};

        if (value->getType() == zek::State::Type::integer)
            return (double) value->getInteger();

        if (value->getType() == zek::State::Type::real && std::isfinite (value->getReal()))
            return value->getReal();

        return {};
    }
}

std::optional<SampledRealFunction::VerticalRange> SampledRealFunction::getFixedVerticalRange() const
{
    if (auto* declaration = getDeclaration())
        return getFixedVerticalRange (*declaration);

    return {};
}

std::optional<SampledRealFunction::VerticalRange> SampledRealFunction::getFixedVerticalRange (const zek::VariableDeclaration& declaration)
{
    const auto record = declaration.getAttribute ("fixedVerticalRange");

    if (record == nullptr || record->getType() != zek::State::Type::variables)
        return {};

    const auto begin = findFiniteNumber (*record, "begin");
    const auto end = findFiniteNumber (*record, "end");

    if (! begin.has_value() || ! end.has_value() || ! (*end > *begin))
        return {};

    return VerticalRange { *begin, *end };
}

} // namespace palvo
