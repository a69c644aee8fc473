// The pipeline's build: its graph, what it depends on, its automatic outputs and what this machine
// of a session renders.

#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Layer/SceneTarget.h"
#include "PalvoSDK/Layer/Texture/TextureLayer.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Mapping.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/Project/Stage/FixtureType.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Core/ExecutionContext.h"

#include <algorithm>
#include <set>

namespace palvo
{

namespace
{
    // Visits the elements that are a T in vector order and steps over the others silently. The
    // count is read again at each step, but an element removed by the visit would pull the next
    // one into its place unvisited, so a visit must not remove from the vector it walks.
    template <class T, class Visit>
    void forEachOf (const zek::ObjectOwnedVector& vector, Visit&& visit)
    {
        for (int i = 0; i < vector.getNumElements(); ++i)
            if (auto* each = dynamic_cast<T*> (vector.getElement (i)))
                visit (*each);
    }

    /** The variables a virtual screen's scene or targets come from. */
    void declareScreenDependencies (Mapping& screen, zek::VariableDependenciesDeclarator& declarator)
    {
        for (int i = 0; i < screen.getNumVariables(); ++i)
        {
            // Only the screen's own variables are looked at, and the first Scene among them
            // settles the matter: its layers are declared and the function returns, so "targets"
            // and "fixtures" count only for a screen that holds no scene.
            if (auto* scene = dynamic_cast<Scene*> (screen.getVariable (i)))
            {
                declarator.declareDependency (scene->layers);

                for (int l = 0; l < scene->layers.getNumElements(); ++l)
                    if (auto* layer = dynamic_cast<TextureLayer*> (scene->layers.getTypedElement (l)); layer != nullptr && layer->getRenderer() != nullptr)
                        declarator.declareDependency (layer->renderer);

                return;
            }
        }

        // Not every kind of screen has these variables, so a name that is not found is skipped.
        for (auto* name : { "targets", "fixtures" })
            if (auto* variable = screen.findVariable (name))
                declarator.declareDependency (*variable);
    }

    /** The content maps a virtual screen feeds: those among the render roots of its scene-target
        part (none when it has none). */
    std::vector<ContentMap*> findFedContentMaps (const Mapping& screen)
    {
        std::vector<ContentMap*> maps;

        if (auto* target = dynamic_cast<SceneTarget*> (const_cast<Mapping*> (&screen)))
        {
            // The set holds each root once, but orders them by address, so the order of the maps
            // found here can differ from run to run and must not be relied on.
            std::set<Element*> roots;
            target->collectRenderRoots (roots);

            for (auto* root : roots)
                if (auto* map = dynamic_cast<ContentMap*> (root))
                    maps.push_back (map);
        }

        return maps;
    }

    bool isThisMachine (const RemoteMachineSelector& machine, Engine& engine)
    {
        // The empty test comes first so that a selector without a host name cannot match a
        // computer name that is empty too. The port plays no part.
        return machine.isLocalMachine() || (machine.hostName.get().isNotEmpty() && machine.hostName.get() == engine.systemStats.computerName.get());
    }

    /** Whether this machine loads only its own share of the content: its engine runs its server
        without loading everything, in a session of several servers. */
    bool isContentLoadedPerServer (const Pipeline& pipeline)
    {
        // True implies that there is an engine, a data root and a session; rebuild() uses the
        // engine without a further test on the strength of this. A session of one server answers
        // false, since there is nothing to share out.
        auto* engine = findEngine (pipeline);
        auto* dataRoot = getDataRootDirectory (&pipeline);
        auto* session = dataRoot != nullptr ? dataRoot->getSession() : nullptr;
        return engine != nullptr && engine->configuration.network.runServer.getValue()
                && ! engine->configuration.network.disablePerServerContentLoading.getValue()
                && session != nullptr && session->servers.getNumElements() > 1;
    }

