/*
 * Holds a set of quality settings that can be filled from another set while automatic mode is on.
 * refreshAutomatic() finds the canvas and hands over to applyAutomaticFrom(), which picks a source
 * with findAutomaticReference() and copies it setting by setting. isAutomaticAvailable() gates the
 * copying as well as the editable and visible states, so a setting is locked only where automatic
 * mode can apply. checkStatus() stands apart and judges the current gamma and pixel type.
 */
#include "PalvoSDK/Type/RenderingParameters.h"

#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Type/Document.h"
#include "PalvoSDK/Type/Pipeline.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

RenderingParameters::RenderingParameters() : automatic (true), gammaValue (1.0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &automatic, &multiSampling, &gammaValue, &pixelType,
                                                                &enableMipMapping, &downSampling, &samplingParameters })
        variable->setParent (this);
}

RenderingParameters::~RenderingParameters() = default;

RenderingParametersClass* RenderingParameters::getStaticClass() noexcept   { return RenderingParametersClass::getInstance(); }

bool RenderingParameters::isInTopLevelComposition() const
{
    auto* parent = getParent();

    if (parent == nullptr)
        return false;

    // The parent is tried first, then one level up. Both parameters → composition → X → document
    // and parameters → element → composition → X → document therefore give true.
    auto* composition = dynamic_cast<CompoMarker*> (parent) != nullptr ? parent : parent->getParent();

    if (composition == nullptr || dynamic_cast<CompoMarker*> (composition) == nullptr || composition->getParent() == nullptr)
        return false;

    // A missing grandparent needs no test of its own, since dynamic_cast of a null pointer gives
    // null and the answer is false.
    return dynamic_cast<DocumentMarker*> (composition->getParent()->getParent()) != nullptr;
}

bool RenderingParameters::isAutomaticAvailable() const
{
    auto* declaration = getDeclaration();

    return declaration != nullptr
        && declaration->getBooleanAttribute ("canBeAutomatic", true)
        && ! isInTopLevelComposition();
}

bool RenderingParameters::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    const bool editable = zek::Object::isVariableEditable (variable, declarator);

    // Does not depend on the flag's own value; otherwise automatic mode could not be switched off
    // again once on.
    if (&variable == &automatic)
        return editable && isAutomaticAvailable();

    // Declared before the result is computed, because the answer for every other variable changes
    // with this flag.
    declarator.declareDependency (const_cast<zek::Boolean&> (automatic));
    // Where automatic mode is unavailable, a flag left on locks nothing, as no values would be
    // copied in.
    return editable && ! (automatic.getValue() && isAutomaticAvailable());
}

bool RenderingParameters::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &automatic)
        return isAutomaticAvailable();

    return zek::Object::isVariableVisible (variable, declarator);
}

const RenderingParameters* RenderingParameters::findAutomaticReference (Canvas& canvas) const
{
    // This can be the very object asking, when it is the canvas's own set; applyAutomaticFrom()
    // checks for that.
    if (auto* own = dynamic_cast<RenderingParameters*> (canvas.getRenderingParameters()))
        return own;

    for (auto* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* pipeline = dynamic_cast<PipelineMarker*> (ancestor))
            return &pipeline->getDefaultProcessorQuality();

    // A second walk from the start, so a pipeline at any height wins over a project that is
    // nearer.
    for (auto* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* project = dynamic_cast<ProjectMarker*> (ancestor))
            return &project->getProjectPipeline().getDefaultContentQuality();

    return nullptr;
}

void RenderingParameters::applyAutomaticFrom (Canvas& canvas, bool forceSingleSample)
{
    if (! automatic.getValue() || ! isAutomaticAvailable())
        return;

    auto* reference = findAutomaticReference (canvas);

    if (reference == nullptr)
        return;

    // Opened only once a source is known, and kept until the function returns so that it covers
    // all the writes below.
    const zek::VolatileTransactionScope volatileChanges (*this);

    // Only the sample count is overridden; the other settings still follow the reference.
    multiSampling.setValue (forceSingleSample ? 1 : reference->multiSampling.getValue());
    pixelType.setValue (reference->pixelType.getValue());
    enableMipMapping.setValue (reference->enableMipMapping.getValue());

    // If the canvas's own set is this object, the composite members are not copied onto
    // themselves. The plain values are merely written back, though forceSingleSample still sets
    // one sample.
    if (reference != this)
    {
        // The class is matched before the values are copied, here and for the sampling parameters,
        // so that the target has the source's type when copyTo() runs.
        downSampling.setClass (const_cast<DownSamplingFactors&> (reference->downSampling).getClass());
        reference->downSampling.copyTo (downSampling);
        samplingParameters.setClass (const_cast<graphics::SamplingParameters&> (reference->samplingParameters).getClass());
        reference->samplingParameters.copyTo (samplingParameters);
    }

    gammaValue.setValue (reference->gammaValue.getValue());
}

void RenderingParameters::refreshAutomatic()
{
    if (! automatic.getValue() || ! isAutomaticAvailable())
        return;

    auto& canvas = getElementCanvas (*this);

    // A canvas without parameters leaves the current values as they are; the pipeline and project
    // fallbacks serve direct calls to applyAutomaticFrom().
    if (canvas.getRenderingParameters() != nullptr)
        applyAutomaticFrom (canvas, false);
}

bool RenderingParameters::checkStatus (zek::ExecutionContext& status) const
{
    // The gamma is compared exactly: with clamped8Bits, 2.2 passes while 1.0 or 2.1 goes on to the
    // warning.
    if (pixelType.getValue() != graphics::PixelType::clamped8Bits || gammaValue.getValue() == 2.2)
        return true;

    status.warning ("Using a gamma different of sRGB requires a better pixel resolution than " + pixelType.getElementName());
    return false;
}

// The defaults for automatic and gammaValue repeat the constructor's initial values, so keep the
// two in step.
RenderingParametersClass::RenderingParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (RenderingParameters, automatic, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (RenderingParameters, multiSampling, "MultiSamplingQuality", false, { { "default", "1" } }),
                      ZEK_VARIABLE (RenderingParameters, gammaValue, "GammaValue", false, { { "default", "1.0" } }),
                      ZEK_VARIABLE (RenderingParameters, pixelType, "PixelType", false),
                      ZEK_VARIABLE (RenderingParameters, enableMipMapping, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (RenderingParameters, downSampling, "DownSamplingFactors", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (RenderingParameters, samplingParameters, "SamplingParameters", false, { { "advanced", "true" } }) } })
{
}

} // namespace palvo
