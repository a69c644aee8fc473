/*
 * Holds the project's pipeline graph and keeps it consistent while it is loaded, edited and torn
 * down. Changes arrive in variableChanged, which refreshes the default-target flags or remakes the
 * video outputs, in the rendering service only. Outputs are looked up by configured machine and
 * device name or by a live device, where a spare server is first traced back to the server it
 * replaces. Loading reads the stage last and also accepts other stored names and an outputs map
 * with keys. findPipeline is the way from an arbitrary object back to its pipeline.
 */
#include "PalvoSDK/Project/Pipeline/Pipeline.h"

#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Mapping.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Type/Document.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

namespace
{
    // Walks the area and its sub-areas depth first, writing every flag and not just the new
    // target's, so the previous target loses its mark in the same pass.
    void updateAreaFlags (ContentArea& area, const zek::Object* target)
    {
        area.isDefaultTarget.setValue (&area == target);

        for (int i = 0; i < area.areas.getNumElements(); ++i)
            if (auto* sub = area.areas.getTypedElement (i))
                updateAreaFlags (*sub, target);
    }

    // Puts an area before its sub-areas. The pointers are borrowed from the content map and last
    // only as long as its areas.
    void collectAreaCanvases (ContentArea& area, std::vector<Canvas*>& canvases)
    {
        canvases.push_back (&area);

        for (int i = 0; i < area.areas.getNumElements(); ++i)
            if (auto* sub = area.areas.getTypedElement (i))
                collectAreaCanvases (*sub, canvases);
    }

    /** The project an object belongs to: the nearest project at or above it, else the content of
        the nearest document above it when that is a project. */
    ProjectMarker* findProjectOf (const zek::Object& object)
    {
        auto* self = const_cast<zek::Object*> (&object);

        // This first walk runs to the root before documents are considered, so a project higher up
        // wins over the content of a nearer document.
        for (auto* ancestor = self; ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* project = dynamic_cast<ProjectMarker*> (ancestor))
                return project;

        // A document whose content is not a project is passed over, and the walk goes on to the
        // next one above.
        for (auto* ancestor = self; ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* document = dynamic_cast<DocumentMarker*> (ancestor))
                if (auto* project = dynamic_cast<ProjectMarker*> (document->getContent()))
                    return project;

        return nullptr;
    }

    Session* findSessionOf (const zek::Object& object)
    {
        // Null when the object has no data root directory, for which callers must be prepared.
        auto* dataRoot = getDataRootDirectory (&object);
        return dataRoot != nullptr ? dataRoot->getSession() : nullptr;
    }
}

//==============================================================================
Pipeline::Pipeline()
{
    // The parent links are what findPipeline climbs to get from an element inside these variables
    // to the pipeline.
    for (auto* variable : std::initializer_list<zek::Object*> { &parameters, &channels, &virtualScreens, &contentMaps, &processors,
                                                                &stage, &outputs, &manualVideoOutputsCreation, &pipelineDirty })
        variable->setParent (this);

    // Any change inside an output is a change of the pipeline.
    outputs.setFlag (zek::Object::propagateChildrenChanges);
}

Pipeline::~Pipeline()
{
    // Severs the link made in preload, so the invalidator neither refers to the dying pipeline nor
    // keeps dependencies on its variables.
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
    // The flags follow two independent pointers: target is compared with areas and virtual
    // screens, channel with channels. One of each can be flagged at once, and a null pointer
    // clears all the flags compared with it.
    const auto* target = parameters.defaultTarget.get();
    const auto* channel = parameters.default3dChannel.get();

    for (int i = 0; i < contentMaps.getNumElements(); ++i)
        if (auto* map = dynamic_cast<ContentMap*> (contentMaps.getElement (i)))
            updateAreaFlags (map->rootArea, target);

    for (auto* each : virtualScreens.getElements())
        if (auto* screen = dynamic_cast<Mapping*> (each))
            screen->isDefaultTarget.setValue (screen == target);

    for (auto* each : channels.getElements())
        if (auto* c = dynamic_cast<Channel*> (each))
            c->isDefaultTarget.setValue (c == channel);
}

