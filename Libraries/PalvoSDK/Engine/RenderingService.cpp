/*
 * Runs the engine's service from start-up to shutdown. initialize reads the configurations, puts
 * the data and engine trees into their object spaces, opens a native OpenGL context, builds the
 * graphics context and shared resources on it, then starts the devices and loads the media
 * directories and the session. shutdown saves the configurations and takes this down again while a
 * native context is current. Between the two, messages from other services are either forwarded to
 * the session's machines or, while detached, noted as local changes. A caller-driven service runs
 * start and stop on the calling thread with an offscreen context; otherwise the service has its
 * own thread and draws in windows.
 */
#include "PalvoSDK/Engine/RenderingService.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Configuration/EngineGeneralConfiguration.h"
#include "PalvoSDK/Engine/PalvoProgram.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/Engine/native/ProcessAffinity.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/File/SessionRemoteCalls.h"
#include "PalvoSDK/Graphics/GraphicsStandardResources.h"
#include "Graphics/Context/GraphicsContext.h"
#include "Graphics/Context/NativeGraphicsContext.h"
#include "Graphics/Context/ShaderInterfaceDescription.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/native/LinuxGraphicsDevice.h"
#include "Graphics/OpenGL/native/LinuxNativeGraphicsContextManager.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Application/Program.h"
#include "Zek/Network/LeafIssue.h"
#include "Zek/Network/NetworkConnection.h"
#include "Zek/Network/NetworkMessageProcessor.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/ToGroupIssueExecutionContextView.h"
#include "Zek/Pointer/ObjectSpaceMirroring.h"

namespace palvo
{

namespace
{
    /** The last leaf issue below group, searched from the last child backwards, depth first. */
    const zek::LeafIssue* findLastLeafIssue (const zek::GroupIssue& group)
    {
        // The size is cast to int and the decrement sits in the condition: three issues give i =
        // 2, 1, 0, and an empty group goes straight to the null return.
        for (auto i = (int) group.issues.size(); --i >= 0;)
        {
            auto* issue = group.issues.getTypedElement (i);

            if (auto* leaf = dynamic_cast<const zek::LeafIssue*> (issue))
                return leaf;

            // A subgroup without a leaf does not end the search; the loop goes on to the sibling
            // before it.
            if (auto* subGroup = dynamic_cast<const zek::GroupIssue*> (issue))
                if (auto* leaf = findLastLeafIssue (*subGroup))
                    return leaf;
        }

        return nullptr;
    }
}

// Builds the table of vertex inputs and fragment outputs that initialize hands to the graphics
// context. Attribute locations follow the order of the names, so inserting a name in the middle
// moves those after it.
graphics::ShaderInterfaceDescription makeEngineShaderInterface()
{
    graphics::ShaderInterfaceDescription layout;
    juce::int32 location = 0;

    for (auto* name : { "position", "normal", "color", "texCoord", "velocity", "seed", "life", "tangent",
                        "bitangent", "mask", "scale", "rotation", "age" })
    {
        // The fourth field is the default value: normal and life get four zeros, the other
        // attributes four ones.
        const auto zero = juce::String (name) == "normal" || juce::String (name) == "life";
        const auto value = zero ? 0.0f : 1.0f;
        // The post-increment gives position location 0, normal 1, and so on up to age at 12.
        layout.vertexAttributes.push_back ({ name, location++, { value, value, value, value } });
    }

    // The four outputs made here are the 4 that the next loop subtracts from the list's size: with
    // color0 to color3 in place, attributes gets 4 - 4 = 0, edgeColor 1 and fillColor 2. They
    // share locations with color0 to color2, so a change to this count must be made there too.
    for (juce::int32 output = 0; output < 4; ++output)
        layout.fragmentOutputs.push_back ({ "color" + juce::String (output), output, { 1.0f, 1.0f, 1.0f, 1.0f } });

    // A rasterised shape writes its attributes, edge colour and fill colour to the first three targets.
    for (auto* name : { "attributes", "edgeColor", "fillColor" })
        layout.fragmentOutputs.push_back ({ name, (juce::int32) layout.fragmentOutputs.size() - 4, { 0.0f, 0.0f, 0.0f, 0.0f } });

    // Every program gets the graphics module's common include first (its constants and functions).
    layout.commonSourceName = "Common.pglsl";
    return layout;
}

namespace
{
    /** The first element at or above object, or null. */
    Element* findOwningElement (zek::Object* object)
    {
        // The object itself is tested before its parents, and a null object skips the loop and
        // gives null, so callers may pass an unresolved pointer.
        for (; object != nullptr; object = object->getParent())
            if (auto* element = dynamic_cast<Element*> (object))
                return element;

        return nullptr;
    }
}

//==============================================================================
RenderingService::RenderingService (const juce::String& name, Options serviceOptions)
    : zek::Service (name), options (std::move (serviceOptions)), startTime (juce::Time::currentTimeMillis()),
      lastAutoSaveTime (startTime), lastFilesPollTime (startTime)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &dataSpace, &documentsWithUnsavedChanges, &engineSpace,
                                                               &graphicsContext, &standardResources })
        variable->setParent (this);

    // The spaces draw their identifiers from this service, whichever thread runs it.
    dataSpace.setOwnerService (this);
    engineSpace.setOwnerService (this);

    // The other machines of the session change the data tree as a console would.
    dataSpace.setObjectStatePeerFilter ([this] (const zek::Object& peer) { return acceptsSessionMemberChange (peer); });

    // A program's own service type registers no class: without this one its spaces, which are found
    // through the class's variables, would be found by nobody (its engine could not reach "data" to
    // announce itself, nor a peer "engine" to mirror it).
    setClass (getStaticClass());
}

