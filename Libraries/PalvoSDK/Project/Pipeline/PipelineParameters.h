#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "PalvoSDK/Type/VideoTimeBase.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class Channel3d;

//==============================================================================
/**
    The parameters every part of a pipeline shares: the scene target and the 3D channel that take
    what names no target (`defaultTarget`, `default3dChannel`), the quality of the contents and of
    the processors (neither of which can be automatic), the project's `timeBase` (50/1) and whether
    the pipeline makes its video outputs by itself. The status warns while the time base differs
    from the frame rate the engine requests, or from its external clock. Complete without its class:
    the constructor sets the declared defaults.
*/
class PipelineParameters : public Element
{
public:
    PipelineParameters();
    ~PipelineParameters() override;

    SceneTargetWeakPointer defaultTarget;
    zek::WeakPointer<Channel3d> default3dChannel;
    RenderingParameters defaultContentQuality, defaultProcessorQuality;
    VideoTimeBase timeBase;
    zek::Boolean disableAutomaticVideoOutput;

    /** The resolutions of older documents are accepted and dropped; "defaultTargetInScenes" loads
        as `defaultTarget`. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** The element's check, then the time base against the engine's requested frame rate and
        external clock: a mismatch is a warning, and the check fails. */
    bool checkStatus (zek::SuccessStatus& status) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "PipelineParameters": base "Element", no presets; defaultTarget
    (SceneTargetWeakPointer), default3dChannel (WeakPointer(Channel3d)), defaultContentQuality and
    defaultProcessorQuality (RenderingParameters, canBeAutomatic false), timeBase (VideoTimeBase,
    "{p=50,q=1}"), disableAutomaticVideoOutput (Boolean). The defaults of the qualities and of the
    time base are read from their texts when the variables are declared. */
class PipelineParametersClass : public zek::CppClassOf<PipelineParameters, PipelineParametersClass>
{
public:
    PipelineParametersClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

} // namespace palvo
