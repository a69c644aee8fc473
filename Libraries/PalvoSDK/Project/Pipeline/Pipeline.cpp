#include "PalvoSDK/Project/Pipeline/Pipeline.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/VideoOutput.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Document.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

namespace
{
    const juce::String preferencesHint = "\nPlease configure engine in the preferences(F11)";

    bool sameTimeBase (const VideoTimeBase& a, const VideoTimeBase& b)
    {
        return a.p.getValue() == b.p.getValue() && a.q.getValue() == b.q.getValue();
    }

    /** Sets the flag `isDefaultTarget` of element, when it has one, notifying only a change. */
    void setDefaultTargetFlag (zek::Object* element, bool isDefault)
    {
        if (element == nullptr)
            return;

        if (auto* flag = dynamic_cast<zek::Boolean*> (element->findVariable ("isDefaultTarget")))
            flag->setValue (isDefault);
    }

    void updateAreaFlags (ContentArea& area, const zek::Object* target)
    {
        setDefaultTargetFlag (&area, &area == target);

        for (int i = 0; i < area.areas.getNumElements(); ++i)
            if (auto* sub = area.areas.getTypedElement (i))
                updateAreaFlags (*sub, target);
    }

    /** The project an object belongs to: the nearest project at or above it, else the content of
        the nearest document above it when that is a project. */
    ProjectMarker* findProjectOf (const zek::Object& object)
    {
        auto* self = const_cast<zek::Object*> (&object);

        for (auto* ancestor = self; ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* project = dynamic_cast<ProjectMarker*> (ancestor))
                return project;

        for (auto* ancestor = self; ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* document = dynamic_cast<DocumentMarker*> (ancestor))
                if (auto* project = dynamic_cast<ProjectMarker*> (document->getContent()))
                    return project;

        return nullptr;
    }

    Session* findSessionOf (const zek::Object& object)
    {
        auto* dataRoot = getDataRootDirectory (&object);
        return dataRoot != nullptr ? dataRoot->getSession() : nullptr;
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

    if (configuration == nullptr)
        return true;

    const auto& requested = configuration->general.requestedFrameRate;

    if (! sameTimeBase (timeBase, requested))
    {
        result.setWarning ("Project Timebase " + timeBase.toString() + " does not match requested frame rate "
                            + requested.toString() + preferencesHint);
        return false;
    }

    const auto& external = configuration->general.renderingClockAdvancedParameters.externalClockTimeBase;

    if (external.p.getValue() == 0)
        return true;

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
PipelineNodeType::PipelineNodeType (juce::int64 initialValue) : Enumeration (PipelineNodeTypeClass::getInstance(), initialValue) {}

PALVO_DEFINE_STATIC_CLASS (PipelineNodeType)

//==============================================================================
void PipelineInvalidator::objectChanged (zek::Object& object, zek::Object& changedObject)
{
    if (&object == &changedObject && pipeline != nullptr)
        pipeline->pipelineDirty.trig();
}

//==============================================================================
Pipeline::Pipeline()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &parameters, &channels, &virtualScreens, &contentMaps, &processors,
                                                                &stage, &outputs, &manualVideoOutputsCreation, &pipelineDirty })
        variable->setParent (this);

    // Any change inside an output is a change of the pipeline.
    outputs.setFlag (zek::Object::propagateChildrenChanges);
}

Pipeline::~Pipeline()
{
    invalidator.pipeline = nullptr;
    invalidator.clearDependencies();

    // The targets go first, silently: the lists they point into are destroyed before the parameters.
    parameters.defaultTarget.set (nullptr, false);
    parameters.default3dChannel.set (nullptr, false);
}

double Pipeline::getGammaValue() const
{
    return parameters.defaultContentQuality.gammaValue.getValue();
}

void Pipeline::updateDefaultTargetFlags()
{
    const auto* target = parameters.defaultTarget.get();
    const auto* channel = parameters.default3dChannel.get();

    for (int i = 0; i < contentMaps.getNumElements(); ++i)
        if (auto* map = dynamic_cast<ContentMap*> (contentMaps.getElement (i)))
            updateAreaFlags (map->rootArea, target);

    for (auto* screen : virtualScreens.getElements())
        setDefaultTargetFlag (screen, screen != nullptr && screen == target);

    for (auto* each : channels.getElements())
        if (auto* c = dynamic_cast<Channel*> (each))
            c->isDefaultTarget.setValue (c == channel);
}