// Delegates to the main constructor, so a service made without arguments gets the same parents,
// owner and class.
RenderingService::RenderingService() : RenderingService ({}, Options())
{
}

RenderingService::~RenderingService()
{
    // A run that never shut down (a failed initialise on the service thread) may leave its view.
    if (issuesView != nullptr)
    {
        // The execution context owns the view and issuesView only points at it. The view writes
        // into the engine's issues, so it has to go before engineSpace.clear() destroys them.
        getExecutionContext().removeView (issuesView);
        issuesView = nullptr;
    }

    // The trees go before the spaces that index them.
    engineSpace.clear();
    dataSpace.clear();
}

// The deleter of callerNativeContext. Without a context or a manager there is nothing to hand
// back.
void RenderingService::NativeContextRelease::operator() (graphics::NativeGraphicsContext* context) const
{
    if (context == nullptr || manager == nullptr)
        return;

    // A context still current on this thread is unbound first and the manager's record of it
    // emptied; otherwise the record would go on naming a context that has been released.
    if (manager->getThreadCurrentContext() == context)
    {
        context->doneCurrent();
        manager->setThreadCurrentContext (nullptr);
    }

    manager->releaseOffscreenContext (context);
}

//==============================================================================
bool RenderingService::start()
{
    // Caller-driven, a failed initialise is the caller's to see at once: it is not a started engine.
    if (isCallerDriven())
        return initialize();

    return zek::Service::start();
}

// The time-out matters only for a service with its own thread. Caller-driven, shutdown runs to its
// end on the calling thread before this returns.
void RenderingService::stop (int timeOutMs)
{
    if (isCallerDriven())
        shutdown();
    else
        zek::Service::stop (timeOutMs);
}

