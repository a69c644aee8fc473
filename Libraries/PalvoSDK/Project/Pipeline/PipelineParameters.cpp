/*
 * Holds the settings a pipeline shares, loads them from documents that may use older names, and
 * checks the time base against the engine's configuration. The defaults exist twice: the
 * constructor sets them on the object, and declareVariables parses the same values from text into
 * the class's attributes. A change to one place has to be made in the other too.
 */
#include "PalvoSDK/Project/Pipeline/PipelineParameters.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

namespace
{
    const juce::String preferencesHint = "\nPlease configure engine in the preferences(F11)";

    // p and q are compared one by one and no fraction is reduced here, so 50/1 against 100/2 is a
    // mismatch.
    bool sameTimeBase (const VideoTimeBase& a, const VideoTimeBase& b)
    {
        return a.p.getValue() == b.p.getValue() && a.q.getValue() == b.q.getValue();
    }
}

//==============================================================================
PipelineParameters::PipelineParameters()
    : timeBase (50, 1)
{
    defaultContentQuality.gammaValue.setValue (1.0);
    defaultContentQuality.pixelType.setValue (graphics::PixelType::hdr16Bits);
    defaultProcessorQuality.gammaValue.setValue (2.2);
    defaultProcessorQuality.pixelType.setValue (graphics::PixelType::clamped8Bits);

    for (auto* variable : std::initializer_list<zek::Object*> { &defaultTarget, &default3dChannel, &defaultContentQuality,
                                                                &defaultProcessorQuality, &timeBase, &disableAutomaticVideoOutput })
        variable->setParent (this);
}

PipelineParameters::~PipelineParameters() = default;

bool PipelineParameters::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Returning true reports the name as handled although its value is not read, which keeps these
    // names from reaching the base class.
    if (name == "defaultTargetForCompos" || name == "defaultTextureResolution" || name == "defaultOutputResolution"
         || name == "defaultVideoProjectorResolution" || name == "defaultLedScreenResolution")
        return true;

    if (name == "defaultTargetInScenes")
        return importer.importObject (defaultTarget);

    return Element::loadVariable (importer, name);
}

bool PipelineParameters::checkStatus (zek::SuccessStatus& result)
{
    if (! Element::checkStatus (result))
        return false;

    auto* configuration = getEngineConfiguration (*this);

    // Without an engine configuration there is nothing to compare with, so the result of the base
    // check stands.
    if (configuration == nullptr)
        return true;

    const auto& requested = configuration->general.requestedFrameRate;

    // The first mismatch ends the check: a project at 50/1 with 60/1 requested warns here, and the
    // external clock is not looked at.
    if (! sameTimeBase (timeBase, requested))
    {
        result.setWarning ("Project Timebase " + timeBase.toString() + " does not match requested frame rate "
                            + requested.toString() + preferencesHint);
        return false;
    }

    const auto& external = configuration->general.renderingClockAdvancedParameters.externalClockTimeBase;

    // A p of 0 is taken as no external clock to compare, and the check passes.
    if (external.p.getValue() == 0)
        return true;

    // The external clock is compared with the requested rate rather than with timeBase. Those two
    // already matched above, so passing here means that all three agree.
    if (! sameTimeBase (external, requested))
    {
        result.setWarning ("External Clock Timebase " + external.toString() + " does not match requested frame rate "
                            + requested.toString() + preferencesHint);
        return false;
    }

    return true;
}

PALVO_DEFINE_STATIC_CLASS (PipelineParameters)

//==============================================================================
PipelineParametersClass::PipelineParametersClass()
    : CppClassOf ({ "Element", false, { { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (PipelineParameters, defaultTarget, "SceneTargetWeakPointer", false),
                      ZEK_VARIABLE (PipelineParameters, default3dChannel, "WeakPointer(Channel3d)", false),
                      ZEK_VARIABLE (PipelineParameters, defaultContentQuality, "RenderingParameters", false, { { "canBeAutomatic", "false" } }),
                      ZEK_VARIABLE (PipelineParameters, defaultProcessorQuality, "RenderingParameters", false, { { "canBeAutomatic", "false" } }),
                      ZEK_VARIABLE (PipelineParameters, timeBase, "VideoTimeBase", false),
                      ZEK_VARIABLE (PipelineParameters, disableAutomaticVideoOutput, "Boolean", false) } })
{
}

void PipelineParametersClass::declareVariables (zek::ExecutionContext& context)
{
    // The base call comes first because the loop below sets attributes on the declared variables
    // by name.
    CppClassOf::declareVariables (context);

    const struct { const char* variable; const char* text; } defaults[] =
    {
        { "defaultContentQuality",   "{pixelType = \"hdr16Bits\", gammaValue = 1.0}" },
        { "defaultProcessorQuality", "{pixelType = \"clamped8Bits\", gammaValue = 2.2}" },
        { "timeBase",                "{p=50,q=1}" },
    };

    // The last argument labels the text being parsed, for instance "Declaration of
    // PipelineParameters::timeBase::default".
    for (auto& d : defaults)
        setVariableAttribute (d.variable, "default",
                              zek::State::readFromText (context, d.text,
                                                        juce::String ("Declaration of PipelineParameters::") + d.variable + "::default"));
}

} // namespace palvo
