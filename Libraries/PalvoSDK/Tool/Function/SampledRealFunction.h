#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Tool/Function/ScalarFunction.h"
#include "Zek/Standard/VectorBuffer.h"

#include <optional>

namespace zek { class VariableDeclaration; }

namespace palvo
{

//==============================================================================
/**
    A real function sampled into a buffer of single-precision values, one per integer input, oldest
    first: value i is the function at input i, with linear interpolation between consecutive values.
    The engine publishes its timing histories as such curves (the frame information's rate curve,
    the engine's mirroring, update and render times), the audio channels their waveform and
    spectrum. Its one variable, `values` (Float32Buffer), is a child of the function; its users fill
    it themselves. On the graphics card the shader struct `SampledRealFunction`
    ("SampledRealFunction.pglsl") reads the same values. Used by one thread at a time, like every
    object.
*/
class SampledRealFunction : public ScalarFunction
{
public:
    SampledRealFunction();
    ~SampledRealFunction() override;

    zek::Float32Buffer values;

    /** Begin 0, end the larger of (count - 1) and 1; always true. */
    bool getInputRange (double& begin, double& end) override;
    /** False without values or for a negative input; from the last index on the last value; between
        two values their linear interpolation, in single precision. */
    bool computeScalar (double input, double& result) override;
    /** Minimum and maximum of the values; false with fewer than two values. */
    bool getValueRange (double& minimum, double& maximum) override;

    /** floor (x) clamped into [0, count - 1] (0 without values). */
    juce::int64 getIndex (double input) const;
    /** Empties values, signalling a change only when it was not empty. */
    void clearValues();
    /** Appends one value; signals the change of values when notify is zek::Notify::yes. */
    void appendValue (float value, zek::Notify notify);

    /** Makes the samples equal to the given ones, resizing the buffer when the counts differ; signals
        one change of `values` only when the size or a sample changed. */
    void setSamples (const float* samples, size_t numSamples);

    /** A range of values, begin below end, that a plot of the function shows whatever its samples. */
    struct VerticalRange
    {
        double begin = 0.0, end = 0.0;
    };

    /** The range that the declaration of this function as a variable fixes (see the overload); none
        when the function is no declared variable. */
    std::optional<VerticalRange> getFixedVerticalRange() const;
    /** The range that a declaration of a variable of this class fixes: its attribute
        "fixedVerticalRange", a record whose fields begin and end are numbers (for instance
        "{begin = -1.0, end = 1.0}" for a waveform). None without the attribute, and for a record
        that lacks a field, holds something else than a finite number in one, or does not go upwards
        (end not above begin): a plot then scales to its samples. */
    static std::optional<VerticalRange> getFixedVerticalRange (const zek::VariableDeclaration& declaration);

    /** The registered meta-class, null while the library is not built. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "SampledRealFunction": base "ScalarFunction({input=PositiveInteger,output=Real})",
    concrete, the shader source "SampledRealFunction.pglsl", one variable values (Float32Buffer,
    displayInParameters False). */
class SampledRealFunctionClass : public zek::CppClassOf<SampledRealFunction, SampledRealFunctionClass>
{
public:
    SampledRealFunctionClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

/** The generator "SampledRealFunction": one parameter "value"; the class
    SampledRealFunction(V) derives from ScalarFunction({input=PositiveInteger,output=V}), is
    concrete, carries the shader source and declares no variable of its own (values is the plain
    class's). */
class SampledRealFunctionClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    SampledRealFunctionClassGenerator();
};

} // namespace palvo