// True covers two outcomes, a whole start and one ended early by a stop request; startUpEndedEarly
// tells them apart. The order is fixed by need: configurations, trees, native context, graphics
// context, shared resources, devices, media.
bool RenderingService::initialize()
{
    // Reset on each start, so that a flag left by an earlier run is not taken for this one.
    startUpEndedEarly = false;

    if (! zek::Service::initialize())
        return false;

    auto& context = getExecutionContext();
    auto* program = zek::Program::getInstance();

    // A stop asked meanwhile ends the start-up between two steps: initialize then succeeds with
    // what it made, and shutdown releases it as it releases a whole start.
    auto endsHere = [this, &context]
    {
        // False means carry on; true tells initialize to return true at once, leaving what exists
        // so far to shutdown.
        if (! shouldEndStartUp())
            return false;

        startUpEndedEarly = true;
        context.information ("Start-up ended early: the service is asked to stop");
        return true;
    };

    if (endsHere())
        return true;

    if (program == nullptr)
    {
        context.error ("No program to load the configurations from");
        return false;
    }

    // Neither tree joins its space before both configurations are read: a configuration that could
    // not be read is then never saved over the user's file at shutdown.
    auto dataRoot = std::make_unique<DataRootDirectory>();

    // On failure the unique_ptr deletes the half-read tree, and dataSpace stays without a root.
    if (! program->loadConfiguration (context, "Data", dataRoot->configuration))
        return false;

    // The size limit comes from the Data configuration, so the logs can be pruned only once that
    // has been read.
    program->pruneLogs ((juce::int64) dataRoot->configuration.mediaDirectoriesConfiguration.maxSizeForLogFiles.getValue());

    auto engineOwner = std::make_unique<RenderingEngine>();

    if (! program->loadConfiguration (context, "Engine", engineOwner->configuration))
        return false;

    // Neither tree has joined its space: a stop here saves nothing over the files just read.
    if (endsHere())
        return true;

    // The content packs are named by the engine program; a plain program adds none.
    if (auto* palvoProgram = dynamic_cast<PalvoProgram*> (program))
        palvoProgram->scanContentPacks (*this, *dataRoot, *engineOwner);

    engineOwner->systemStats.update();

    auto& general = engineOwner->configuration.general;

    // The desktop composition switch belongs to another desktop: nothing to do here.

    if (general.customProcessAffinityMask.isEnabled())
    {
        if (auto* mask = general.customProcessAffinityMask.getTypedValue())
            setProcessAffinity (mask->getValue());     // a refused mask is ignored
    }
    else
    {
        // With the option disabled the process keeps its affinity, and the option's value is
        // filled with the mask in force. createIfEmpty comes first because an option never set may
        // hold no value object to write to.
        auto& option = general.customProcessAffinityMask;
        option.value.createIfEmpty (ProcessAffinityMask::getStaticClass(), &option);

        if (auto* mask = general.customProcessAffinityMask.getTypedValue())
            mask->setValue (getProcessAffinity());
    }

    // The engine now belongs to engineSpace. The raw pointer, and the reference general into its
    // configuration, stay valid until that space is cleared.
    auto* engine = engineOwner.release();
    engineSpace.setRootObject (engine, true);

    // Flushed before the data tree joins its space, so that what the engine's mirrorer holds goes
    // out ahead of it.
    if (auto* mirrorer = engineSpace.getMirrorer())
        mirrorer->flushNow();

    dataSpace.setRootObject (dataRoot.release(), true);

    {
        // From here on, what is reported to the context is also collected in engine->issues, which
        // copyLastIssueToStatus reads. The context takes ownership of the view; issuesView is kept
        // to remove it later.
        auto view = std::make_unique<zek::ToGroupIssueExecutionContextView> (engine->issues);
        issuesView = view.get();
        context.addView (std::move (view));
    }

    if (endsHere())
        return true;

    const zek::ScopedExecutionSection startingSection (context, "Starting service");

    juce::String cardName;

    // One graphics device serves the whole service, so the first configured window names its card.
    // With no window the name stays empty.
    if (auto* firstWindow = engine->configuration.graphicsWindows.getTypedElement (0))
        cardName = firstWindow->graphicsCard.get();

    graphicsDevice = std::make_unique<graphics::LinuxGraphicsDevice> (general.graphicsContextConfiguration.customOffscreenContextPoolSize,
                                                                      isCallerDriven(), cardName);

    // Turns the last collected issue into the service's status, so that a failed start shows its
    // cause. If nothing was collected, the status stays as it is.
    auto copyLastIssueToStatus = [this, engine]
    {
        if (auto* leaf = findLastLeafIssue (engine->issues))
            setStatus (leaf->status.getState(), leaf->status.getMessage());
    };

    auto& manager = graphicsDevice->getNativeContextManager();

    if (isCallerDriven())
    {
        // The offscreen context takes the place of the windows here. A missing one, or one that
        // cannot be made current, does not return at this point; the check for a null graphics
        // context further down decides.
        callerNativeContext = decltype (callerNativeContext) (manager.createOffscreenContext(), NativeContextRelease { &manager });

        if (callerNativeContext != nullptr && callerNativeContext->makeCurrent())
            manager.setThreadCurrentContext (callerNativeContext.get());
    }
    else if (! createGraphicsWindows (context, engine->configuration.graphicsWindows))
    {
        copyLastIssueToStatus();
        // Windows after a first one that failed may have opened; they need the device.
        destroyGraphicsOutputs (context);
        graphicsDevice.reset();
        return false;
    }

    if (endsHere())
        return true;

    {
        const zek::ScopedExecutionSection section (context, "Create Graphics Context");
        const auto layout = makeEngineShaderInterface();
        // Creating the graphics context issues OpenGL calls, which act on the context current on
        // the thread; the scope sees to that for this block. The later blocks for resources and
        // devices do the same.
        const graphics::NativeGraphicsContextScope scope (manager, getMainNativeContext());

        if (auto created = graphicsDevice->createGraphicsContext (context, general.graphicsContextConfiguration,
                                                                  engine->graphicsContextProperties, layout))
            graphicsContext.set (created.release(), true);
    }

    auto* graphics = getGraphicsContext();

    if (graphics == nullptr)
    {
        // The status is copied first, because engineSpace.clear() at the end of this branch
        // destroys the issues it is read from.
        copyLastIssueToStatus();
        destroyDevices (*engine);
        // Native contexts go back to the manager, which belongs to graphicsDevice, so they are
        // released before the device is reset.
        callerNativeContext.reset();

        if (! isCallerDriven())
            destroyGraphicsOutputs (context);

        graphicsContext.set (nullptr, true);
        graphicsDevice.reset();
        context.removeView (issuesView);
        issuesView = nullptr;
        engineSpace.clear();
        return false;
    }

    // standardResources takes ownership; the raw pointer serves only for the set-up below.
    auto* resources = new GraphicsStandardResources();
    standardResources.set (resources, true);

    {
        const zek::ScopedExecutionSection section (context, "Initialize Graphics Resources");
        const graphics::NativeGraphicsContextScope scope (manager, getMainNativeContext());
        resources->initialize (*graphics);
        resources->prepareBrdfIntegrationMap (*graphics);
    }

    // Replaces the configured strategy. As general is part of the engine's configuration, shutdown
    // saves this choice with it.
    if (engine->graphicsContextProperties.isVendorAMD.getValue())
        general.flushStrategy.setValue (FlushStrategy::afterGraphicsOutput);

    // Plugins hear of the context before the devices are initialized; shutdown mirrors this by
    // destroying the devices before it tells the plugins that the context is going.
    DynamicallyLinkedPluginLibrary::notifyPluginsContextCreated (*graphics);

    if (endsHere())
        return true;

    {
        const zek::ScopedExecutionSection section (context, "Initialize Devices");
        const graphics::NativeGraphicsContextScope scope (manager, getMainNativeContext());
        initializeDevices (context, *engine, graphics);
    }

    if (endsHere())
        return true;

    engine->updatePreviewTask();
    // Fills the media directories that the loop below walks, so it has to come before it.
    loadMediaDirectories();

    if (endsHere())
        return true;

    // Each media directory that is present gets its storage device found or created; missing ones
    // are skipped.
    if (auto* dataRoot = getDataRootDirectory())
        for (int i = 0; i < dataRoot->mediaDirectories.getNumSubFiles(); ++i)
            if (auto* directory = dynamic_cast<MediaDirectory*> (dataRoot->mediaDirectories.getSubFile (i));
                 directory != nullptr && ! directory->missingDirectory.getValue())
                findOrCreateStorageDevice (*engine, directory->nativeFile.getFile());

    return true;
}

