#pragma once

#include "Zek/Standard/VectorBuffer.h"

#include <optional>

namespace zek { class VariableDeclaration; }

namespace palvo
{

//==============================================================================
/**
    A real function sampled into a buffer of single-precision values, one per integer input, oldest
    first: the engine publishes its timing histories as such curves (the frame information's rate
    curve, the engine's mirroring, update and render times). Its one variable, `values`
    (Float32Buffer), is a child of the function. This least form holds the samples; evaluating them
    belongs to the function module. Used by one thread at a time, like every object.
*/
class SampledRealFunction : public zek::Object
{
public:
    SampledRealFunction();
    ~SampledRealFunction() override;

    zek::Float32Buffer values;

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

/** The meta-class "SampledRealFunction" (base "Object"), one variable values (Float32Buffer). */
class SampledRealFunctionClass : public zek::CppClassOf<SampledRealFunction, SampledRealFunctionClass>
{
public:
    SampledRealFunctionClass();
};

} // namespace palvo
