#include "PalvoSDK/Tool/Function/FunctionShape.h"

#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/OpenGL/ColorGLPixelBuffers.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/State.h"

#include "BufferFunctionShape.pglsl.h"
#include "EasingFunctionShape.pglsl.h"
#include "FunctionShape.pglsl.h"

#include <cmath>
#include <cstring>

namespace palvo
{

//==============================================================================
FunctionShape::FunctionShape() = default;
FunctionShape::~FunctionShape() = default;

void FunctionShape::getInputRange (double& begin, double& end) const
{
    begin = 0.0;
    end = 1.0;
}

bool FunctionShape::isIncreasing() const
{
    auto* cls = const_cast<FunctionShape*> (this)->getClass();
    return cls != nullptr && cls->getBooleanAttribute ("increasingFunction", false);
}

//==============================================================================
EasingFunctionShape::EasingFunctionShape()
{
    easeIn.setParent (this);
    easeOut.setParent (this);
    easeIn.setValue (true, zek::Notify::no);
    easeOut.setValue (true, zek::Notify::no);
}

EasingFunctionShape::~EasingFunctionShape() = default;

bool EasingFunctionShape::canAssignFrom (const zek::Object& source) const
{
    return dynamic_cast<const EasingFunctionShape*> (&source) != nullptr;
}

bool EasingFunctionShape::assignFrom (const zek::Object& source)
{
    auto* other = dynamic_cast<const EasingFunctionShape*> (&source);
    if (other == nullptr)
        return false;

    // Boolean::setValue notifies only a real change.
    easeIn.setValue (other->easeIn.getValue());
    easeOut.setValue (other->easeOut.getValue());
    return true;
}

double EasingFunctionShape::compute (double x)
{
    if (easeIn.getValue())
        return easeOut.getValue() ? computeEaseInOut (x) : computeEaseIn (x);

    return easeOut.getValue() ? computeEaseOut (x) : x;
}

//==============================================================================
ConvolutionParameters::ConvolutionParameters()
    : windowWidth (0.0), divisionFactor (2.0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &windowWidth, &shape, &divisionFactor })
        variable->setParent (this);
}

ConvolutionParameters::~ConvolutionParameters() = default;

bool ConvolutionParameters::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &shape || &variable == &divisionFactor)
    {
        declarator.declareDependency (const_cast<zek::Percentage&> (windowWidth));
        return windowWidth.getValue() > 0.0;
    }

    return zek::Object::isVariableEditable (variable, declarator);
}

void ConvolutionParameters::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    zek::Object::variableChanged (variable, changedObject);

    if (&variable != &windowWidth || ! (windowWidth.getValue() > 0.0) || shape.get() != nullptr)
        return;

    auto* quadClass = zek::findClass (pluginClassNames::quadFunctionShape);
    if (quadClass == nullptr)
        return;

    // A class of that name that makes no shape (another library's class under the same name) is
    // not put into a pointer that only holds shapes.
    std::unique_ptr<zek::Object> created (quadClass->createObject());
    if (dynamic_cast<FunctionShape*> (created.get()) == nullptr)
        return;

    const zek::VolatileTransactionScope volatileScope (*this);
    shape.set (static_cast<FunctionShape*> (created.release()), true);
}

