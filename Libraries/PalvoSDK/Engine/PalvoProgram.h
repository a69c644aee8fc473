#pragma once

#include "PalvoSDK/Engine/RenderingService.h"
#include "Zek/Application/Program.h"

#include <map>

namespace palvo
{

class DataRootDirectory;
class RenderingEngine;

//==============================================================================
/**
    The engine's program: the base class that the engine's executable and the launcher's program
    name. Its one variable is `renderingService`, the owned pointer to the rendering service it runs
    (none until the program makes it). Its meta-class is abstract: a program is made by its
    executable, never by class name, since a program made that way would become the process's program.

    The executable creates the service, starts it (on its own thread, or on the calling thread when
    it owns the main loop), loads the plug-ins and stops it at exit. "data" and "rendering" find the
    service. Other services running on threads of their own register those threads so that the
    object model finds them.

    Libraries: "Graphics", then "PalvoSDK" (SDK declarations name graphics classes). At the end the
    rendering service is deleted first, then the plug-ins are unloaded (their classes derive from
    the SDK's, and no object of theirs may outlive their code), then "PalvoSDK" and "Graphics" go.
*/
class PalvoProgram : public zek::Program
{
public:
    explicit PalvoProgram (const juce::String& programName = {}, const juce::String& branchName = {});
    /** Forgets the registered threads and deletes the rendering service. */
    ~PalvoProgram() override;

    zek::OwnedPointer<RenderingService> renderingService;

    /** The rendering service, or null. */
    RenderingService* getRenderingService() const noexcept  { return renderingService.get(); }

    //==============================================================================
    /** Makes the service "rendering" with projectFile (none: the stored session) and callerDriven,
        replacing and deleting any previous one. With log, what the service reports also goes to the
        program's log. Its spaces "engine" and "data" are mirrored 20 times a second. */
    RenderingService& createRenderingService (const juce::File& projectFile, bool callerDriven, bool log);
    /** False when there is no service. onOwnThread: the service's start. Otherwise (a caller-driven
        service) its initialise runs at once on the calling thread, which becomes its thread; its
        result. */
    bool startRenderingService (bool onOwnThread);
    /** Stops the service, when there is one: on its own thread its shutdown runs at once; from any
        other thread it is stopped, waiting up to 20000 ms. */
    void stopServices();

    /** The calling thread runs service (replacing an earlier entry). Any thread. */
    void registerServiceThread (zek::Service& service);
    /** The calling thread runs no registered service any more. Any thread. */
    void unregisterServiceThread();

    /** The rendering service when it runs on threadId; else the service that registered threadId,
        or null. Any thread. */
    zek::Service* getServiceForThread (juce::Thread::ThreadID threadId) override;
    /** The rendering service for "data" and for its own name ("rendering"); otherwise a service the
        program was told of (addService) by its name; null for any other name. */
    zek::Service* findService (const juce::String& name) override;

    //==============================================================================
    /** Loads the plug-in modules of the folder "Plugins" beside the executable (or of the
        executable's folder when there is none) into receiver, each in its own section. Modules whose
        name without extension ends with "-debug" (case-sensitive) are skipped; a module that does not
        load is reported and the next one is tried. */
    void loadPlugins (zek::Library& receiver);
    /** The same, with executableFolder in place of the executable's folder. */
    void loadPlugins (zek::Library& receiver, const juce::File& executableFolder);

    /** The content-pack scan: the data root's configuration adds or corrects the media directories
        of the packs "Standard Pack", "Examples" and "Features" found in the packs folder (packsFolder
        when set, else "packs" beside the program or in a folder above it). The rendering service
        calls it once the engine's configuration is loaded. True. */
    virtual bool scanContentPacks (RenderingService& service, DataRootDirectory& dataRoot, RenderingEngine& engine);

    /** The folder of the content packs; empty (the default) to look for "packs" from the program's
        folder up. Set before the rendering service starts. */
    juce::File packsFolder;

    static zek::Class* getStaticClass() noexcept;

protected:
    /** "Graphics", then "PalvoSDK". */
    void registerLibraries (zek::TopLevelLibrary& topLevel) override;
    /** Deletes the rendering service, unloads the plug-ins, then removes "PalvoSDK" and "Graphics". */
    void unregisterLibraries (zek::TopLevelLibrary& topLevel) override;
    /** stopServices; 0. */
    int stop() override;

    /** Makes the object of createRenderingService: a RenderingService called name. A program that
        needs a service of its own kind makes it here. */
    virtual std::unique_ptr<RenderingService> makeRenderingService (const juce::String& name, const RenderingService::Options& options);

    /** The rendering service's engine has its configuration "Engine" loaded and is about to join
        its space: nothing else has read the configuration yet. Service thread. Does nothing here. */
    virtual void engineConfigurationLoaded (RenderingService& /*service*/, RenderingEngine& /*engine*/) {}
    /** The service's data root has joined its space (both configurations are loaded). Service
        thread. Does nothing here. */
    virtual void dataRootCreated (RenderingService& /*service*/, DataRootDirectory& /*dataRoot*/) {}

private:
    class SpaceRootWatcher;

    std::map<juce::Thread::ThreadID, zek::Service*> threadServices;
    juce::CriticalSection servicesLock;
};

/** The meta-class "PalvoProgram" (base "Program", abstract). */
class PalvoProgramClass : public zek::CppClassOf<PalvoProgram, PalvoProgramClass>
{
public:
    PalvoProgramClass();
};

} // namespace palvo