// Also takes down a start that ended early, so the engine, data root, device and graphics context
// may each be absent and are tested before use.
void RenderingService::shutdown()
{
    auto& context = getExecutionContext();

    {
        const zek::ScopedExecutionSection section (context, "Service stopped");

        // Mirroring stops first, so that the emptying of the trees below is not passed on as
        // changes.
        dataSpace.disableMirroring();
        engineSpace.disableMirroring();

        auto* program = zek::Program::getInstance();
        auto* engine = getEngine();

        // Saved before the trees are cleared, since the configurations live in them. If the start
        // ended before the trees joined their spaces, both roots are null and the user's files
        // stay untouched.
        if (program != nullptr)
        {
            if (auto* dataRoot = getDataRootDirectory())
                program->saveConfiguration (context, "Data", dataRoot->configuration);

            if (engine != nullptr)
                program->saveConfiguration (context, "Engine", engine->configuration);
        }

        // The connections to the session's other machines go before the engine's server.
        if (auto* dataRoot = getDataRootDirectory(); dataRoot != nullptr && dataRoot->getSession() != nullptr)
            dataRoot->getSession()->disconnectServers();

        if (engine != nullptr)
            engine->server.stop (context);

        // Asks only for a manager that already exists, so that shutting down does not create one.
        auto* manager = graphicsDevice != nullptr ? graphicsDevice->getNativeContextManagerIfCreated() : nullptr;

        if (auto* graphics = getGraphicsContext(); graphics != nullptr && manager != nullptr)
        {
            {
                // What follows may free OpenGL objects, so the main context is held current for
                // the block. The order runs from users to what they use: data tree, devices,
                // plugins, frame information, then the shared resources.
                const graphics::NativeGraphicsContextScope scope (*manager, getMainNativeContext());

                // The pipe outputs' callbacks go with the outputs' own life cycle.
                dataSpace.clear();

                if (engine != nullptr)
                    destroyDevices (*engine);

                DynamicallyLinkedPluginLibrary::notifyPluginsContextDestroying (*graphics);

                if (engine != nullptr)
                    engine->renderingContext.frameInformation.releaseGraphicsObjects();

                // release needs the graphics context, so it is called before the pointer is
                // emptied and the object goes.
                if (auto* resources = dynamic_cast<GraphicsStandardResources*> (standardResources.get()))
                    resources->release (*graphics);

                standardResources.set (nullptr, true);
                deinitializePipeOutputs();
            }

            if (isCallerDriven())
            {
                const graphics::NativeGraphicsContextScope scope (*manager, getMainNativeContext());
                graphics->releaseContextObjects();
                graphicsContext.set (nullptr, true);
            }
            else
            {
                // The main context is unbound from this thread, and the manager's record emptied,
                // before the window contexts are released.
                if (auto* main = getMainNativeContext(); main != nullptr && manager->getThreadCurrentContext() == main)
                {
                    main->doneCurrent();
                    manager->setThreadCurrentContext (nullptr);
                }

                // Needs the graphics context alive, so this comes before graphicsContext is
                // emptied under a fresh scope of the main context.
                releaseWindowContexts (*graphics);

                const graphics::NativeGraphicsContextScope scope (*manager, getMainNativeContext());
                graphicsContext.set (nullptr, true);
            }
        }

        // The deleter calls the manager inside graphicsDevice, and the windows need the device
        // too: both go before graphicsDevice.reset().
        callerNativeContext.reset();
        destroyGraphicsOutputs (context);
        graphicsDevice.reset();

        // The view writes into engine->issues, so it is removed before the engine's tree is
        // cleared.
        if (issuesView != nullptr)
        {
            context.removeView (issuesView);
            issuesView = nullptr;
        }

        engineSpace.clear();
        zek::Service::shutdown();
    }
}

