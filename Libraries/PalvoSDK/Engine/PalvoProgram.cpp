/*
 * Holds the program's rendering service and carries it from creation to shutdown.
 * createRenderingService has to come first: it builds the service and hangs a watcher on its
 * engine and data spaces, and startRenderingService only starts what is already there. While the
 * service loads, the watchers call back into the program as each root joins its space. Lookups by
 * thread or by name try the rendering service before the other registered services. Libraries and
 * plug-ins are torn down only after the service and its object trees have been released.
 */
#include "PalvoSDK/Engine/PalvoProgram.h"

#include "Graphics/GraphicsLibrary.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Engine/RenderingEngine/RenderingEngine.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/PalvoSDKLibrary.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

//==============================================================================
/** Tells the program when the root of one of the service's spaces joins it: the engine right after
    its configuration was loaded, the data root after it. The root is told last, once its whole tree
    is attached. */
class PalvoProgram::SpaceRootWatcher : public zek::ObjectSpaceView
{
public:
    SpaceRootWatcher (PalvoProgram& p, RenderingService& s, zek::ObjectSpace& sp)
        : program (p), service (s), space (sp) {}

    void objectAdded (zek::Object& object) override
    {
        // Each object that joins the space arrives here, so anything but the root is skipped.
        if (space.getRoot() != &object)
            return;

        // One watcher class serves both spaces, so the type of the root picks the callback; a root
        // of any other type is ignored.
        if (auto* engine = dynamic_cast<RenderingEngine*> (&object))
            program.engineConfigurationLoaded (service, *engine);
        else if (auto* dataRoot = dynamic_cast<DataRootDirectory*> (&object))
            program.dataRootCreated (service, *dataRoot);
    }

    void objectChanged (zek::Object&) override {}
    void objectRemoved (zek::Object&) override {}
    void objectDetached (zek::Object&) override {}

private:
    PalvoProgram& program;
    RenderingService& service;
    zek::ObjectSpace& space;
};

//==============================================================================
PalvoProgram::PalvoProgram (const juce::String& programName, const juce::String& branchName)
    : zek::Program (programName, branchName)
{
    renderingService.setParent (this);
}

PalvoProgram::~PalvoProgram()
{
    {
        // The lock ends with this block, before the service is released. If it were still held
        // then, a service thread calling unregisterServiceThread on its way out would have to wait
        // for it.
        const juce::ScopedLock sl (servicesLock);
        threadServices.clear();
    }

    // Released by hand in the destructor body, while the map and its lock still exist for code
    // that runs as the service goes down.
    renderingService.set (nullptr, false);
}

//==============================================================================
RenderingService& PalvoProgram::createRenderingService (const juce::File& projectFile, bool callerDriven, bool log)
{
    RenderingService::Options options;
    options.callerDriven = callerDriven;
    options.projectFileToOpen = projectFile;

    // Ownership leaves the unique_ptr here and passes to renderingService; the raw pointer is kept
    // only to finish the setup below.
    auto* service = makeRenderingService (RenderingService::serviceName, options).release();
    renderingService.set (service, true);

    if (log)
        service->attachLogView();

    // The watchers are added before the caller gets the service and can start it, because a root
    // that joined earlier would not be announced to them.
    service->engineSpace.addView (std::make_unique<SpaceRootWatcher> (*this, *service, service->engineSpace));
    service->dataSpace.addView (std::make_unique<SpaceRootWatcher> (*this, *service, service->dataSpace));

    constexpr unsigned int mirroringFrequency = 20;
    service->engineSpace.enableMirroring (true, mirroringFrequency);
    service->dataSpace.enableMirroring (true, mirroringFrequency);
    return *service;
}

std::unique_ptr<RenderingService> PalvoProgram::makeRenderingService (const juce::String& name, const RenderingService::Options& options)
{
    return std::make_unique<RenderingService> (name, options);
}

bool PalvoProgram::startRenderingService (bool onOwnThread)
{
    auto* service = getRenderingService();

    if (service == nullptr)
        return false;

    if (onOwnThread)
        return service->start();

    // The calling thread becomes the service's: a caller-driven start runs initialise at once.
    const zek::Service::ScopedCurrent current (service);
    return service->start();
}

void PalvoProgram::stopServices()
{
    auto* service = getRenderingService();

    if (service == nullptr)
        return;

    // On its own thread a stop would wait for the very thread that asks: it shuts down at once.
    if (service->isCallerDriven() || service->getServiceThreadId() == juce::Thread::getCurrentThreadId())
    {
        const zek::Service::ScopedCurrent current (service);
        service->stop (0);
        return;
    }

    // Reached only when the service has its own thread and a different thread asks, so waiting
    // here cannot block on itself. The wait is given 20000 ms, that is 20 seconds.
    constexpr int stopTimeOutMs = 20000;
    service->stop (stopTimeOutMs);
}

