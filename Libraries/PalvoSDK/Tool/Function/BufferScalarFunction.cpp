/*
 * Evaluates a function given by a buffer of samples spread evenly from begin to end, interpolating
 * between neighbours in a Gaussian-smoothed copy. A change of values or smoothing only raises
 * smoothingDirty; postUpdate, computeScalar or getValueRangeBetween rebuilds the copy when it is
 * next needed. setClass has to run before begin and end exist, since the input class decides their
 * type. OwnedBufferScalarFunction converts another function into samples: findSampling chooses the
 * interval and count, then assignFrom evaluates the source at those points.
 */
#include "PalvoSDK/Tool/Function/BufferScalarFunction.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/ParameterTrack.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include "BufferScalarFunction.pglsl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace palvo
{

namespace
{
    const char* const bufferScalarFunctionOrigin = "Libraries/PalvoSDK/Tool/Function/BufferScalarFunction";

    // Shared by the plain class, through declareAttributes, and by the generated classes, through
    // the function pointer given to their generator, so both carry the same shader attributes.
    void declareBufferScalarShaderAttributes (zek::Class& cls)
    {
        cls.declareAttribute ("shaderSourceCode", zek::makeState (juce::String (BufferScalarFunctionPglslSource)));
        cls.declareAttribute ("shaderSourceCodeOrigin", zek::makeState (juce::String (bufferScalarFunctionOrigin)));
    }

    // An empty holder or one without a number counts as 0. Before setClass has created begin and
    // end, both therefore read 0 and computeIndex takes its equal-ends path.
    double numberValueOf (const zek::ObjectOptionValue& holder)
    {
        auto* number = dynamic_cast<zek::Number*> (holder.get());
        return number != nullptr ? number->getValueAsDouble() : 0.0;
    }
}

//==============================================================================
BufferScalarFunction::BufferScalarFunction()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &values, &smoothing, &smoothedValues })
        variable->setParent (this);
}

BufferScalarFunction::~BufferScalarFunction() = default;

void BufferScalarFunction::setClass (zek::Class* newClass)
{
    ScalarFunction::setClass (newClass);

    if (newClass == nullptr)
        return;

    // A class without an "input" attribute leaves begin and end as they are, so they may still be
    // empty; code that reads them goes through numberValueOf or checks the cast.
    if (auto* input = newClass->getClassAttribute ("input", nullptr))
    {
        begin.createIfEmpty (input, this);
        end.createIfEmpty (input, this);
    }
}

void BufferScalarFunction::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // smoothedValues is left out on purpose: updateSmoothedValues reports a change of it, and
    // reacting to that would mark the fresh copy stale again.
    if (&variable == &values || &variable == &smoothing)
        smoothingDirty = true;

    ScalarFunction::variableChanged (variable, changedObject);
}

void BufferScalarFunction::postUpdate (FrameInformation& frame)
{
    // The copy is brought up to date before the base class does its own post-update work.
    if (smoothingDirty)
        updateSmoothedValues();

    ScalarFunction::postUpdate (frame);
}

bool BufferScalarFunction::getInputRange (double& rangeBegin, double& rangeEnd)
{
    rangeBegin = numberValueOf (begin);
    rangeEnd = numberValueOf (end);
    return true;
}

zek::Object* BufferScalarFunction::getEndVariable()
{
    return end.get();
}

// Maps begin to 0 and end to the number of values, not to the last index: with 100 values over 0
// to 10, input 2.5 gives 25. A reversed interval works as well: from 10 to 0, the same input gives
// 75. The result is not clamped, so callers must handle indices outside the buffer.
double BufferScalarFunction::computeIndex (double input)
{
    const auto b = numberValueOf (begin);
    const auto e = numberValueOf (end);

    // An interval of no length would divide by zero; every input then maps to the first value.
    if (e == b)
        return 0.0;

    return (double) values.getNumElements() * (input - b) / (e - b);
}