// Decides what becomes of processed messages by the engine's detached setting: attached, they are
// offered to the session for forwarding; detached, only the touched elements are remembered.
// Without an engine, a data root or a session nothing is done.
void RenderingService::messagesProcessed (const std::vector<zek::Message*>& messages)
{
    auto* engine = getEngine();
    auto* dataRoot = getDataRootDirectory();

    if (engine == nullptr || dataRoot == nullptr || dataRoot->getSession() == nullptr)
        return;

    if (engine->configuration.network.detachedFromSession.getValue())
    {
        for (auto* message : messages)
        {
            auto* mirroring = dynamic_cast<zek::MirroringMessage*> (message);
            auto* origin = message != nullptr ? message->getOrigin() : nullptr;

            // Only mirrored changes that come from the user interface count as made while
            // detached; other messages are passed over.
            if (mirroring == nullptr || origin == nullptr || origin->getOriginName() != userInterfaceServiceName)
                continue;

            // A change to an object inside an element is noted as a change of that element. A
            // change with no element at or above it is not recorded.
            if (auto* element = findOwningElement (mirroring->pointer.get()))
                engine->objectsChangedWhileDetached.add (element, true, true);
        }
    }

    else
    {
        auto& session = *dataRoot->getSession();
        // The messages are exported to states in the order they came and handed over in one call,
        // which is made even when none qualified and the list is empty.
        zek::MessageStates forwarded;

        for (auto* message : messages)
            if (message != nullptr && session.shouldForwardMessage (*message))
                forwarded.push_back (zek::Object::exportState (*message, false, true));

        session.forwardMessageStates (forwarded, false);
    }
}

