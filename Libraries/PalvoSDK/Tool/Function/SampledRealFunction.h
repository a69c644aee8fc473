#pragma once

#include "Zek/Standard/VectorBuffer.h"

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