// Fails only on an empty buffer. Inputs before the first or from the last sample on take the raw
// end values; those between are interpolated in the smoothed copy.
bool BufferScalarFunction::computeScalar (double input, double& result)
{
    const auto count = values.getNumElements();

    if (count == 0)
        return false;

    if (smoothingDirty)
        updateSmoothedValues();

    const auto index = computeIndex (input);
    const auto* raw = values.getElements();

    if (index < 0.0)
    {
        result = raw[0];
        return true;
    }

    // NaN lands here too: an input that maps nowhere gives the last value rather than a read out of
    // the buffer.
    if (! (index < (double) (count - 1)))
    {
        result = raw[count - 1];
        return true;
    }

    // The index is now at least 0 and below count - 1, so i + 1 is still inside the buffer. With
    // four values over 0 to 1, input 0.375 gives index 1.5, halfway between values 1 and 2.
    const auto i = (juce::uint64) index;
    const auto* smoothed = smoothedValues.getElements();

    if (smoothed == nullptr || smoothedValues.getNumElements() != count)
        smoothed = raw;     // the smoothed copy could not be had: the raw values stand in

    const auto fraction = (float) (index - (double) i);
    result = (double) (smoothed[i] + (smoothed[i + 1] - smoothed[i]) * fraction);
    return true;
}

// Scans the raw values and needs no smoothing: the kernel's weights are positive and sum to one,
// so apart from rounding the smoothed values stay within the same bounds.
bool BufferScalarFunction::getValueRange (double& minimum, double& maximum)
{
    const auto count = values.getNumElements();

    if (count == 0)
        return false;

    // The limits start reversed so that the first value replaces both.
    minimum = std::numeric_limits<double>::max();
    maximum = -std::numeric_limits<double>::max();

    const auto* raw = values.getElements();

    for (juce::uint64 i = 0; i < count; ++i)
    {
        minimum = std::min (minimum, (double) raw[i]);
        maximum = std::max (maximum, (double) raw[i]);
    }

    return true;
}

bool BufferScalarFunction::getValueRangeBetween (double a, double b, double& minimum, double& maximum)
{
    const auto count = values.getNumElements();

    // Written as a negation so that a NaN bound is refused along with an empty or reversed
    // interval.
    if (count == 0 || ! (a < b))
        return false;

    if (smoothingDirty)
        updateSmoothedValues();

    std::set<double> found;
    double value = 0.0;

    if (computeScalar (a, value))
        found.insert (value);

    if (computeScalar (b, value))
        found.insert (value);

    const auto indexOf = [this, count] (double x)
    {
        // An input before the interval has a negative index, and converting that to an unsigned
        // integer is undefined, so it is raised to 0 first.
        const auto index = std::max (0.0, computeIndex (x));
        return index < (double) (count - 1) ? (juce::uint64) index : count - 1;
    };

    const auto ia = indexOf (a);
    const auto ib = indexOf (b);

    if (smoothedValues.getNumElements() == count)
        for (auto i = ia + 1; i < ib; ++i)
            found.insert ((double) smoothedValues[i]);

    // The set is sorted, so its ends are the extremes. It cannot be empty here, because
    // computeScalar succeeds whenever the buffer holds a value.
    minimum = *found.begin();
    maximum = *found.rbegin();
    return true;
}

void BufferScalarFunction::clearValues()
{
    if (values.getNumElements() > 0)
        values.setNumElements (0, true);
}

// The change is announced only when the append succeeded and the caller asked for it, which lets a
// caller add several values and notify once.
void BufferScalarFunction::appendValue (float value, zek::Notify notify)
{
    if (values.append (value) && notify == zek::Notify::yes)
        values.changed();
}