// The filter that the constructor installs on dataSpace. A change passes only if the peer is a
// network proxy with the session's service name, the engine is attached, this machine is one of
// the session's servers, and the connection comes from a member's address.
bool RenderingService::acceptsSessionMemberChange (const zek::Object& peer) const
{
    auto* proxy = dynamic_cast<const zek::NetworkMessageProcessor*> (&peer);
    auto* engine = getEngine();
    auto* dataRoot = getDataRootDirectory();
    auto* session = dataRoot != nullptr ? dataRoot->getSession() : nullptr;

    if (proxy == nullptr || proxy->getOriginName() != Session::serviceName || engine == nullptr
         || engine->configuration.network.detachedFromSession.getValue()
         || session == nullptr || session->findLocalServer() == nullptr)
        return false;

    // Anyone may connect to the engine's port and call itself "rendering": only the machines of the
    // session, by the address their connection comes from, change the data tree.
    auto* connection = proxy->getConnection();
    // A proxy without a connection has no address to check and is refused.
    return connection != nullptr && session->findMemberAt (connection->getConnectedHostName()) != nullptr;
}

//==============================================================================
DataRootDirectory* RenderingService::getDataRootDirectory() const
{
    // Null until initialize has set the root and again once the space is cleared, so callers test
    // the result; getEngine behaves likewise.
    return dynamic_cast<DataRootDirectory*> (dataSpace.getRoot());
}

RenderingEngine* RenderingService::getEngine() const
{
    return dynamic_cast<RenderingEngine*> (engineSpace.getRoot());
}

graphics::GraphicsContext* RenderingService::getGraphicsContext() const
{
    return dynamic_cast<graphics::GraphicsContext*> (graphicsContext.get());
}

void RenderingService::saveDataConfiguration()
{
    if (auto* dataRoot = getDataRootDirectory())
        if (auto* program = zek::Program::getInstance())
            program->saveConfiguration (getExecutionContext(), "Data", dataRoot->configuration);
}