//==============================================================================
void PalvoProgram::registerServiceThread (zek::Service& service)
{
    const juce::ScopedLock sl (servicesLock);
    // Keyed by the calling thread, so a thread that registers again replaces its earlier entry.
    // The map stores plain pointers: a service has to stay alive until its entry is removed.
    threadServices[juce::Thread::getCurrentThreadId()] = &service;
}

void PalvoProgram::unregisterServiceThread()
{
    const juce::ScopedLock sl (servicesLock);
    // Has to run on the thread that registered, since the key is the current thread; without an
    // entry, erase does nothing.
    threadServices.erase (juce::Thread::getCurrentThreadId());
}

zek::Service* PalvoProgram::getServiceForThread (juce::Thread::ThreadID threadId)
{
    // The null check keeps a null threadId from matching a service that reports a null id of its
    // own.
    if (auto* service = getRenderingService())
        if (threadId != nullptr && service->getServiceThreadId() == threadId)
            return service;

    const juce::ScopedLock sl (servicesLock);
    // Uses find, not the index operator, which would insert an empty entry for each unknown thread
    // asked about.
    const auto found = threadServices.find (threadId);
    return found != threadServices.end() ? found->second : nullptr;
}

zek::Service* PalvoProgram::findService (const juce::String& name)
{
    auto* service = getRenderingService();

    // The rendering service answers to "data" as well as to its own name, so "data" never reaches
    // the base lookup while that service exists.
    if (service != nullptr && (name == "data" || name == service->getServiceName()))
        return service;

    // Services the program was told of (Program::addService) answer to their own names.
    return zek::Program::findService (name);
}

//==============================================================================
bool PalvoProgram::scanContentPacks (RenderingService& service, DataRootDirectory& dataRoot, RenderingEngine&)
{
    dataRoot.configuration.configureBuiltinMediaDirectories (service.getExecutionContext(),
                                                             DataServiceConfiguration::contentPackNames, packsFolder);
    return true;
}

void PalvoProgram::loadPlugins (zek::Library& receiver)
{
    loadPlugins (receiver, juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory());
}

void PalvoProgram::loadPlugins (zek::Library& receiver, const juce::File& executableFolder)
{
    auto& context = zek::getCurrentExecutionContext();
    const zek::ScopedExecutionSection section (context, "Loading palvo plugins");

    for (auto& file : DynamicallyLinkedPluginLibrary::findPluginFiles (DynamicallyLinkedPluginLibrary::getPluginFolder (executableFolder)))
    {
        const zek::ScopedExecutionSection fileSection (context, "Loading " + file.getFullPathName());
        juce::String error;
        // The result and the error text are separate: a library can load and still leave a
        // message, which is then a warning, while a message without a load is an error. Either way
        // the loop goes on to the next file.
        const auto loaded = DynamicallyLinkedPluginLibrary::load (receiver, file, error);

        if (error.isNotEmpty())
        {
            if (loaded)
                context.warning (error);
            else
                context.error (error);
        }
    }
}

//==============================================================================
void PalvoProgram::registerLibraries (zek::TopLevelLibrary& topLevel)
{
    // The SDK's declarations name graphics classes: graphics comes first.
    topLevel.addLibrary (std::make_unique<graphics::GraphicsLibrary>());
    topLevel.addLibrary (std::make_unique<PalvoSDKLibrary>());
}

void PalvoProgram::unregisterLibraries (zek::TopLevelLibrary& topLevel)
{
    // Objects of a plug-in's classes live in the service's trees: they go before the plug-ins' code,
    // and the plug-ins' classes, derived from the SDK's, go before the SDK.
    renderingService.set (nullptr, false);
    DynamicallyLinkedPluginLibrary::unloadPlugins (topLevel);
    // The SDK goes before graphics, the reverse of registerLibraries, because its declarations
    // name graphics classes.
    topLevel.removeLibrary ("PalvoSDK");
    topLevel.removeLibrary ("Graphics");
}

int PalvoProgram::stop()
{
    // Stops the service but leaves the object in place; unregisterLibraries or the destructor
    // releases it later.
    stopServices();
    return 0;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (PalvoProgram)

PalvoProgramClass::PalvoProgramClass()
    : CppClassOf ({ "Program", true, {}, { ZEK_VARIABLE (PalvoProgram, renderingService, "OwnedPointer(RenderingService)", false) } })
{
}

} // namespace palvo
