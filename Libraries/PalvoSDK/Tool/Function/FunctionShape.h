#pragma once

#include "PalvoSDK/Element/Element.h"
#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "Zek/Atomic/Percentage.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/VectorBuffer.h"

#include <memory>
#include <vector>

namespace graphics { class Float32GLPixel1dBuffer; }

namespace palvo
{

//==============================================================================
/**
    An element that maps [0, 1] to a number: the curve of a fade, an ease or a ramp. Evaluated on the
    processor through compute() and on the graphics card through the pglsl interface FunctionShape,
    which its class carries as the attribute "shaderSourceCode". Abstract: the concrete shapes come
    from plug-in libraries. Used on one thread at a time, like every element.
*/
class FunctionShape : public Element
{
public:
    FunctionShape();
    ~FunctionShape() override;

    /** The shape's value at x. */
    virtual double compute (double x) = 0;
    /** The inputs the shape is defined on: always begin = 0 and end = 1. */
    virtual void getInputRange (double& begin, double& end) const;

    /** The boolean class attribute "increasingFunction" of the object's class; false when absent. */
    bool isIncreasing() const;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    A shape with two switches, ease in and ease out (both on after construction), that dispatches to
    one of three curves: both on, computeEaseInOut; ease in alone, computeEaseIn; ease out alone,
    computeEaseOut; neither, the input itself. One easing shape can replace another and keep the
    switches (canAssignFrom and assignFrom). Its class attribute "increasingFunction" is true.
*/
class EasingFunctionShape : public FunctionShape
{
public:
    EasingFunctionShape();
    ~EasingFunctionShape() override;

    zek::Boolean easeIn;
    zek::Boolean easeOut;

    /** True when the source's class inherits from EasingFunctionShape. */
    bool canAssignFrom (const zek::Object& source) const override;
    /** Copies the source's easeIn and easeOut (each notified when it changes); false for a source
        that canAssignFrom refuses, which leaves this shape as it was. */
    bool assignFrom (const zek::Object& source) override;

    double compute (double x) override;

    /** The curve with ease in alone. */
    virtual double computeEaseIn (double x) = 0;
    /** The curve with ease out alone. */
    virtual double computeEaseOut (double x) = 0;
    /** The curve with both switches on. */
    virtual double computeEaseInOut (double x) = 0;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    How a buffer shape spreads its samples: a convolution with the kernel `shape` over a window of
    `windowWidth` (a fraction of the samples), divided by `divisionFactor`. A window of 0 or no kernel
    leaves the samples as they are, and while the window is 0 the kernel and the divisor are not
    editable. Giving the window a width while no kernel is set puts a "QuadFunctionShape" in, when a
    library registers that class, without an undoable step. A value, not an element.
*/
class ConvolutionParameters : public zek::Object
{
public:
    ConvolutionParameters();
    ~ConvolutionParameters() override;

    zek::Percentage windowWidth;
    zek::OwnedPointer<FunctionShape> shape;
    zek::PositiveReal divisionFactor;

    /** shape and divisionFactor: editable while windowWidth > 0 (declared as a dependency on it). */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** A new window width without a kernel: the kernel "QuadFunctionShape" when it is registered. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** Spreads samples (numSamples of them) by a convolution with kernel over a window of
        windowWidth, divided by divisionFactor, into out (resized to numSamples). Zero samples spread
        nothing; the kernel is evaluated in double precision and the products added in single. */
    static void spread (const float* samples, size_t numSamples, FunctionShape& kernel, double windowWidth,
                        double divisionFactor, std::vector<float>& out);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    A shape defined by 1024 samples over [0, 1] that a subclass computes (fillSamples), optionally
    spread by `convolution`. compute() interpolates them linearly; shaders read them through
    `shapeSampler`, which points at a one-dimensional texture of the samples while the shape is
    preloaded. The samples are computed on the first postUpdate or compute, and again after
    markSamplesDirty (nothing else marks them: a concrete shape calls it when something its samples
    depend on changes). New samples count as a change of the shape (computeChangeCount).
*/
class BufferFunctionShape : public FunctionShape
{
public:
    BufferFunctionShape();
    ~BufferFunctionShape() override;

    /** The number of samples. */
    static constexpr int numSamples = 1024;

    ConvolutionParameters convolution;
    /** Its horizontal wrap mode is `repeat`. */
    graphics::Sampler1d shapeSampler;
    /** The samples; not a declared variable. Read it after updateSamples(). */
    zek::Float32Buffer samples;

    /** The linear interpolation of the samples at clamp (x, 0, 1) * 1024 (from 1023 / 1024 on, the
        last sample); 0 without samples. Updates the samples first. */
    double compute (double x) override;

    /** Recomputes the samples when they are marked dirty (and uploads them into the texture while
        the shape is preloaded). */
    void updateSamples();
    /** The samples are computed again at the next updateSamples. */
    void markSamplesDirty() noexcept        { samplesDirty = true; }
    /** Whether the next updateSamples recomputes the samples. */
    bool areSamplesDirty() const noexcept   { return samplesDirty; }

    /** Writes the shape's samples into samples, already resized to numSamples values. */
    virtual void fillSamples (zek::Float32Buffer& samples) = 0;

    //==============================================================================
    /** The element's count plus the change counters of the sampler and of the samples. */
    juce::int64 computeChangeCount() override;
    /** The element's postUpdate, then updateSamples. */
    void postUpdate (FrameInformation& frame) override;
    /** Makes the texture of the samples through the element's graphics context and points the
        sampler at it; false (nothing made) when the context cannot make it. Without a graphics
        context there is nothing to make: true, and the sampler points at nothing. */
    bool preload() override;
    /** Drops the texture when the sampler still points at it; else does nothing. */
    void unload() override;

    static zek::Class* getStaticClass() noexcept;

private:
    std::shared_ptr<graphics::Float32GLPixel1dBuffer> pixelBuffer;
    bool samplesDirty = true;
};

//==============================================================================
/** The meta-class "FunctionShape" (base "Element", abstract): the FunctionShape source, its origin
    and "defaultPglslImpl" (the State text "WaveformAudioFunctionShape"); no variables. */
class FunctionShapeClass : public zek::CppClassOf<FunctionShape, FunctionShapeClass>
{
public:
    FunctionShapeClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

/** The meta-class "EasingFunctionShape" (base "FunctionShape", abstract): easeIn, easeOut (both
    default true); its source, origin and "increasingFunction" = true. */
class EasingFunctionShapeClass : public zek::CppClassOf<EasingFunctionShape, EasingFunctionShapeClass>
{
public:
    EasingFunctionShapeClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

/** The meta-class "ConvolutionParameters" (base "Object"): windowWidth, shape
    (OwnedPointer(FunctionShape), "increasingFunction" = true), divisionFactor (default 2, minimum 1). */
class ConvolutionParametersClass : public zek::CppClassOf<ConvolutionParameters, ConvolutionParametersClass>
{
public:
    ConvolutionParametersClass();
};

/** The meta-class "BufferFunctionShape" (base "FunctionShape", abstract): shapeSampler (read-only,
    internal), samplingParameters (advanced), convolution; its source and origin. */
class BufferFunctionShapeClass : public zek::CppClassOf<BufferFunctionShape, BufferFunctionShapeClass>
{
public:
    BufferFunctionShapeClass();
    void declareAttributes (zek::ExecutionContext& context) override;
};

} // namespace palvo
