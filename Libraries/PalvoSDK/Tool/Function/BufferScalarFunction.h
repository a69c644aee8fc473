#pragma once

#include "PalvoSDK/DescribedGeneratedClass.h"
#include "PalvoSDK/Tool/Function/ScalarFunction.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Container/ObjectOptionValue.h"
#include "Zek/Standard/VectorBuffer.h"

namespace palvo
{

//==============================================================================
/**
    A scalar function defined by a buffer of floats spread evenly over an input interval
    [begin, end]: value i belongs to the input begin + (end - begin) × i / count, so the last value
    sits one step before end. Evaluation interpolates linearly in `smoothedValues`, a copy of the
    values blurred by a Gaussian kernel whose width is `smoothing` (a fraction of the count); below the
    first value and from the last value on it gives the raw end values.

    begin and end are objects of the input class (Seconds, Percentage), created when the class is set.
    The smoothed copy is refreshed lazily, in postUpdate and before an evaluation that needs it,
    whenever values or smoothing changed; changing begin or end does not call for it. The values of
    this base are no declared variable: OwnedBufferScalarFunction declares them, the engine's
    plug-ins fill theirs from data. Used on the thread that updates its elements.
*/
class BufferScalarFunction : public ScalarFunction
{
public:
    BufferScalarFunction();
    ~BufferScalarFunction() override;

    /** The raw values. */
    zek::Float32Buffer values;
    /** Start of the input interval: an object of the input class, empty until the class is set. */
    zek::ObjectOptionValue begin;
    /** End of the input interval, likewise. */
    zek::ObjectOptionValue end;
    /** Kernel width as a fraction of the number of values; 0 after construction. */
    zek::Percentage smoothing;
    /** The smoothed copy of values, the same count (read-only, internal). */
    zek::Float32Buffer smoothedValues;

    //==============================================================================
    /** Sets the class as the object base does, then creates begin and end from the input class when
        they are empty, owned by this function. */
    void setClass (zek::Class* newClass) override;
    /** A change of values or smoothing marks the smoothed copy stale; then the element's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Refreshes the smoothed copy when stale, then the element's post-update. */
    void postUpdate (FrameInformation& frame) override;

    /** The values of begin and end as numbers (0 for an end that is missing or no number); true. */
    bool getInputRange (double& rangeBegin, double& rangeEnd) override;
    /** The end object. */
    zek::Object* getEndVariable() override;
    /** False without values. Below the first index the raw first value, from the last index on the
        raw last value, between them the smoothed values interpolated in single precision. */
    bool computeScalar (double input, double& result) override;
    /** Minimum and maximum of the raw values; false without values. */
    bool getValueRange (double& minimum, double& maximum) override;
    /** Minimum and maximum of what the function gives over [a, b]: its values at a and b and the
        smoothed values at the indices strictly between; false without values or when a >= b. */
    bool getValueRangeBetween (double a, double b, double& minimum, double& maximum);

    /** The fractional index of an input: count × (x - begin) / (end - begin); 0 when begin equals end. */
    double computeIndex (double input);
    /** Empties values, signalling a change only when it was not empty. */
    void clearValues();
    /** Appends one value; signals the change of values when notify is zek::Notify::yes. */
    void appendValue (float value, zek::Notify notify);

    /** Recomputes smoothedValues from values and smoothing (one change of smoothedValues is
        signalled) and clears the stale mark. */
    void updateSmoothedValues();
    /** Whether the smoothed copy waits for a refresh. */
    bool isSmoothingDirty() const noexcept          { return smoothingDirty; }

    /** The smoothing kernel for count values at this smoothing: floor (count × smoothing) + 1 weights
        of a Gaussian over [-3, 3], summing to 1 (a single weight 1 when there is no blur). */
    static std::vector<float> makeSmoothingKernel (size_t count, double smoothing);
    /** Blurs count values of source into destination with kernel, repeating the end values beyond
        the ends. */
    static void smoothValues (const float* source, float* destination, size_t count, const std::vector<float>& kernel);

    static zek::Class* getStaticClass() noexcept;

protected:
    /** Makes the next evaluation or frame smooth the values again. */
    void markSmoothingDirty() noexcept              { smoothingDirty = true; }

private:
    bool smoothingDirty = true;
};

//==============================================================================
/**
    The buffer scalar function whose values are a declared variable of its own, "Custom" to the user:
    what another function becomes when it is converted into a custom curve, by sampling it into its
    values. Concrete through its generated classes.
*/
class OwnedBufferScalarFunction : public BufferScalarFunction
{
public:
    OwnedBufferScalarFunction();
    ~OwnedBufferScalarFunction() override;

    /** The largest number of samples a conversion writes (16 MiB of floats): a timeline of
        unbounded or huge length is sampled over its first 2^22 frames' worth, with a warning. */
    static constexpr size_t maximumSampleCount = size_t (1) << 22;
    /** The number of samples of a conversion of a function that is under no parameter track. */
    static constexpr size_t defaultSampleCount = 1024;

    /** A function whose input and output classes are this function's. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** Samples the source function into values (see the class comment); false for no such function. */
    bool assignFrom (const zek::Object& source) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "BufferScalarFunction": base "Function", abstract; the shader source
    "BufferScalarFunction.pglsl"; smoothing (Percentage), smoothedValues (read-only, internal). */
class BufferScalarFunctionClass : public zek::CppClassOf<BufferScalarFunction, BufferScalarFunctionClass>
{
public:
    BufferScalarFunctionClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

/** The generator "BufferScalarFunction": parameters "input" and "output"; the class
    BufferScalarFunction({input=I,output=O}) derives from ScalarFunction({input=I,output=O}), is
    abstract, carries the shader source and declares begin and end (I), smoothing and smoothedValues. */
class BufferScalarFunctionClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    BufferScalarFunctionClassGenerator();
};

/** The meta-class "OwnedBufferScalarFunction": base "BufferScalarFunction", abstract, named
    "Custom", no variables. */
class OwnedBufferScalarFunctionClass : public zek::CppClassOf<OwnedBufferScalarFunction, OwnedBufferScalarFunctionClass>
{
public:
    OwnedBufferScalarFunctionClass();
};

/** The generator "OwnedBufferScalarFunction": parameters "input" and "output"; the class
    OwnedBufferScalarFunction({input=I,output=O}) derives from BufferScalarFunction({input=I,
    output=O}), is concrete, named "Custom", and declares values (displayInParameters False). */
class OwnedBufferScalarFunctionClassGenerator : public DescribedGeneratedClassGenerator
{
public:
    OwnedBufferScalarFunctionClassGenerator();
};

} // namespace palvo