//==============================================================================
std::vector<float> BufferScalarFunction::makeSmoothingKernel (size_t count, double smoothing)
{
    // The kernel's width is a share of the buffer: 16 values at 0.25 give floor (4) + 1 = 5
    // weights. Smoothing outside 0 to 1 is clamped, so there are at most count + 1 weights.
    const auto width = std::floor ((double) count * juce::jlimit (0.0, 1.0, smoothing));
    const auto n = (size_t) width + 1;

    // A single weight means no smoothing; going on would divide by n - 1 = 0.
    if (n <= 1)
        return { 1.0f };

    std::vector<float> kernel (n);
    float sum = 0.0f;

    for (size_t k = 0; k < n; ++k)
    {
        // Spreads the weights over three standard deviations to either side: five weights stand at
        // -3, -1.5, 0, 1.5 and 3.
        const auto t = ((float) k / (float) (n - 1) - 0.5f) * 6.0f;
        kernel[k] = std::exp (-0.5f * t * t);
        sum += kernel[k];
    }

    // Dividing by the sum keeps a constant buffer constant.
    for (auto& weight : kernel)
        weight /= sum;

    return kernel;
}

// source and destination must not overlap, since later windows still read source values at
// positions already written. The kernel must hold at least one weight.
void BufferScalarFunction::smoothValues (const float* source, float* destination, size_t count, const std::vector<float>& kernel)
{
    const auto n = kernel.size();
    const auto half = n / 2;
    const auto* weights = kernel.data();

    // Positions whose window lies inside the buffer read it directly; only the few near either end
    // clamp their indices, repeating the end values.
    const auto firstInner = std::min (count, half);
    // The test keeps the unsigned subtraction from wrapping. For 10 values and 5 weights, half is
    // 2 and this gives 8: positions 2 to 7 read directly, while 0, 1, 8 and 9 clamp. A wide kernel
    // may leave no inner position, and the last loop then handles the rest.
    const auto lastInner = count + half >= n ? count + half - n + 1 : 0;     // one past the last inner index

    const auto clamped = [&] (size_t i)
    {
        float sum = 0.0f;

        for (size_t k = 0; k < n; ++k)
        {
            // Signed arithmetic is needed because the window can start before index 0.
            const auto j = std::clamp ((std::ptrdiff_t) (i + k) - (std::ptrdiff_t) half, (std::ptrdiff_t) 0, (std::ptrdiff_t) count - 1);
            sum += source[j] * weights[k];
        }

        destination[i] = sum;
    };

    size_t i = 0;

    for (; i < std::min (firstInner, count); ++i)
        clamped (i);

    for (; i < lastInner; ++i)
    {
        const auto* window = source + (i - half);
        float sum = 0.0f;

        for (size_t k = 0; k < n; ++k)
            sum += window[k] * weights[k];

        destination[i] = sum;
    }

    for (; i < count; ++i)
        clamped (i);
}

void BufferScalarFunction::updateSmoothedValues()
{
    const auto count = (size_t) values.getNumElements();
    const auto kernel = makeSmoothingKernel (count, smoothing.getValue());

    // This also covers an empty buffer, for which makeSmoothingKernel returns one weight.
    if (kernel.size() == 1)
    {
        values.copyTo (smoothedValues);
    }
    else
    {
        smoothedValues.setNumElements ((juce::uint64) count, false);

        if (smoothedValues.getNumElements() == (juce::uint64) count)
        {
            smoothValues (values.getElements(), smoothedValues.getElements(), count, kernel);
            smoothedValues.changed();
        }
    }

    // Cleared even when the copy could not be resized, so the attempt is not repeated at each
    // evaluation; computeScalar uses the raw values until the next change.
    smoothingDirty = false;
}

PALVO_DEFINE_STATIC_CLASS (BufferScalarFunction)

//==============================================================================
OwnedBufferScalarFunction::OwnedBufferScalarFunction() = default;
OwnedBufferScalarFunction::~OwnedBufferScalarFunction() = default;