void ConvolutionParameters::spread (const float* samples, size_t numSamples, FunctionShape& kernel, double width,
                                    double divisor, std::vector<float>& out)
{
    out.assign (numSamples, 0.0f);

    if (numSamples == 0)
        return;

    // A window wider than the samples spreads no further than all of them; a divisor that is not a
    // positive number (a stored value that escaped the minimum) divides by 1 rather than giving
    // infinities.
    width = std::isfinite (width) ? juce::jlimit (0.0, 1.0, width) : 0.0;
    if (! (std::isfinite (divisor) && divisor > 0.0))
        divisor = 1.0;

    const auto n = (juce::int64) numSamples;
    const auto w = (juce::int64) ((double) (n - 1) * width + 1.0);

    // The weight at distance d is the kernel at 1 - d / w: computed once per distance rather than
    // once per pair, which gives the same sums for a kernel that answers the same for the same input.
    std::vector<float> weights ((size_t) w + 1);
    for (juce::int64 d = 1; d <= w; ++d)
        weights[(size_t) d] = (float) kernel.compute (1.0 - (double) d / (double) w);

    for (juce::int64 i = 0; i < n; ++i)
    {
        const float s = samples[i];
        if (s == 0.0f)
            continue;

        const auto lo = juce::jmax (i - w, (juce::int64) 0);
        const auto hi = i + w < n ? i + w : n - 1;

        for (auto j = lo; j < i; ++j)
            out[(size_t) j] += weights[(size_t) (i - j)] * s;

        out[(size_t) i] += s;

        for (auto j = i + 1; j <= hi; ++j)
            out[(size_t) j] += weights[(size_t) (j - i)] * s;
    }

    for (auto& value : out)
        value = (float) (value / divisor);
}

//==============================================================================
BufferFunctionShape::BufferFunctionShape()
{
    convolution.setParent (this);
    shapeSampler.setParent (this);

    auto& sampling = shapeSampler.samplingParameters;
    sampling.setFilters (true, false);
    sampling.horizontalWrapMode.setValue (graphics::TextureWrapMode::repeat, zek::Notify::no);
    // A curve read along one axis gains nothing from anisotropic filtering, and Mesa's llvmpipe
    // (22.3) crashes compiling a lookup of a one-dimensional texture whose sampler asks for it.
    sampling.anisotropy.setValue (1, zek::Notify::no);
}

BufferFunctionShape::~BufferFunctionShape() = default;

double BufferFunctionShape::compute (double x)
{
    if (samplesDirty)
        updateSamples();

    const auto& values = static_cast<const zek::Float32Buffer&> (samples);
    const auto n = (juce::int64) values.getNumElements();
    const float* data = values.getElements();

    if (n == 0 || data == nullptr)
        return 0.0;

    // Written so that NaN goes to the first sample: a NaN compares false with everything.
    const double t = (x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0) * (double) n;
    const auto i = (juce::int64) t;

    if (i < n - 1)
        return (double) data[i] + (double) (data[i + 1] - data[i]) * (t - (double) i);

    return (double) data[n - 1];
}

void BufferFunctionShape::updateSamples()
{
    if (! samplesDirty)
        return;

    samples.setNumElements ((juce::uint64) numSamples, true);
    fillSamples (samples);

    if (convolution.windowWidth.getValue() > 0.0)
    {
        if (auto* kernel = convolution.shape.get())
        {
            std::vector<float> out;
            const auto count = (size_t) samples.getNumElements();
            const auto& source = static_cast<const zek::Float32Buffer&> (samples);
            ConvolutionParameters::spread (source.getElements(), count, *kernel, convolution.windowWidth.getValue(),
                                           convolution.divisionFactor.getValue(), out);

            bool changedSamples = false;
            if (count != out.size())
            {
                samples.setNumElements ((juce::uint64) out.size(), true);
                changedSamples = true;
            }

            if (auto* target = samples.getElements(); target != nullptr && ! out.empty())
            {
                changedSamples = changedSamples || std::memcmp (target, out.data(), out.size() * sizeof (float)) != 0;
                std::memcpy (target, out.data(), out.size() * sizeof (float));
            }

            if (changedSamples)
                samples.changed();
        }
    }

    samples.changed();

    if (isLoaded())
        if (auto* context = getGraphicsContext())
            if (auto* texture = dynamic_cast<graphics::Float32GLPixel1dBuffer*> (shapeSampler.getPixelBuffer()))
                context->updatePixel1dBuffer (*texture, { &samples });

    samplesDirty = false;
}

juce::int64 BufferFunctionShape::computeChangeCount()
{
    return Element::computeChangeCount() + shapeSampler.getNumChanges() + samples.getNumChanges();
}

void BufferFunctionShape::postUpdate (FrameInformation& frame)
{
    Element::postUpdate (frame);
    updateSamples();
}

