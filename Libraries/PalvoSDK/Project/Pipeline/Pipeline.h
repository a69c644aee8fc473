#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/Type/Pipeline.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "PalvoSDK/Type/VideoTimeBase.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class Channel3d;
class ContentArea;
class Pipeline;
class RemoteMachineSelector;
class VideoOutput;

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
/** The kinds of the nodes of a pipeline: "mapping" 0, "channel" 1, "contentMap" 2, "stageProcessor"
    3 (a processor compo of the stage), "pipelineProcessor" 4 (one of the pipeline's `processors`),
    "output" 5. */
class PipelineNodeType : public zek::Enumeration
{
public:
    enum : int { mapping = 0, channel, contentMap, stageProcessor, pipelineProcessor, output };

    explicit PipelineNodeType (juce::int64 initialValue = mapping);
    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** Observes what the last build of a pipeline read (each declared variable) and, once the pipeline
    is preloaded, fires its `pipelineDirty` on a change of one of them. */
class PipelineInvalidator : public zek::ViewVariableDependenciesDeclarator
{
public:
    PipelineInvalidator() = default;

    /** The pipeline fired; null until its preload. */
    Pipeline* pipeline = nullptr;

    void objectChanged (zek::Object& object, zek::Object& changedObject) override;
};

//==============================================================================
/**
    The part of a project that turns its master scene into video signals: its `parameters`, its
    `channels`, virtual screens (mappings), content maps, processor compos, its `stage` and its video
    `outputs`. `pipelineDirty` is fired when the pipeline must be rebuilt (by the invalidator, once
    preloaded, when something the last build read changes); `manualVideoOutputsCreation` makes the
    outputs again from the servers of the session, on its master only and only while automatic
    outputs are disabled. Structure changes (default-target flags, outputs) happen on the rendering
    service's thread only; made elsewhere, they wait for the triggers to reach it.
*/
class Pipeline : public AnnotatedElement,
                 public PipelineMarker
{
public:
    Pipeline();
    ~Pipeline() override;

    PipelineParameters parameters;
    zek::ObjectOwnedVector channels, virtualScreens, contentMaps, processors;
    RootStageElement stage;
    zek::ObjectOwnedVector outputs;
    zek::AsyncTrigger pipelineDirty;
    zek::Trigger manualVideoOutputsCreation;

    /** What the builds read is declared to it. */
    PipelineInvalidator invalidator;

    //==============================================================================
    RenderingParameters& getDefaultContentQuality() override        { return parameters.defaultContentQuality; }
    RenderingParameters& getDefaultProcessorQuality() override      { return parameters.defaultProcessorQuality; }
    /** The gamma of the project's contents (that of `defaultContentQuality`). */
    double getGammaValue() const;

    /** Sets `isDefaultTarget` of every content area (each map's root area, then its sub-areas depth
        first) and of every virtual screen to whether it is the default target, and of every channel
        to whether it is the default 3D channel; only changed flags notify. */
    void updateDefaultTargetFlags();

    /** The first output bound to that machine and output name, or null. */
    VideoOutput* findVideoOutput (const RemoteMachineSelector& machine, const juce::String& outputName) const;
    /** A new output for that machine and output name, inserted (notifying, without renaming) before
        the first output whose device text is greater, so that outputs made this way stay sorted. */
    VideoOutput* createVideoOutput (const RemoteMachineSelector& machine, const juce::String& outputName);

    //==============================================================================
    /** Every stored variable but `stage` in stored order, then `stage`; the logical and of all. */
    bool load (zek::ObjectImporter& importer) override;
    /** `manualVideoOutputsCreation` is left out under omitDefaultValues. */
    void exportVariable (zek::ObjectExporter& exporter, int index) const override;
    /** The names of older documents ("contentProcessors", "outputMaps", "mappers",
        "videoOutputDeviceWrappers") and the map form of "outputs" (device selectors to sources: one
        output per entry, selecting the entry's device; nothing changes when the map does not load);
        the rest as an annotated element. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** "compos" is `processors`. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** On the rendering service's thread: the default-target flags follow the parameters' targets,
        and the manual trigger makes the outputs again; then the element's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Refreshes the default-target flags on the rendering service's thread. */
    void attachVariables() override;
    /** From now on a change the invalidator observes fires `pipelineDirty`. */
    bool preload() override;

    /** Builds the pipeline again from what it holds. As far as it is built here, it only forgets
        what the last build declared to the invalidator. */
    void rebuild();

    static zek::Class* getStaticClass() noexcept;

private:
    void createVideoOutputsManually();
    bool loadLegacyOutputsMap (zek::ObjectImporter& importer);
};

/** The pipeline of object: object itself when it is one, else the nearest pipeline above it, else
    the pipeline of its project (the nearest project at or above it, or the content of the nearest
    project document above it); with fromSession, last, the pipeline of the project file of the
    session of its data root. Null when none. */
Pipeline* findPipeline (const zek::Object& object, bool fromSession = false);

//==============================================================================
/** The meta-class "PipelineParameters": base "Element", no presets; defaultTarget
    (SceneTargetWeakPointer), default3dChannel (WeakPointer(Channel3d)), defaultContentQuality and
    defaultProcessorQuality (RenderingParameters, canBeAutomatic false), timeBase (VideoTimeBase,
    "{p=50,q=1}"), disableAutomaticVideoOutput (Boolean). */
class PipelineParametersClass : public zek::CppClassOf<PipelineParameters, PipelineParametersClass>
{
public:
    PipelineParametersClass();
    void declareVariables (zek::ExecutionContext& context) override;
};

/** The meta-class "PipelineNodeType": its six elements, no labels. */
class PipelineNodeTypeClass : public zek::EnumerationClassOf<PipelineNodeType, PipelineNodeTypeClass>
{ public: PipelineNodeTypeClass(); };

/** The meta-class "Pipeline": base "AnnotatedElement", no copy and paste, no presets; parameters,
    channels, virtualScreens, contentMaps, processors, stage, outputs, pipelineDirty (not in the
    parameters), manualVideoOutputsCreation. */
class PipelineClass : public zek::CppClassOf<Pipeline, PipelineClass>
{ public: PipelineClass(); };

} // namespace palvo