// The input and output classes must be the very same class objects; a derived or convertible class
// does not qualify.
bool OwnedBufferScalarFunction::canAssignFrom (const zek::Object& source) const
{
    auto* function = dynamic_cast<const Function*> (&source);

    return function != nullptr
        && function->getInputClass() == getInputClass()
        && function->getOutputClass() == getOutputClass();
}

namespace
{
    /** The interval and count of a conversion of source, as its place says. */
    struct CustomCurveSampling
    {
        double begin = 0.0, end = 1.0;
        size_t count = OwnedBufferScalarFunction::defaultSampleCount;
    };

    /** The timeline cue among the ancestors of track (its parent first), or null. */
    TimelineCue* findTimelineCueAbove (zek::Object& track)
    {
        // The search goes upwards, so the nearest cue wins when cues are nested.
        for (auto* ancestor = track.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* cue = dynamic_cast<TimelineCue*> (ancestor))
                return cue;

        return nullptr;
    }

    // Chooses by the place of source: the timeline's extent when its element is a parameter track,
    // otherwise the source's own sampling range with the default count.
    CustomCurveSampling findSampling (Function& source)
    {
        CustomCurveSampling sampling;
        if (auto* track = dynamic_cast<ParameterTrack*> (findElement (source)))
        {
            // Under a timeline the curve covers the timeline at its frame rate (at least the
            // default count); elsewhere a minute at 50 frames per second.
            auto* cue = findTimelineCueAbove (*track);
            double end = 60.0, rate = 50.0;

            if (cue != nullptr)
            {
                end = cue->transport.length.getValue();
                rate = cue->timeBase.toDouble();

                // A timeline without a time base keeps the rate of a curve without a timeline.
                if (! (rate > 0.0) || ! std::isfinite (rate))
                    rate = 50.0;
            }

            const auto maximum = (double) OwnedBufferScalarFunction::maximumSampleCount;
            const auto unbounded = ! (end < std::numeric_limits<double>::max());
            const auto frames = (end - sampling.begin) * rate;

            // Both cases use the maximum count but differ in extent. A long finite timeline keeps
            // its end, so its samples lie further apart; an unbounded one keeps its frame rate and
            // is cut at maximum / rate seconds.
            if (unbounded || ! std::isfinite (frames) || frames > maximum)
            {
                zek::getCurrentExecutionContext().warning ("The custom curve of \"" + track->getDefaultName()
                                                      + "\" is limited to " + juce::String ((juce::int64) OwnedBufferScalarFunction::maximumSampleCount)
                                                      + " samples");
                sampling.count = OwnedBufferScalarFunction::maximumSampleCount;

                // An unbounded timeline is sampled at its frame rate over as many frames as the curve holds.
                if (unbounded)
                    end = sampling.begin + maximum / rate;
            }
            else
            {
                // 60 seconds at 50 frames per second ask for 3000 samples, used if above the
                // default count. A negative length is raised to 0 before the unsigned conversion.
                sampling.count = std::max (sampling.count, (size_t) std::max (0.0, frames));
            }

            sampling.end = end;
            return sampling;
        }

        if (! source.getSamplingRange (sampling.begin, sampling.end))
        {
            // Set again because the call that failed may have written to either one.
            sampling.begin = 0.0;
            sampling.end = 1.0;
        }

        return sampling;
    }
}