VideoOutput* Pipeline::findVideoOutput (const RemoteMachineSelector& machine, const juce::String& outputName) const
{
    // Machine and device name must both match; with duplicates the first in the list wins.
    for (auto* each : outputs.getElements())
        if (auto* output = dynamic_cast<VideoOutput*> (each))
            if (output->outputDevice.machine.equals (machine) && output->outputDevice.deviceName.get() == outputName)
                return output;

    return nullptr;
}

VideoOutput* Pipeline::createVideoOutput (const RemoteMachineSelector& machine, const juce::String& outputName)
{
    // No check for an existing output of the same device is made here; findVideoOutput serves a
    // caller that wants to avoid duplicates.
    auto* output = new VideoOutput();
    output->outputDevice.setMachineAndDeviceName (machine, outputName);

    const auto text = output->outputDevice.toString();
    // Starts at the end, which is where the output goes when no existing text is greater, or when
    // the list is empty.
    auto index = outputs.getNumElements();

    for (int i = 0; i < outputs.getNumElements(); ++i)
    {
        // Keeps the list sorted by device text: with A and C present, B stops at C and goes in at
        // index 1. The comparison is strict, so an equal text is placed after those already there.
        if (auto* existing = dynamic_cast<VideoOutput*> (outputs.getElement (i)); existing != nullptr && existing->outputDevice.toString() > text)
        {
            index = i;
            break;
        }
    }

    // The list takes ownership; the pointer returned below is borrowed from it.
    outputs.insert (index, output, true, false);
    return output;
}

VideoOutput* Pipeline::findVideoOutputForDevice (Device& device)
{
    // An output that resolves to this very device takes precedence over a match by configured
    // names.
    for (auto* each : outputs.getElements())
        if (auto* output = dynamic_cast<VideoOutput*> (each); output != nullptr && output->outputDevice.getDevice() == &device)
            return output;

    auto* server = findLocalSessionServer();
    auto* engine = findEngine (*this);

    // The second search needs the local server's address and the engine's name for the device;
    // without either there is nothing to compare.
    if (server == nullptr || engine == nullptr)
        return nullptr;

    // A spare drives the outputs configured for the server it stands in for.
    const auto deviceName = engine->configuration.getDeviceConfigurationName (device);

    // Host name, port and device name must all agree, so two servers on one host are told apart by
    // their ports.
    for (auto* each : outputs.getElements())
        if (auto* output = dynamic_cast<VideoOutput*> (each);
            output != nullptr && output->outputDevice.machine.hostName.get() == server->hostName.get()
                && output->outputDevice.machine.port.getValue() == server->address.port.getValue()
                && output->outputDevice.deviceName.get() == deviceName)
            return output;

    return nullptr;
}

SessionServer* Pipeline::findLocalSessionServer() const
{
    auto* engine = findEngine (*this);
    auto* session = findSessionOf (*this);

    // An engine that runs no server has no session server to answer for, whatever the session
    // lists.
    if (engine == nullptr || ! engine->configuration.network.runServer.getValue() || session == nullptr)
        return nullptr;

    auto* server = session->findLocalServer();

    // A loaded session is not checked for cycles of spares: the walk is bounded and gives up on one.
    for (int steps = 0; server != nullptr; ++steps)
    {
        // Follows spareOf from server to server: if C is a spare of B and B a spare of A, the
        // local server C yields A.
        auto* primary = server->spareOf.get();

        if (primary == nullptr)
            return server;

        // Checked only when there is a further primary, so a chain of exactly maxNamedSpares links
        // still resolves and one link more gives null.
        if (steps >= SessionServer::maxNamedSpares)
            return nullptr;

        server = primary;
    }

    // Reached only when the session has no local server.
    return nullptr;
}

