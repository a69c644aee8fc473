// Loads arbitrary State text into function shapes and their convolution parameters, as a stored
// document gives them: a buffer shape whose samples are a ramp, spread by whatever kernel, window and
// divisor the text holds (kernels nested in kernels included), an easing shape, and the convolution
// parameters alone; then evaluates the shapes everywhere, NaN and the infinities included.
// The first byte of the input picks the class; the rest is the State text. Whatever the text says,
// a buffer shape has its 1024 samples, none of them negative or not finite, and its value at any
// input lies between its smallest and its largest sample; an easing shape with both switches off is
// the identity; the kernel and the divisor are editable exactly when the window is wider than 0.

#include "SdkFuzzSupport.h"

#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Tool/Function/FunctionShape.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/State.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
    /** Samples i / 1024: finite, in [0, 1). */
    class FunctionShapeFuzzRamp : public palvo::BufferFunctionShape
    {
    public:
        void fillSamples (zek::Float32Buffer& target) override
        {
            for (juce::uint64 i = 0; i < target.getNumElements(); ++i)
                target[i] = (float) i / (float) numSamples;
        }
    };

    class FunctionShapeFuzzRampClass : public zek::CppClassOf<FunctionShapeFuzzRamp, FunctionShapeFuzzRampClass>
    { public: FunctionShapeFuzzRampClass() : CppClassOf ({ "BufferFunctionShape", false }) {} };

    /** Three curves that keep [0, 1] in [0, 1]. */
    class FunctionShapeFuzzEasing : public palvo::EasingFunctionShape
    {
    public:
        double computeEaseIn (double x) override        { return x * x; }
        double computeEaseOut (double x) override       { return 1.0 - (1.0 - x) * (1.0 - x); }
        double computeEaseInOut (double x) override     { return x * x * (3.0 - 2.0 * x); }
    };

    class FunctionShapeFuzzEasingClass : public zek::CppClassOf<FunctionShapeFuzzEasing, FunctionShapeFuzzEasingClass>
    { public: FunctionShapeFuzzEasingClass() : CppClassOf ({ "EasingFunctionShape", false }) {} };

    /** Stands for the plug-ins' quad shape, so that a window without a kernel takes one. */
    class FunctionShapeFuzzQuad : public palvo::FunctionShape
    {
    public:
        double compute (double x) override      { return x * x; }
    };

    class FunctionShapeFuzzQuadClass : public zek::CppClassOf<FunctionShapeFuzzQuad, FunctionShapeFuzzQuadClass>
    { public: FunctionShapeFuzzQuadClass() : CppClassOf ({ "FunctionShape", false }) {} };

    class FunctionShapeFuzzLibrary : public zek::Library
    {
    public:
        FunctionShapeFuzzLibrary()      { addRegistrations (rows); }
        ~FunctionShapeFuzzLibrary() override { removeRegistrations (rows); }
        juce::String getLibraryName() const override    { return "FunctionShapeFuzz"; }

    private:
        const zek::LibraryRegistration rows[3] = {
            zek::registerClass<FunctionShapeFuzzRampClass> ("FunctionShapeFuzzRamp"),
            zek::registerClass<FunctionShapeFuzzEasingClass> ("FunctionShapeFuzzEasing"),
            zek::registerClass<FunctionShapeFuzzQuadClass> (palvo::pluginClassNames::quadFunctionShape),
        };
    };

    const char* const classNames[] = { "FunctionShapeFuzzRamp", "FunctionShapeFuzzEasing", "ConvolutionParameters" };

    const double inputs[] = { std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::infinity(), -5.0, 0.0, 0.37, 1023.5 / 1024.0, 1.0, 7.0 };

    void checkConvolution (const palvo::ConvolutionParameters& parameters)
    {
        zek::IgnoreVariableDependenciesDeclarator ignore;
        const bool wide = parameters.windowWidth.getValue() > 0.0;

        if (parameters.isVariableEditable (parameters.shape, ignore) != wide
            || parameters.isVariableEditable (parameters.divisionFactor, ignore) != wide)
            std::abort();
    }

    void useLoadedObject (zek::Object& object)
    {
        if (auto* parameters = dynamic_cast<palvo::ConvolutionParameters*> (&object))
            checkConvolution (*parameters);

        if (auto* buffer = dynamic_cast<palvo::BufferFunctionShape*> (&object))
        {
            checkConvolution (buffer->convolution);
            buffer->markSamplesDirty();
            buffer->updateSamples();

            if (buffer->samples.getNumElements() != (juce::uint64) palvo::BufferFunctionShape::numSamples)
                std::abort();

            float lowest = std::numeric_limits<float>::infinity(), highest = -lowest;

            for (juce::uint64 i = 0; i < buffer->samples.getNumElements(); ++i)
            {
                const auto s = buffer->samples[i];

                if (! std::isfinite (s) || s < 0.0f)
                    std::abort();

                lowest = juce::jmin (lowest, s);
                highest = juce::jmax (highest, s);
            }

            for (auto x : inputs)
            {
                const auto y = buffer->compute (x);

                if (! (y >= (double) lowest && y <= (double) highest))
                    std::abort();
            }
        }

        if (auto* easing = dynamic_cast<FunctionShapeFuzzEasing*> (&object))
        {
            for (auto x : inputs)
                if (std::isfinite (x) && ! easing->easeIn.getValue() && ! easing->easeOut.getValue() && easing->compute (x) != x)
                    std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    palvo::fuzz::initialiseSdkObjectModelOnce();
    static const bool registered = []
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<FunctionShapeFuzzLibrary>());
        return true;
    }();
    juce::ignoreUnused (registered);
    return palvo::fuzz::loadListedObject (data, size, classNames, true, palvo::fuzz::LoadedObjectUse::andItsCopy, useLoadedObject);
}
