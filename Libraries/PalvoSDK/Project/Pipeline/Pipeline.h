#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Project/Pipeline/PipelineBuildVisitors.h"
#include "PalvoSDK/Project/Pipeline/PipelineInvalidator.h"
#include "PalvoSDK/Project/Pipeline/PipelineNodeType.h"
#include "PalvoSDK/Project/Pipeline/PipelineParameters.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/Type/Pipeline.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"

#include <vector>

namespace palvo
{

class Canvas;
class ContentArea;
class Device;
class RemoteMachineSelector;
class SessionServer;
class VideoOutput;
class ProcessorCompo;

//==============================================================================
/**
    The part of a project that turns its master scene into video signals: its `parameters`, its
    `channels`, virtual screens (mappings), content maps, processor compos, its `stage` and its video
    `outputs`. `pipelineDirty` is fired when the pipeline must be rebuilt (by the invalidator, once
    preloaded, when something the last build read changes); `manualVideoOutputsCreation` makes the
    outputs again from the servers of the session, on its master only and only while automatic
    outputs are disabled. Structure changes (default-target flags, outputs, the rebuild) happen on
    the rendering service's thread only: a change made elsewhere (in the user interface's mirror)
    does nothing there and reaches the rendering service as a mirrored change, which acts there.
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

    /** The output a device of the engine shows: the first whose device selector resolves to it; else,
        when this machine has a session server, the first bound to that server's host name and port
        (that of the server it stands in for, when it is a spare) under the name the engine's
        configuration made the device with. Null when none. */
    VideoOutput* findVideoOutputForDevice (Device& device);
    /** The session's server for this machine while the engine runs its server: the one standing for
        this machine, or, when that one is a spare, the server it backs up (followed along `spareOf`
        to a server that is no spare, at most Session's maxNamedSpares steps and never round a
        cycle). Null without engine server, session or local server. */
    SessionServer* findLocalSessionServer() const;

    /** A new content map whose rasterizer has that pixel size, appended to `contentMaps` (notifying);
        its root area is attached to the pipeline's space under the map. Answers that root area. */
    ContentArea* addContentMap (int width, int height);
    /** Appends the canvas of every content area (each map's root area, then its sub-areas depth
        first) and then of every virtual screen, in their vectors' order. */
    void collectCanvases (std::vector<Canvas*>& canvases) const;

    //==============================================================================
    /** Every stored variable but `stage` in stored order, then `stage`; the logical and of all. */
    bool load (zek::ObjectImporter& importer) override;
    /** `manualVideoOutputsCreation` is left out under omitDefaultValues (the exporter option 2). */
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

    /** Walks the whole pipeline once, declaring every variable it reads to declarator: appends its
        nodes to nodes and the links between them to connections (each when given); on the
        rendering service's thread, with automatic outputs enabled and something to show, makes one
        output per video output device of this machine (or of the session's servers) and deletes the
        unconnected outputs of devices that are gone, reporting each ("Pipeline: Auto-create output ",
        "Pipeline: Auto-delete output "). Without engine or data root it makes and deletes nothing. */
    void build (zek::VariableDependenciesDeclarator& declarator, std::vector<PipelineNodeEntry>* nodes,
                std::vector<PipelineConnection>* connections);
    /** Builds again with the invalidator as declarator (it then observes exactly what this build
        read), then sets `isRequiredLocally` of the content maps, the `processors` and the channels:
        in a session of several servers whose content is loaded per server, only what this machine's
        open outputs and DMX fixtures need; otherwise all. Without data root the flags stay. */
    void rebuild();

    /** Appends the processor compos of the stage (fromStage: the projectors' and those of the
        displays they feed) and those of `processors` (fromPipeline), each once, in that order. */
    void getProcessorCompos (std::vector<ProcessorCompo*>& compos, bool fromStage, bool fromPipeline,
                             zek::VariableDependenciesDeclarator* declarator);
    /** Appends the rasterizer of each content map, of each processor compo of the stage, then of
        each of `processors`. */
    void collectVideoRasterizers (juce::Array<zek::Object*>& rasterizers);
    /** The content areas the fixtures of element (a stage group, walked down) send through DMX: of
        each fixture type bank whose `sendThroughDmx` is on and selects an unmuted device. */
    void collectDmxContentAreas (Element& element, zek::Selection<ContentArea>& areas);

    /** Off a multi-server session's per-server loading, or for anything else: as an element. A
        content map, processor compo or channel only while required locally; an output only when it
        is this machine's or that of the session server this machine stands for. */
    bool isSubElementEnabled (const Element& sub) const override;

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
/** The meta-class "Pipeline": base "AnnotatedElement", no copy and paste, no presets; parameters,
    channels, virtualScreens, contentMaps, processors, stage, outputs, pipelineDirty (not in the
    parameters), manualVideoOutputsCreation. */
class PipelineClass : public zek::CppClassOf<Pipeline, PipelineClass>
{ public: PipelineClass(); };

} // namespace palvo