// Refuses itself as a source, since resizing values would destroy the samples being read. The
// const_cast is there because the source is evaluated through a non-const Function.
bool OwnedBufferScalarFunction::assignFrom (const zek::Object& constSource)
{
    auto* source = dynamic_cast<Function*> (const_cast<zek::Object*> (&constSource));

    if (source == nullptr || source == this)
        return false;

    const auto sampling = findSampling (*source);

    if (auto* number = dynamic_cast<zek::Number*> (begin.get()))
        number->setValueFromDouble (sampling.begin);

    if (auto* number = dynamic_cast<zek::Number*> (end.get()))
        number->setValueFromDouble (sampling.end);

    values.setNumElements ((juce::uint64) sampling.count, true);

    if (values.getNumElements() != (juce::uint64) sampling.count)
        return false;   // the memory could not be had

    // One output object is reused for all samples. If the output class is missing or makes no
    // number, each sample becomes 0, as does a point the source cannot compute.
    auto* output = getOutputClass();
    std::unique_ptr<zek::Object> scratch (output != nullptr ? output->createObject() : nullptr);
    auto* number = dynamic_cast<zek::Number*> (scratch.get());
    auto* samples = values.getElements();

    for (size_t i = 0; i < sampling.count; ++i)
    {
        // Divides by the count, not count - 1, to match computeIndex: sample i is read back at
        // index i. From 0 to 60 with 3000 samples, the step is 0.02 and the last sample lies at
        // 59.98.
        const auto x = sampling.begin + (sampling.end - sampling.begin) * ((double) i / (double) sampling.count);
        samples[i] = number != nullptr && source->computeValue (x, *number) ? (float) number->getValueAsDouble() : 0.0f;
    }

    // The loop wrote through a plain pointer, which reports no change, so the smoothed copy has to
    // be marked stale by hand.
    markSmoothingDirty();
    return true;
}

PALVO_DEFINE_STATIC_CLASS (OwnedBufferScalarFunction)

//==============================================================================
BufferScalarFunctionClass::BufferScalarFunctionClass()
    : CppClassOf ({ "Function", true, {},
                    { ZEK_VARIABLE (BufferScalarFunction, smoothing, "Percentage", false),
                      ZEK_VARIABLE (BufferScalarFunction, smoothedValues, "Float32Buffer", true, { { "internal", "true" } }) } })
{
}

void BufferScalarFunctionClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    declareBufferScalarShaderAttributes (*this);
}

// begin and end are reached through functions because they are held objects whose type is the
// "input" parameter, unlike smoothing and smoothedValues, which are ordinary members of fixed
// type.
BufferScalarFunctionClassGenerator::BufferScalarFunctionClassGenerator()
    : DescribedGeneratedClassGenerator (juce::StringArray { "input", "output" },
                                        { nullptr, nullptr, {},
                                          { { "input", "begin", [] (zek::Object& o) -> zek::Object* { return static_cast<BufferScalarFunction&> (o).begin.get(); } },
                                            { "input", "end", [] (zek::Object& o) -> zek::Object* { return static_cast<BufferScalarFunction&> (o).end.get(); } },
                                            ZEK_VARIABLE (BufferScalarFunction, smoothing, "Percentage", false),
                                            ZEK_VARIABLE (BufferScalarFunction, smoothedValues, "Float32Buffer", true, { { "internal", "true" } }) },
                                          DescribedGeneratedClass::Abstract::yes, "ScalarFunction({input=input,output=output})",
                                          &declareBufferScalarShaderAttributes })
{
}

//==============================================================================
OwnedBufferScalarFunctionClass::OwnedBufferScalarFunctionClass()
    : CppClassOf ({ "BufferScalarFunction", true, { { "friendlyName", "\"Custom\"" } } })
{
}

// Only this level is creatable and declares values as a variable; the base generator is abstract
// and describes just the interval and the smoothing.
OwnedBufferScalarFunctionClassGenerator::OwnedBufferScalarFunctionClassGenerator()
    : DescribedGeneratedClassGenerator (juce::StringArray { "input", "output" },
                                        { nullptr, [] () -> zek::Object* { return new OwnedBufferScalarFunction(); },
                                          { { "friendlyName", "\"Custom\"" } },
                                          { ZEK_VARIABLE (OwnedBufferScalarFunction, values, "Float32Buffer", false, { { "displayInParameters", "False" } }) },
                                          DescribedGeneratedClass::Abstract::no, "BufferScalarFunction({input=input,output=output})" })
{
}

} // namespace palvo