// shutdown writes only the Data and Engine configurations, so a changed session reaches its file
// through this call. loadMediaDirectories reads it back under the same name.
void RenderingService::saveSessionConfiguration()
{
    if (auto* dataRoot = getDataRootDirectory())
        if (auto* program = zek::Program::getInstance())
            program->saveConfiguration (getExecutionContext(), "Session", dataRoot->session);
}

void RenderingService::addDocumentWithUnsavedChanges (Document& document)
{
    documentsWithUnsavedChanges.add (&document, true, true);
}

void RenderingService::queueFileUpdate (File& file)
{
    // Removed before it is added, so that a file queued again before its update still has one
    // entry.
    filesToUpdate.remove (&file, false);
    filesToUpdate.add (&file, true);
}

void RenderingService::resultReceived (juce::uint64, zek::Object* result)
{
    if (auto* status = dynamic_cast<zek::SuccessStatus*> (result))
        zek::reportStatus (zek::getCurrentExecutionContext(), *status);

    // The result is this method's to delete, whether or not it was a status; deleting null does
    // nothing.
    delete result;
}

//==============================================================================
void RenderingService::loadMediaDirectories()
{
    // Loads the media directories to the depth the configuration asks for, then opens the project
    // given to the service or else the saved session.
    auto* dataRoot = getDataRootDirectory();

    if (dataRoot == nullptr)
        return;

    auto& context = getExecutionContext();

    // Applied before the loop, which walks the directories this configuration sets up.
    dataRoot->applyMediaDirectoriesConfiguration();
    const bool allInFull = dataRoot->configuration.mediaDirectoriesConfiguration.cacheMediaDirectoriesAtBoot.getValue();

    const auto loadInFull = [&context] (Directory& directory)
    {
        const zek::ScopedExecutionSection section (context, "Load cache for " + directory.nativeFile.getFile().getFullPathName());
        directory.loadInFull();
    };

    for (int i = 0; i < dataRoot->mediaDirectories.getNumSubFiles(); ++i)
    {
        auto* directory = dynamic_cast<MediaDirectory*> (dataRoot->mediaDirectories.getSubFile (i));

        // Entries of another type, and directories marked missing, are left out.
        if (directory == nullptr || directory->missingDirectory.getValue())
            continue;

        const auto name = directory->getName();
        const zek::ScopedExecutionSection section (context, "Load media directory " + name);

        // Examples and Features are loaded in full whatever the setting says.
        if (allInFull || name == "Examples" || name == "Features")
        {
            loadInFull (*directory);
        }
        else
        {
            // The directory's own entries come first, because findSubFileByName can only find
            // children already listed. Of these, the five named below are loaded in full; other
            // children are left at their listing.
            directory->loadOwnEntries();

            for (const auto* childName : { "Presets", "LUT", "ISF", "ISFGenerator", "Modules" })
                if (auto* child = dynamic_cast<Directory*> (directory->findSubFileByName (childName)))
                    loadInFull (*child);
        }

        if (name == "Standard Pack")
        {
            if (auto* visualizer = dynamic_cast<Directory*> (directory->findSubFileByName ("Visualizer")))
            {
                const zek::ScopedExecutionSection compos (context, "Loading Visualizer Compos");

                // With allInFull set, loadInFull on the parent has already covered this directory.
                if (! allInFull)
                    visualizer->loadOwnEntries();

                // A user each, so that they stay loaded.
                for (int j = 0; j < visualizer->getNumSubFiles(); ++j)
                    if (auto* file = visualizer->getSubFile (j))
                        file->addUser (nullptr);
            }
        }
    }

    const auto& project = getProjectFileToOpen();

    // A path that is empty, does not exist or has another extension falls through to the saved
    // session: "show.project" on disk is opened, "show.txt" is not.
    if (project != juce::File() && project.existsAsFile() && project.hasFileExtension (".project"))
    {
        if (dataRoot->getSession() == nullptr)
            dataRoot->session.set (new Session(), true);

        auto& reference = dataRoot->getSession()->projectFile;
        reference.setPath (project.getFullPathName());

        // A project that cannot be found is reported, but start-up goes on with the session in
        // place.
        if (reference.getFile (true) == nullptr)
            context.error ("Unable to locate " + project.getFullPathName());
    }
    else
    {
        // A failed load does not stop start-up; if it leaves no session, the validation below is
        // skipped.
        if (auto* program = zek::Program::getInstance())
            program->loadConfiguration (context, "Session", dataRoot->session);

        if (dataRoot->getSession() != nullptr)
            validateSession();
    }

    // Runs on both paths, after the session has either been given its project or been restored and
    // validated.
    dataRoot->bringSessionProjectIn();
}