bool BufferFunctionShape::preload()
{
    // Without a graphics context (an engine that does not draw) the shape serves the processor
    // alone: there is no texture to make, which is no failure.
    auto* context = getGraphicsContext();
    if (context == nullptr)
        return true;

    auto texture = context->createPixel1dBuffer ({ &samples }, 0);
    if (texture == nullptr)
        return false;

    pixelBuffer = std::move (texture);
    shapeSampler.pixelBuffer.set (pixelBuffer.get(), true);
    return true;
}

void BufferFunctionShape::unload()
{
    // The context's upload manager shares every texture it uploaded and deletes it at a frame when
    // nobody else holds it: letting go of the last outside reference is how a texture is released.
    if (shapeSampler.getPixelBuffer() == nullptr)
        return;

    pixelBuffer.reset();
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (FunctionShape)
PALVO_DEFINE_STATIC_CLASS (EasingFunctionShape)
PALVO_DEFINE_STATIC_CLASS (ConvolutionParameters)
PALVO_DEFINE_STATIC_CLASS (BufferFunctionShape)

namespace
{
    /** The class's source and its origin: the module's folder in the source tree and the class name,
        without the extension, as every function class of the module gives it. */
    void declareShaderSource (zek::Class& cls, const char* source)
    {
        cls.declareAttribute ("shaderSourceCode", zek::makeState (juce::String (source)));
        cls.declareAttribute ("shaderSourceCodeOrigin",
                              zek::makeState ("Libraries/PalvoSDK/Tool/Function/" + cls.getClassExpressionText()));
    }
}

FunctionShapeClass::FunctionShapeClass()
    : CppClassOf ({ "Element", true, { { "defaultPglslImpl", juce::String ("\"") + pluginClassNames::waveformAudioFunctionShape + "\"" } } })
{
}

void FunctionShapeClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    declareShaderSource (*this, FunctionShapePglslSource);
}

EasingFunctionShapeClass::EasingFunctionShapeClass()
    : CppClassOf ({ "FunctionShape", true, { { "increasingFunction", "true" } },
                    { ZEK_VARIABLE (EasingFunctionShape, easeIn, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (EasingFunctionShape, easeOut, "Boolean", false, { { "default", "true" } }) } })
{
}

void EasingFunctionShapeClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    declareShaderSource (*this, EasingFunctionShapePglslSource);
}

ConvolutionParametersClass::ConvolutionParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (ConvolutionParameters, windowWidth, "Percentage", false),
                      ZEK_VARIABLE (ConvolutionParameters, shape, "OwnedPointer(FunctionShape)", false, { { "increasingFunction", "true" } }),
                      ZEK_VARIABLE (ConvolutionParameters, divisionFactor, "PositiveReal", false, { { "default", "2.0" }, { "minimum", "1.0" } }) } })
{
}

BufferFunctionShapeClass::BufferFunctionShapeClass()
    : CppClassOf ({ "FunctionShape", true, {},
                    { ZEK_VARIABLE (BufferFunctionShape, shapeSampler, "Sampler1d", true, { { "internal", "true" }, { "displayInParameters", "false" } }),
                      zek::VariableSpec { "SamplingParameters", "samplingParameters",
                                          [] (zek::Object& o) -> zek::Object* { return &static_cast<BufferFunctionShape&> (o).shapeSampler.samplingParameters; },
                                          false,
                                          { { "advanced", "true" },
                                            // The declared default is loaded over the constructor's values: it names the wrap
                                            // mode and the anisotropy too.
                                            { "default", "{bindFilters = false, minificationFilter = true, magnificationFilter = false, "
                                                         "horizontalWrapMode = \"repeat\", anisotropy = 1}" } } },
                      ZEK_VARIABLE (BufferFunctionShape, convolution, "ConvolutionParameters", false) } })
{
}

void BufferFunctionShapeClass::declareAttributes (zek::ExecutionContext& context)
{
    CppClassOf::declareAttributes (context);
    declareShaderSource (*this, BufferFunctionShapePglslSource);
}

} // namespace palvo