VideoOutput* Pipeline::findVideoOutput (const RemoteMachineSelector& machine, const juce::String& outputName) const
{
    for (auto* each : outputs.getElements())
        if (auto* output = dynamic_cast<VideoOutput*> (each))
            if (output->device.machine.equals (machine) && output->device.deviceName.get() == outputName)
                return output;

    return nullptr;
}

VideoOutput* Pipeline::createVideoOutput (const RemoteMachineSelector& machine, const juce::String& outputName)
{
    auto* output = new VideoOutput();
    output->device.setMachineAndDeviceName (machine, outputName);

    const auto text = output->device.toString();
    auto index = outputs.getNumElements();

    for (int i = 0; i < outputs.getNumElements(); ++i)
    {
        if (auto* existing = dynamic_cast<VideoOutput*> (outputs.getElement (i)); existing != nullptr && existing->device.toString() > text)
        {
            index = i;
            break;
        }
    }

    outputs.insert (index, output, true, false);
    return output;
}

void Pipeline::createVideoOutputsManually()
{
    auto* session = findSessionOf (*this);
    auto* master = session != nullptr ? session->masterServer.get() : nullptr;
    auto* engine = findEngine (*this);
    const auto computerName = engine != nullptr ? engine->systemStats.computerName.get() : juce::String();

    // Only the session's master makes the outputs of the whole show.
    if (master == nullptr || computerName != master->hostName.toString())
        return;

    zek::IgnoreVariableDependenciesDeclarator ignore;
    std::vector<SessionMachineDevice> devices;
    session->collectVideoOutputDevices (ignore, devices);

    const zek::VolatileTransactionScope scope (outputs);
    outputs.clear (true);

    for (auto& device : devices)
        createVideoOutput (device.machine, device.deviceName);

    // The build that follows reads the new outputs.
    pipelineDirty.trig();
}

bool Pipeline::load (zek::ObjectImporter& importer)
{
    const auto& current = importer.getCurrentState();

    if (current == nullptr || current->getType() != zek::State::Type::variables || current->indexOfVariable ("stage") < 0)
        return AnnotatedElement::load (importer);

    // The stage's elements may point at what the rest of the pipeline holds: it comes last.
    auto result = true;
    int stageIndex = -1;

    for (int i = 0; i < importer.getNumVariables(); ++i)
    {
        const auto name = importer.getVariableName (i);

        if (name.isEmpty())
            return AnnotatedElement::load (importer);

        if (name == "stage")
        {
            stageIndex = i;
            continue;
        }

        const zek::ObjectImporter::VariableScope entry (importer, i);
        result = loadVariable (importer, name) && result;
    }

    const zek::ObjectImporter::VariableScope entry (importer, stageIndex);
    return loadVariable (importer, "stage") && result;
}

void Pipeline::exportVariable (zek::ObjectExporter& exporter, int index) const
{
    if (exporter.hasFlag (zek::ObjectExporter::omitDefaultValues) && const_cast<Pipeline*> (this)->getVariable (index) == &manualVideoOutputsCreation)
        return;

    AnnotatedElement::exportVariable (exporter, index);
}

bool Pipeline::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "contentProcessors")
        return importer.importObject (contentMaps);

    if (name == "outputMaps" || name == "mappers")
        return importer.importObject (processors);

    if (name == "videoOutputDeviceWrappers")
        return true;

    if (name == "outputs")
    {
        // Older documents kept a map of device selectors to sources: a list of records with a key.
        const auto& stored = importer.getCurrentState();

        if (stored != nullptr && stored->getType() == zek::State::Type::variables && stored->getNumVariables() > 0)
            if (auto first = stored->getVariableValue (0); first != nullptr && first->getType() == zek::State::Type::variables
                                                             && first->indexOfVariable ("key") >= 0)
                return loadLegacyOutputsMap (importer);
    }

    return AnnotatedElement::loadVariable (importer, name);
}