ContentArea* Pipeline::addContentMap (int width, int height)
{
    auto* cls = ContentMap::getStaticClass();
    auto* map = cls != nullptr ? dynamic_cast<ContentMap*> (cls->createObject()) : nullptr;

    // Without a static class, or with an object of another type, nothing has been added to the
    // pipeline yet.
    if (map == nullptr)
        return nullptr;

    // Sized before it joins the list, so contentMaps never holds the new map at another
    // resolution.
    map->rasterizer.resolution.setPixelSize (width, height);
    contentMaps.append (map, true);
    map->rootArea.attach (getSpace(), ContentArea::getStaticClass(), map);
    // The root area is a member of the map, so the pointer dies with the map and must not be
    // deleted.
    return &map->rootArea;
}

void Pipeline::collectCanvases (std::vector<Canvas*>& canvases) const
{
    // Appends without clearing the vector: first the areas of each map, parents before children,
    // then the virtual screens.
    for (auto* each : contentMaps.getElements())
        if (auto* map = dynamic_cast<ContentMap*> (each))
            collectAreaCanvases (map->rootArea, canvases);

    // A virtual screen counts only if its class is also a Canvas; others are skipped.
    for (auto* screen : virtualScreens.getElements())
        if (auto* canvas = dynamic_cast<Canvas*> (screen))
            canvases.push_back (canvas);
}

void Pipeline::createVideoOutputsManually()
{
    auto* session = findSessionOf (*this);
    auto* master = session != nullptr ? session->masterServer.get() : nullptr;
    auto* engine = findEngine (*this);
    // Without an engine the name is empty and is compared with the master's host name like any
    // other.
    const auto computerName = engine != nullptr ? engine->systemStats.computerName.get() : juce::String();

    // Only the session's master makes the outputs of the whole show.
    if (master == nullptr || computerName != master->hostName.toString())
        return;

    // The devices are read once for this command, so the reads are not to be tracked as
    // dependencies.
    zek::IgnoreVariableDependenciesDeclarator ignore;
    std::vector<SessionMachineDevice> devices;
    session->collectVideoOutputDevices (ignore, devices);

    const zek::VolatileTransactionScope scope (outputs);
    // Cleared only after the devices are collected. The sources assigned to the old outputs are
    // not carried over: createVideoOutput sets the device alone.
    outputs.clear (true);

    for (auto& device : devices)
        createVideoOutput (device.machine, device.deviceName);

    rebuild();
}

bool Pipeline::load (zek::ObjectImporter& importer)
{
    const auto& current = importer.getCurrentState();

    // With no stage entry there is nothing to defer, so the ordinary load does.
    if (current == nullptr || current->getType() != zek::State::Type::variables || current->indexOfVariable ("stage") < 0)
        return AnnotatedElement::load (importer);

    // The stage's elements may point at what the rest of the pipeline holds: it comes last.
    auto result = true;
    int stageIndex = -1;

    for (int i = 0; i < importer.getNumVariables(); ++i)
    {
        const auto name = importer.getVariableName (i);

        // An entry without a name cannot be sent to loadVariable, so the whole state goes to the
        // base load, including entries already read by this loop.
        if (name.isEmpty())
            return AnnotatedElement::load (importer);

        if (name == "stage")
        {
            // Only remembered here: entries stored as parameters, stage, outputs are loaded in the
            // order 0, 2, 1.
            stageIndex = i;
            continue;
        }

        const zek::ObjectImporter::VariableScope entry (importer, i);
        // The load stands left of the operator so that it runs even after an earlier failure; one
        // bad entry does not keep the others from loading.
        result = loadVariable (importer, name) && result;
    }

    const zek::ObjectImporter::VariableScope entry (importer, stageIndex);
    return loadVariable (importer, "stage") && result;
}

void Pipeline::exportVariable (zek::ObjectExporter& exporter, int index) const
{
    // The trigger is left out of exports that omit default values; other exports write it like the
    // rest.
    if (exporter.hasFlag (zek::ObjectExporter::omitDefaultValues) && const_cast<Pipeline*> (this)->getVariable (index) == &manualVideoOutputsCreation)
        return;

    AnnotatedElement::exportVariable (exporter, index);
}