void RenderingService::validateSession()
{
    auto* dataRoot = getDataRootDirectory();
    auto* session = dataRoot != nullptr ? dataRoot->getSession() : nullptr;

    if (session == nullptr)
        return;

    // The restored session is asked for again from its master when it names one, else from every
    // other machine of it: one that answers proves this machine still belongs to it.
    std::vector<SessionServer*> candidates;

    if (auto* master = session->masterServer.get())
        candidates.push_back (master);
    else
        for (int i = 0; i < session->servers.getNumElements(); ++i)
            candidates.push_back (session->servers.getTypedElement (i));

    // The two lists run in parallel: the same index names the same server, so an entry must be
    // added to both or to neither.
    zek::OwnedVector<zek::HostIdentifier> hostNames;
    zek::OwnedVector<zek::NetworkAddress> addresses;

    for (auto* server : candidates)
    {
        // This machine cannot vouch for itself. Of three servers with one local, two are asked.
        if (server == nullptr || server->isLocal())
            continue;

        auto* hostName = new zek::HostIdentifier();
        hostName->set (server->hostName.get(), zek::Notify::no);
        hostNames.append (hostName, false);
        addresses.append (new zek::NetworkAddress (server->address.host.get(), server->address.port.getValue()), false);
    }

    // With no other machine to ask, the restored session is kept as it is, without an error.
    if (hostNames.isEmpty())
        return;

    // The request may put another session in this one's place, so it gets a weak pointer rather
    // than one that could dangle.
    zek::WeakPointer<Session> restored (session);
    // The test below reads adopted first, then compares the data root's session with the old
    // pointer, and only then uses session: the comparison shows that the object is still the one
    // in the tree.
    const bool adopted = requestSessionDump (getExecutionContext(), *dataRoot, restored, hostNames, addresses);

    // Nobody gave the session back: unless this machine is one of its servers, it is not its any more.
    if (! adopted && dataRoot->getSession() == session && session->findLocalServer() == nullptr)
        getExecutionContext().error (juce::SystemStats::getComputerName() + " has not been validated by session "
                                     + session->getName() + ". Please leave and re-join the session.");
}

// The class lists the same five members that the constructor gives this service as parent. A new
// variable that others must find through the class needs an entry here as well as the parent
// there.
PALVO_DEFINE_STATIC_CLASS (RenderingService)

RenderingServiceClass::RenderingServiceClass()
    : CppClassOf ({ "Service", false, {},
                    { ZEK_VARIABLE (RenderingService, dataSpace, "ObjectSpace", false),
                      ZEK_VARIABLE (RenderingService, documentsWithUnsavedChanges, "Selection(Document)", false),
                      ZEK_VARIABLE (RenderingService, engineSpace, "ObjectSpace", false),
                      ZEK_VARIABLE (RenderingService, graphicsContext, "OwnedPointer(GraphicsContext)", false),
                      ZEK_VARIABLE (RenderingService, standardResources, "OwnedPointer(GraphicsStandardResources)", false) } })
{
}

} // namespace palvo