bool Pipeline::loadLegacyOutputsMap (zek::ObjectImporter& importer)
{
    const auto stored = importer.getCurrentState();
    std::vector<std::unique_ptr<VideoOutput>> made;

    for (int i = 0; i < stored->getNumVariables(); ++i)
    {
        const auto entry = stored->getVariableValue (i);
        const auto keyIndex = entry != nullptr && entry->getType() == zek::State::Type::variables ? entry->indexOfVariable ("key") : -1;

        if (keyIndex < 0)
        {
            importer.reportError ("Pipeline::load()", "Unexpected entry in the outputs map");
            return false;
        }

        auto output = std::make_unique<VideoOutput>();
        importer.pushState (entry->getVariableValue (keyIndex));
        const auto loaded = importer.importObject (output->device);
        importer.popState();

        if (! loaded)
            return false;

        made.push_back (std::move (output));
    }

    // Only a map that loaded whole replaces the outputs, with one change.
    outputs.clear (false);

    for (auto& output : made)
        outputs.append (output.release(), false);

    outputs.changed();
    return true;
}

zek::Object* Pipeline::findVariable (const juce::String& name) const
{
    if (name == "compos")
        return const_cast<zek::ObjectOwnedVector*> (&processors);

    return AnnotatedElement::findVariable (name);
}

void Pipeline::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if ((&changedObject == &parameters.defaultTarget || &changedObject == &parameters.default3dChannel) && isRunningInRenderingService())
        updateDefaultTargetFlags();
    else if (&variable == &manualVideoOutputsCreation && isRunningInRenderingService()
              && parameters.disableAutomaticVideoOutput.getValue() && findSessionOf (*this) != nullptr)
        createVideoOutputsManually();

    AnnotatedElement::variableChanged (variable, changedObject);
}

void Pipeline::attachVariables()
{
    AnnotatedElement::attachVariables();

    if (isRunningInRenderingService())
        updateDefaultTargetFlags();
}

bool Pipeline::preload()
{
    invalidator.pipeline = this;
    return true;
}

void Pipeline::rebuild()
{
    invalidator.clearDependencies();
}

PALVO_DEFINE_STATIC_CLASS (Pipeline)

//==============================================================================
Pipeline* findPipeline (const zek::Object& object, bool fromSession)
{
    auto* self = const_cast<zek::Object*> (&object);

    for (auto* ancestor = self; ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* pipeline = dynamic_cast<Pipeline*> (ancestor))
            return pipeline;

    if (auto* project = findProjectOf (object))
        return dynamic_cast<Pipeline*> (&project->getProjectPipeline());

    if (fromSession)
        if (auto* session = findSessionOf (object))
            if (auto* document = dynamic_cast<DocumentMarker*> (session->projectFile.file.get()))
                if (auto* project = dynamic_cast<ProjectMarker*> (document->getContent()))
                    return dynamic_cast<Pipeline*> (&project->getProjectPipeline());

    return nullptr;
}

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
    CppClassOf::declareVariables (context);

    const struct { const char* variable; const char* text; } defaults[] =
    {
        { "defaultContentQuality",   "{pixelType = \"hdr16Bits\", gammaValue = 1.0}" },
        { "defaultProcessorQuality", "{pixelType = \"clamped8Bits\", gammaValue = 2.2}" },
        { "timeBase",                "{p=50,q=1}" },
    };

    for (auto& d : defaults)
        setVariableAttribute (d.variable, "default",
                              zek::State::readFromText (context, d.text,
                                                        juce::String ("Declaration of PipelineParameters::") + d.variable + "::default"));
}

PipelineNodeTypeClass::PipelineNodeTypeClass()
{
    int value = 0;

    for (auto* name : { "mapping", "channel", "contentMap", "stageProcessor", "pipelineProcessor", "output" })
        addElement (name, {}, value++);
}

PipelineClass::PipelineClass()
    : CppClassOf ({ "AnnotatedElement", false, { { "enableCopyPaste", "false" }, { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (Pipeline, parameters, "PipelineParameters", false, { { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (Pipeline, channels, "OwnedVector(Channel)", false),
                      ZEK_VARIABLE (Pipeline, virtualScreens, "OwnedVector(Mapping)", false),
                      ZEK_VARIABLE (Pipeline, contentMaps, "OwnedVector(ContentMap)", false),
                      ZEK_VARIABLE (Pipeline, processors, "OwnedVector(ProcessorCompo)", false),
                      ZEK_VARIABLE (Pipeline, stage, "RootStageElement", false, { { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (Pipeline, outputs, "OwnedVector(VideoOutput)", false),
                      ZEK_VARIABLE (Pipeline, pipelineDirty, "AsyncTrigger", false, { { "displayInParameters", "false" } }),
                      ZEK_VARIABLE (Pipeline, manualVideoOutputsCreation, "Trigger", false) } })
{
}

} // namespace palvo