    bool hasEntry (const std::vector<SessionMachineDevice>& entries, const RemoteMachineSelector& machine, const juce::String& name)
    {
        for (auto& entry : entries)
            if (entry.deviceName == name && entry.machine.equals (machine))
                return true;

        return false;
    }
}

//==============================================================================
void Pipeline::build (zek::VariableDependenciesDeclarator& declarator, std::vector<PipelineNodeEntry>* nodes,
                      std::vector<PipelineConnection>* connections)
{
    // With no node vector this does nothing, so the same walk serves both a caller that wants the
    // graph and rebuild(), which only wants the dependencies.
    const auto addNode = [nodes] (int kind, Element& element)
    {
        if (nodes != nullptr)
            nodes->push_back ({ kind, &element });
    };

    forEachOf<Mapping> (virtualScreens, [&] (Mapping& screen) { addNode (PipelineNodeType::mapping, screen); });
    declarator.declareDependency (virtualScreens);
    forEachOf<Channel> (channels, [&] (Channel& channel) { addNode (PipelineNodeType::channel, channel); });
    declarator.declareDependency (channels);
    forEachOf<ContentMap> (contentMaps, [&] (ContentMap& map) { addNode (PipelineNodeType::contentMap, map); });
    declarator.declareDependency (contentMaps);

    forEachOf<Mapping> (virtualScreens, [&] (Mapping& screen)
    {
        // Declared whether or not connections are asked for: rebuild() passes none and still has
        // to observe what the links of the screen depend on.
        declareScreenDependencies (screen, declarator);

        if (connections != nullptr)
            for (auto* map : findFedContentMaps (screen))
                connections->push_back ({ &screen, &screen, map });
    });

    std::vector<ProcessorCompo*> compos;
    // The list holds each compo once, so one that is reached several ways still gets a single node
    // and its incoming links are listed once.
    getProcessorCompos (compos, true, true, &declarator);

    for (auto* compo : compos)
    {
        addNode (compo->isStageProcessor() ? PipelineNodeType::stageProcessor : PipelineNodeType::pipelineProcessor, *compo);
        // The visitor declares what it reads as it walks, so the walk is made even when its
        // connections are then dropped.
        EnumerateCompoIncomingConnectionsVisitor visitor (*compo, declarator);
        acceptElement (*compo, visitor);

        if (connections != nullptr)
            connections->insert (connections->end(), visitor.getConnections().begin(), visitor.getConnections().end());
    }

    declarator.declareDependency (outputs);

    forEachOf<VideoOutput> (outputs, [&] (VideoOutput& output)
    {
        // The selector and what selects: its own changes, and those of its machine and device name.
        declarator.declareDependency (output.source);
        declarator.declareDependency (output.outputDevice);
        declarator.declareDependency (output.outputDevice.deviceName);
        declarator.declareDependency (output.outputDevice.machine.hostName);
        declarator.declareDependency (output.outputDevice.machine.port);
    });

    auto* engine = findEngine (*this);
    auto* dataRoot = getDataRootDirectory (this);

    // The nodes of screens, channels, maps and compos are already listed at this point; without an
    // engine or data root only the output nodes and their links are missing.
    if (engine == nullptr || dataRoot == nullptr)
        return;

    auto& network = engine->configuration.network;
    auto* session = dataRoot->getSession();
    declarator.declareDependency (engine->devices);
    // Declared even while there is no session, because the choice of devices below depends on
    // whether there is one.
    declarator.declareDependency (dataRoot->session);

    if (session != nullptr)
        declarator.declareDependency (session->servers);

    declarator.declareDependency (network.runServer);
    // The build does not read this one itself. rebuild() does, through isContentLoadedPerServer(),
    // right after the build, so it is declared here for the required-locally flags to follow it.
    declarator.declareDependency (network.disablePerServerContentLoading);
    declarator.declareDependency (parameters.disableAutomaticVideoOutput);

    const auto manualOutputs = parameters.disableAutomaticVideoOutput.getValue();
    std::vector<SessionMachineDevice> wanted;

    // The session lists the devices when it has several servers, or when outputs are made by hand.
    // With the server running, one server in the session and automatic outputs, the devices come
    // from this engine's own configuration instead; with the server off they always do.
    if (network.runServer.getValue() && session != nullptr && (session->servers.getNumElements() > 1 || manualOutputs))
    {
        session->collectVideoOutputDevices (declarator, wanted);
    }
    else
    {
        std::vector<EngineConfiguration::VideoOutputEntry> configured;
        EngineConfiguration::collectVideoOutputs (engine->configuration, declarator, configured);

        for (auto& entry : configured)
            wanted.emplace_back (*entry.machine, entry.name);
    }

    // Outputs are made and deleted only by the rendering service's own builds (a view asking for
    // the graph from elsewhere leaves them), and only when there is something to show.
    const auto automatic = ! manualOutputs && isRunningInRenderingService()
                            && (contentMaps.getNumElements() > 0 || virtualScreens.getNumElements() > 0
                                || channels.getNumElements() > 0 || ! compos.empty());
    auto& context = zek::getCurrentExecutionContext();
    auto changed = false;

    // The index advances only when the output stays. With outputs A, B, C and B removed at index
    // 1, C slides to index 1 and is looked at next; advancing there would skip it.
    for (int i = 0; i < outputs.getNumElements();)
    {
        auto* output = dynamic_cast<VideoOutput*> (outputs.getElement (i));

        if (output == nullptr || hasEntry (wanted, output->outputDevice.machine, output->outputDevice.deviceName.get()))
        {
            ++i;
        }
        else if (! output->source.isNull())
        {
            // A connected output stays, its device gone or not: the creation pass below finds it.
            wanted.emplace_back (output->outputDevice.machine, output->outputDevice.deviceName.get());
            ++i;
        }
        else if (automatic)
        {
            // The text is made before the removal, since the output must not be used after it.
            context.information ("Pipeline: Auto-delete output " + output->outputDevice.toString());
            outputs.removeAt (i, true);
            changed = true;
        }
        else
        {
            ++i;
        }
    }

    // Walks the wanted devices rather than `outputs`, so an output inserted by createVideoOutput()
    // cannot disturb the loop. The nodes therefore come in the order of the devices, and an output
    // that was kept above without being wanted gets no node.
    for (auto& entry : wanted)
    {
        auto* output = findVideoOutput (entry.machine, entry.deviceName);

        // Only devices of this machine get a new output. A device of another server in the session
        // gets a node when its output exists already and is passed over otherwise.
        if (output == nullptr && automatic && isThisMachine (entry.machine, *engine))
        {
            context.information ("Pipeline: Auto-create output " + entry.machine.toString() + " - " + entry.deviceName);
            output = createVideoOutput (entry.machine, entry.deviceName);
            changed = true;
        }

        if (output == nullptr)
            continue;

        addNode (PipelineNodeType::output, *output);

        // An output with no source keeps its node and simply has no link.
        if (connections != nullptr)
            if (auto* node = output->source.getSourceNode())
                connections->push_back ({ &outputs, node, output });

        // An output made just above did not exist when the outputs were declared earlier, so its
        // source is declared here.
        declarator.declareDependency (output->source);
    }

    // Sent once after both passes, however many outputs were made or deleted, and not at all when
    // the list stayed as it was.
    if (changed && session != nullptr)
        session->sendMirroring (outputs, false);
}

void Pipeline::rebuild()
{
    // Cleared first, or the invalidator would go on observing things that only an earlier build
    // read.
    invalidator.clearDependencies();
    build (invalidator, nullptr, nullptr);

    auto* dataRoot = getDataRootDirectory (this);

    // Tested after the build on purpose: the dependencies are renewed even when the flags cannot
    // be decided and keep their values.
    if (dataRoot == nullptr)
        return;

    auto* engine = findEngine (*this);
    const auto perServer = isContentLoadedPerServer (*this);

    // These stay empty when content is not loaded per server; the flags below are then true
    // without looking at them.
    std::set<ContentMap*> maps;
    std::set<ProcessorCompo*> compos;
    std::set<Channel*> usedChannels;

    if (perServer)
    {
        for (int i = 0; i < engine->devices.getNumElements(); ++i)
        {
            auto* device = dynamic_cast<VideoOutputDevice*> (engine->devices.getElement (i));

            // A device that is not open or is muted shows nothing, so what feeds only such devices
            // is not counted as needed here.
            if (device == nullptr || ! device->initialized.getValue() || device->mute.getValue())
                continue;

            if (auto* output = findVideoOutputForDevice (*device))
                output->source.enumerateIncomingConnections (maps, compos, usedChannels);
        }

        // Content can also leave this machine through fixtures, with no video output involved, so
        // the maps behind the DMX areas are added to those the outputs use.
        zek::Selection<ContentArea> areas;
        collectDmxContentAreas (stage, areas);

        for (int i = 0; i < areas.getNumSelected(); ++i)
            if (auto* area = areas.get (i))
                if (auto* map = dynamic_cast<ContentMap*> (findContentMapOf (*area)))
                    maps.insert (map);
    }

    // Example: with maps A and B and open outputs that use only A, loading per server gives A true
    // and B false; otherwise both become true. Each flag is set either way, so a map no longer
    // used is released by the next rebuild.
    forEachOf<ContentMap> (contentMaps, [&] (ContentMap& map) { map.isRequiredLocally.setValue (! perServer || maps.count (&map) > 0); });
    // Only the compos of `processors` are flagged. The set may also hold compos of the stage,
    // which are left as they are.
    forEachOf<ProcessorCompo> (processors, [&] (ProcessorCompo& compo) { compo.isRequiredLocally.setValue (! perServer || compos.count (&compo) > 0); });
    forEachOf<Channel> (channels, [&] (Channel& channel) { channel.isRequiredLocally.setValue (! perServer || usedChannels.count (&channel) > 0); });
}

void Pipeline::getProcessorCompos (std::vector<ProcessorCompo*>& compos, bool fromStage, bool fromPipeline,
                                   zek::VariableDependenciesDeclarator* declarator)
{
    if (fromStage)
    {
        // The visitor appends straight to the caller's list and is given the declarator, which may
        // be null when the caller only collects.
        GetStageProcessorsVisitor visitor (compos, declarator);
        acceptElement (stage, visitor);
    }

    if (fromPipeline)
    {
        if (declarator != nullptr)
            declarator->declareDependency (processors);

        forEachOf<ProcessorCompo> (processors, [&] (ProcessorCompo& compo) { addProcessorCompoOnce (compos, &compo); });
    }
}

void Pipeline::collectVideoRasterizers (juce::Array<zek::Object*>& rasterizers)
{
    forEachOf<ContentMap> (contentMaps, [&] (ContentMap& map) { rasterizers.add (&map.rasterizer); });

    std::vector<ProcessorCompo*> onStage;
    // No declarator is passed: collecting rasterizers must not change what the invalidator
    // observes.
    getProcessorCompos (onStage, true, false, nullptr);

    for (auto* compo : onStage)
        rasterizers.add (&compo->rasterizer);

    forEachOf<ProcessorCompo> (processors, [&] (ProcessorCompo& compo) { rasterizers.add (&compo.rasterizer); });
}

void Pipeline::collectDmxContentAreas (Element& element, zek::Selection<ContentArea>& areas)
{
    if (auto* group = dynamic_cast<GroupStageElement*> (&element))
    {
        // A group only passes the call on to its children, so muting and sending are decided bank
        // by bank.
        for (int i = 0; i < group->elements.getNumElements(); ++i)
            if (auto* child = dynamic_cast<Element*> (group->elements.getElement (i)))
                collectDmxContentAreas (*child, areas);

        return;
    }

    if (element.getClassName() != pluginClassNames::fixtureTypeBank)
        return;

    // Each step may fail: the variable is missing, the option is off, its value is no device
    // selector or no device is selected. All of these end as a null device, and the bank then adds
    // no area.
    auto* option = dynamic_cast<zek::ObjectOption*> (element.findVariable ("sendThroughDmx"));
    auto* selector = option != nullptr && option->isEnabled() ? dynamic_cast<DeviceSelector*> (option->getValue()) : nullptr;
    auto* device = selector != nullptr ? selector->getDevice() : nullptr;

    if (device == nullptr || device->mute.getValue())
        return;

    if (auto* types = dynamic_cast<zek::ObjectOwnedVector*> (element.findVariable ("fixtureTypes")))
        forEachOf<FixtureType> (*types, [&] (FixtureType& type) { type.collectContentAreas (areas); });
}

bool Pipeline::isSubElementEnabled (const Element& sub) const
{
    // A refusal by the base class is final; the rules below can only narrow its answer.
    if (! AnnotatedElement::isSubElementEnabled (sub))
        return false;

    auto* engine = findEngine (*this);

    if (engine == nullptr || ! engine->configuration.network.runServer.getValue()
         || engine->configuration.network.disablePerServerContentLoading.getValue())
        return true;

    // The flags count only where the rebuild sets them from this machine's outputs: elsewhere (no
    // data root, no session of several servers) a map added since the last rebuild still loads.
    const auto* flag = [&sub]() -> const zek::Boolean*
    {
        if (auto* map = dynamic_cast<const ContentMap*> (&sub))              return &map->isRequiredLocally;
        if (auto* compo = dynamic_cast<const ProcessorCompo*> (&sub))        return &compo->isRequiredLocally;
        if (auto* channel = dynamic_cast<const Channel*> (&sub))             return &channel->isRequiredLocally;
        return nullptr;
    }();

    if (flag != nullptr)
        return ! isContentLoadedPerServer (*this) || flag->getValue();

    // A virtual screen is loaded where one of the maps it feeds is rendered.
    if (auto* screen = dynamic_cast<const Mapping*> (&sub); screen != nullptr && isContentLoadedPerServer (*this))
    {
        const auto maps = findFedContentMaps (*screen);
        // A screen that feeds no map gives false here, as there is no map to load it for.
        return std::any_of (maps.begin(), maps.end(), [] (ContentMap* map) { return map->isRequiredLocally.getValue(); });
    }

    if (auto* output = dynamic_cast<const VideoOutput*> (&sub))
    {
        auto& machine = output->outputDevice.machine;

        if (machine.isLocalMachine())
            return true;

        auto* server = findLocalSessionServer();
        // Without a local server there is nothing to compare with and the output stays enabled.
        // Otherwise host name and port must both agree, which tells apart two servers running on
        // one host under different ports.
        return server == nullptr || (server->hostName.get() == machine.hostName.get() && server->address.port.getValue() == machine.port.getValue());
    }

    return true;
}

} // namespace palvo