bool Pipeline::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // The stored names contentProcessors, outputMaps and mappers are redirected to the lists that
    // hold their elements here.
    if (name == "contentProcessors")
        return importer.importObject (contentMaps);

    if (name == "outputMaps" || name == "mappers")
        return importer.importObject (processors);

    // Answering true accepts the entry and drops its content, so the load does not count as
    // failed.
    if (name == "videoOutputDeviceWrappers")
        return true;

    if (name == "outputs")
    {
        // Older documents kept a map of device selectors to sources: a list of records with a key.
        const auto& stored = importer.getCurrentState();

        // Only the first entry is examined: a key there marks the whole list as a map. An empty
        // list takes the normal path.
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
    // Outputs gather here first, so an early return frees them and leaves the pipeline's own list
    // untouched.
    std::vector<std::unique_ptr<VideoOutput>> made;

    for (int i = 0; i < stored->getNumVariables(); ++i)
    {
        const auto entry = stored->getVariableValue (i);
        // A null entry, one that is not a record, and a record without a key all give -1 and fail
        // the load.
        const auto keyIndex = entry != nullptr && entry->getType() == zek::State::Type::variables ? entry->indexOfVariable ("key") : -1;

        if (keyIndex < 0)
        {
            importer.reportError ("Pipeline::load()", "Unexpected entry in the outputs map");
            return false;
        }

        auto output = std::make_unique<VideoOutput>();

        // The source keeps the address the map stored; it resolves once the pipeline is in place.
        const auto valueIndex = entry->indexOfVariable ("value");

        for (auto [index, target] : { std::pair<int, zek::Object*> { keyIndex, &output->outputDevice },
                                      std::pair<int, zek::Object*> { valueIndex, &output->source } })
        {
            // Only the value can be missing at this point; such an output keeps its device and
            // gets no source.
            if (index < 0)
                continue;

            // The importer reads its current state, so the entry's value is made current for one
            // import. The pop comes before the failure check to keep the stack balanced on both
            // paths.
            importer.pushState (entry->getVariableValue (index));
            const auto loaded = importer.importObject (*target);
            importer.popState();

            if (! loaded)
                return false;
        }

        made.push_back (std::move (output));
    }

    // Only a map that loaded whole replaces the outputs, with one change.
    outputs.clear (false);

    // Ownership passes to the list, without a notification for each output; the single one follows
    // below.
    for (auto& output : made)
        outputs.append (output.release(), false);

    outputs.changed();
    return true;
}

zek::Object* Pipeline::findVariable (const juce::String& name) const
{
    // A second name for the processors list, so lookups by either name reach the same object.
    if (name == "compos")
        return const_cast<zek::ObjectOwnedVector*> (&processors);

    return AnnotatedElement::findVariable (name);
}

void Pipeline::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The targets lie inside parameters, so they are recognised by changedObject, while the
    // trigger is compared as a direct variable. The base class is told in every case.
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

    // Brings the flags in line with the targets once at attachment, without waiting for a target
    // to change.
    if (isRunningInRenderingService())
        updateDefaultTargetFlags();
}

bool Pipeline::preload()
{
    // Gives the invalidator its pipeline; the destructor takes it back.
    invalidator.pipeline = this;
    return true;
}

PALVO_DEFINE_STATIC_CLASS (Pipeline)

//==============================================================================
Pipeline* findPipeline (const zek::Object& object, bool fromSession)
{
    // Searches from near to far: a pipeline at or above the object, then its project's, then, on
    // request, that of the session's project file.
    auto* self = const_cast<zek::Object*> (&object);

    for (auto* ancestor = self; ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* pipeline = dynamic_cast<Pipeline*> (ancestor))
            return pipeline;

    // A project that is found settles the answer, even when its pipeline is of another type and
    // the cast gives null; the session is then not consulted.
    if (auto* project = findProjectOf (object))
        return dynamic_cast<Pipeline*> (&project->getProjectPipeline());

    // Each link from session to file, document and project may be absent, and the search then ends
    // in null.
    if (fromSession)
        if (auto* session = findSessionOf (object))
            if (auto* document = dynamic_cast<DocumentMarker*> (session->projectFile.file.get()))
                if (auto* project = dynamic_cast<ProjectMarker*> (document->getContent()))
                    return dynamic_cast<Pipeline*> (&project->getProjectPipeline());

    return nullptr;
}

//==============================================================================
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
