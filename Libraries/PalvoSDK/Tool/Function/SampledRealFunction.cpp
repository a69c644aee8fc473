/*
 * Holds a curve as a buffer of float samples, where sample i is the value at input i, and
 * evaluates it by straight lines between neighbours. Evaluation, ranges and index look-ups read
 * the buffer afresh on each call, so no derived state needs refreshing after an edit. Edits go
 * through the buffer, which also signals the change. The class and the class generator at the end
 * declare the same buffer variable and the same shader attributes. The fixed vertical range is
 * separate from the samples: it comes from an attribute of the variable declaration.
 */
#include "PalvoSDK/Tool/Function/SampledRealFunction.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/State.h"

#include "SampledRealFunction.pglsl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace palvo
{

namespace
{
    const char* const sampledRealFunctionOrigin = "Libraries/PalvoSDK/Tool/Function/SampledRealFunction";

    // Shared by the plain class and the generated ones, so that both carry the same shader source
    // and origin.
    void declareSampledRealShaderAttributes (zek::Class& cls)
    {
        cls.declareAttribute ("shaderSourceCode", zek::makeState (juce::String (SampledRealFunctionPglslSource)));
        cls.declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String (sampledRealFunctionOrigin)));
    }
}

PALVO_DEFINE_STATIC_CLASS (SampledRealFunction)

SampledRealFunction::SampledRealFunction()
{
    values.setParent (this);
}

SampledRealFunction::~SampledRealFunction() = default;

void SampledRealFunction::setSamples (const float* samples, size_t numSamples)
{
    // Taken before the resize, because afterwards the two counts agree and the change would go
    // unnoticed below.
    const auto sizeChanged = values.getNumElements() != (juce::uint64) numSamples;

    if (sizeChanged)
        values.setNumElements ((juce::uint64) numSamples, false);

    if (numSamples > 0 && values.getNumElements() != (juce::uint64) numSamples)
        return;     // the memory could not be had: the curve keeps its old samples

    const auto bytes = numSamples * sizeof (float);
    // Fetched only after the resize, which may move the storage.
    auto* current = values.getElements();

    // With an unchanged size, equal bytes mean no copy and no signal. The comparison is bitwise:
    // 0.0 replaced by -0.0 counts as a change, a NaN with the same bits does not.
    if (! sizeChanged && (bytes == 0 || std::memcmp (current, samples, bytes) == 0))
        return;

    if (bytes > 0)
        std::memcpy (current, samples, bytes);

    // Comes after the copy, so that whatever reacts to the signal reads the new samples.
    values.changed();
}

bool SampledRealFunction::getInputRange (double& begin, double& end)
{
    begin = 0.0;
    // Five samples give [0, 4]; none or one give [0, 1], so the range never has zero width.
    end = std::max ((double) values.getNumElements() - 1.0, 1.0);
    return true;
}

bool SampledRealFunction::computeScalar (double input, double& result)
{
    const auto count = values.getNumElements();

    // NaN is refused with the negative inputs: it has no place among the samples.
    if (count == 0 || ! (input >= 0.0))
        return false;

    const auto* samples = values.getElements();

    // Holds the last sample from its index onwards, infinity included. This must precede the
    // interpolation: it guarantees that sample i + 1 exists and that the input fits the integer
    // cast.
    if (input >= (double) (count - 1))
    {
        result = samples[count - 1];
        return true;
    }

    // With samples 2 and 6, input 0.25 gives i = 0, fraction 0.25 and the result 2 + 4 × 0.25 = 3.
    const auto i = (juce::uint64) input;
    const auto fraction = (float) (input - (double) i);
    result = (double) (samples[i] + (samples[i + 1] - samples[i]) * fraction);
    return true;
}

bool SampledRealFunction::getValueRange (double& minimum, double& maximum)
{
    const auto count = values.getNumElements();

    if (count < 2)
        return false;

    minimum = std::numeric_limits<double>::max();
    maximum = -std::numeric_limits<double>::max();

    const auto* samples = values.getElements();

    for (juce::uint64 i = 0; i < count; ++i)
    {
        // The running bound stays the first argument: a NaN sample then fails the comparison and
        // is skipped, whereas swapped arguments would let it through.
        minimum = std::min (minimum, (double) samples[i]);
        maximum = std::max (maximum, (double) samples[i]);
    }

    return true;
}

// The sample at or before the input, clamped to the buffer: with five samples, 2.7 gives 2 and 9
// gives 4. An empty buffer, a NaN and negative inputs give 0, so 0 does not prove that a sample
// exists.
juce::int64 SampledRealFunction::getIndex (double input) const
{
    const auto count = (juce::int64) values.getNumElements();

    if (count == 0 || ! (input > 0.0))
        return 0;

    const auto last = (double) (count - 1);
    const auto index = std::floor (input);
    // Compared as doubles before the cast, so a huge or infinite input is never converted to an
    // integer.
    return index >= last ? count - 1 : (juce::int64) index;
}

void SampledRealFunction::clearValues()
{
    if (values.getNumElements() > 0)
        values.setNumElements (0, true);
}

void SampledRealFunction::appendValue (float value, zek::Notify notify)
{
    if (values.append (value) && notify == zek::Notify::yes)
        values.changed();
}

//==============================================================================
SampledRealFunctionClass::SampledRealFunctionClass()
    : CppClassOf ({ "ScalarFunction({input=PositiveInteger,output=Real})", false, {},
                    { ZEK_VARIABLE (SampledRealFunction, values, "Float32Buffer", false, { { "displayInParameters", "False" } }) } })
{
}

void SampledRealFunctionClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    declareSampledRealShaderAttributes (*this);
}

// Generated classes instantiate the same C++ type as the plain class; their output type is the
// parameter, where the plain class fixes Real.
SampledRealFunctionClassGenerator::SampledRealFunctionClassGenerator()
    : DescribedGeneratedClassGenerator ("value",
                                        { nullptr, [] () -> zek::Object* { return new SampledRealFunction(); }, {},
                                          // The base is no sampled function: without this declaration the samples of a
                                          // generated class would be neither saved nor mirrored.
                                          { ZEK_VARIABLE (SampledRealFunction, values, "Float32Buffer", false, { { "displayInParameters", "False" } }) },
                                          DescribedGeneratedClass::Abstract::no, "ScalarFunction({input=PositiveInteger,output=value})",
                                          &declareSampledRealShaderAttributes })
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

        // An infinity or a NaN counts as no number, so a range built from two results has finite
        // bounds.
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

// Gives a range only when both ends are numbers and end lies above begin: 0 and 1 are accepted, 1
// and 1 are not.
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
