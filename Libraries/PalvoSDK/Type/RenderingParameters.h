#pragma once

#include "Graphics/Type/GammaValue.h"
#include "Graphics/Type/MultiSamplingQuality.h"
#include "Graphics/Type/PixelType.h"
#include "Graphics/Type/SamplingParameters.h"
#include "PalvoSDK/Type/DownSamplingFactors.h"
#include "Zek/Atomic/Boolean.h"

namespace zek { class ExecutionContext; }

namespace palvo
{

class Canvas;
class RenderingParametersClass;

//==============================================================================
/**
    The quality with which an element renders into a buffer: multi-sampling, gamma, pixel type,
    mip-mapping, down-sampling and texture sampling. Automatic parameters take their values from
    the canvas they render into, else from the pipeline or the project above them, and are then not
    editable one by one. A variable declared with "canBeAutomatic" false never offers automatic mode.
*/
class RenderingParameters : public zek::Object
{
public:
    /** Automatic, one sample, gamma 1.0, 8 bits clamped, no mip-mapping, no down-sampling. */
    RenderingParameters();
    ~RenderingParameters() override;

    zek::Boolean automatic;
    graphics::MultiSamplingQuality multiSampling;
    graphics::GammaValue gammaValue;
    graphics::PixelType pixelType;
    zek::Boolean enableMipMapping;
    DownSamplingFactors downSampling;
    graphics::SamplingParameters samplingParameters;

    /** A declared variable of a parent whose declaration allows automatic mode ("canBeAutomatic",
        true when absent), outside a composition placed directly in a document. */
    bool isAutomaticAvailable() const;
    /** The parent, else the grandparent, is a composition whose grandparent is a document. */
    bool isInTopLevelComposition() const;

    /** While automatic: takes the values of the canvas's own parameters, else of the nearest
        pipeline's processor quality, else of the nearest project's content quality; one sample when
        forceSingleSample is true. The change is not an undoable step of its own. */
    void applyAutomaticFrom (Canvas& canvas, bool forceSingleSample);
    /** While automatic: applyAutomaticFrom the canvas of the element, when that canvas has parameters. */
    void refreshAutomatic();

    /** True for a pixel type better than 8 bits clamped or a gamma of exactly 2.2; otherwise warns
        that another gamma needs a better pixel type, and false. */
    bool checkStatus (zek::ExecutionContext& status) const;

    static RenderingParametersClass* getStaticClass() noexcept;

    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    bool isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

private:
    /** The parameters whose values automatic ones take: the canvas's, else a pipeline's or project's. */
    const RenderingParameters* findAutomaticReference (Canvas& canvas) const;
};

/** "RenderingParameters": automatic, multiSampling, gammaValue, pixelType, enableMipMapping,
    downSampling, samplingParameters (the last three advanced). */
class RenderingParametersClass : public zek::CppClassOf<RenderingParameters, RenderingParametersClass>
{
public:
    RenderingParametersClass();
};

} // namespace palvo
