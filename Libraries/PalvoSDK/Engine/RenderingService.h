#pragma once

#include "PalvoSDK/Engine/FramePacer.h"
#include "PalvoSDK/EngineLookups.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Network/RemoteCallReturnCallback.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSpace.h"
#include "Zek/Standard/VectorBuffer.h"

#include <deque>
#include <memory>

namespace zek
{
class ExecutionContext;
class ToGroupIssueExecutionContextView;
}

namespace graphics
{
class GraphicsContext;
class GraphicsWindowConfiguration;
class LinuxGraphicsDevice;
class NativeGraphicsContext;
class NativeGraphicsContextManager;
struct ShaderInterfaceDescription;
}

namespace palvo
{

class DataRootDirectory;
class Device;
class DeviceConfiguration;
class DeviceIdentifier;
class Document;
class Engine;
class EngineConfiguration;
class EngineGeneralConfiguration;
class File;
class FrameInformation;
class RenderingEngine;

/** The vertex attributes (with the values a geometry without them reads) and fragment outputs that
    every shader of the engine is bound with, and its common include. */
graphics::ShaderInterfaceDescription makeEngineShaderInterface();

/**
    The engine program's service that owns a running engine: the data tree in the object space
    "data" (root: the data root directory), the engine in the object space "engine" (root: a
    RenderingEngine), the OpenGL graphics context with its standard resources, the windows and the
    devices. Its declared variables: `dataSpace`, `documentsWithUnsavedChanges` (Selection(Document)),
    `engineSpace`, `graphicsContext` and `standardResources` (owned pointers).

    It runs on its own service thread, or, built caller-driven, on the thread of whoever calls its
    operations (start runs initialize, update steps one frame, stop runs shutdown): then it renders
    into an off-screen native context of its own and opens no window.

    Frames never come faster than the engine's requestedFrameRate (50 per second without an
    engine), whether or not a swap waits for a blank: on its own thread idle() waits out the rest of
    each frame; caller-driven, update() itself ends by waiting out the rest of its frame, so that a
    caller's loop that only calls update() is paced the same way. Messages that arrive meanwhile
    are dispatched at once (under the frame lock), and a stop ends the wait.

    Its work is split over three files: the life cycle (RenderingService.cpp), the frame step
    (RenderingServiceFrame.cpp), and the windows, outputs and devices (RenderingServiceOutputs.cpp).
*/
class RenderingService : public zek::Service,
                         public zek::RemoteCallReturnCallback
{
public:
    /** How a service is built: driven by its caller's thread instead of its own, and the project
        file to open once the media are loaded (none by default). */
    struct Options
    {
        bool callerDriven = false;
        juce::File projectFileToOpen {};
    };

    /** The name the engine program gives its rendering service, which file operations on any other
        service are sent to; the program also answers to "data" with it. */
    static constexpr const char* serviceName = renderingServiceName;

    /** An empty name and the default options (the class registry's instance). */
    RenderingService();
    /** A service named name (the engine program names it "rendering"). */
    RenderingService (const juce::String& name, Options options);
    ~RenderingService() override;

    zek::ObjectSpace dataSpace { "data" };
    zek::Selection<Document> documentsWithUnsavedChanges;
    zek::ObjectSpace engineSpace { "engine" };
    zek::ObjectOwnedPointer graphicsContext;
    zek::ObjectOwnedPointer standardResources;

    bool isCallerDriven() const noexcept                    { return options.callerDriven; }
    const juce::File& getProjectFileToOpen() const noexcept { return options.projectFileToOpen; }
    /** When the service was built (JUCE milliseconds). */
    juce::int64 getStartTime() const noexcept               { return startTime; }

    /** The helpers switch: while on, textures and renderers on this service's thread record the
        helpers drawn into them. Off after construction. Service thread. */
    bool areHelpersEnabled() const noexcept                 { return helpersEnabled; }
    void setHelpersEnabled (bool shouldRecord) noexcept     { helpersEnabled = shouldRecord; }

    //==============================================================================
    // Life cycle (RenderingService.cpp).

    /** Caller-driven: initialize at once on the calling thread, and its result; otherwise starts the
        service thread (true when it started). */
    bool start() override;
    /** True when the last initialize ended early, a stop having been asked (see shouldEndStartUp):
        it succeeded with what it had made by then, which shutdown releases; the frame step
        meanwhile only dispatches messages. */
    bool hasEndedStartUpEarly() const noexcept              { return startUpEndedEarly; }
    /** Caller-driven: shutdown at once on the calling thread; otherwise the Service's stop. */
    void stop (int timeOutMs) override;

    /** The roots of the two spaces, or null (before initialise, after a failed one, after shutdown). */
    DataRootDirectory* getDataRootDirectory() const;
    RenderingEngine* getEngine() const;
    /** The graphics context when there is one. */
    graphics::GraphicsContext* getGraphicsContext() const;

    /** Saves the data root's configuration as "Data" / its session as "Session" through the program. */
    void saveDataConfiguration();
    void saveSessionConfiguration();

    /** Appends document to documentsWithUnsavedChanges unless it is there (with notification). */
    void addDocumentWithUnsavedChanges (Document& document);
    /** Moves file to the end of the files to check against the disk (one per frame). */
    void queueFileUpdate (File& file);
    const zek::Selection<File>& getFilesToUpdate() const noexcept   { return filesToUpdate; }

    /** Whether a change carried from peer may change the data tree: the proxy of the service
        "rendering" on a connection from the address of another machine of the session this machine
        belongs to, while the engine is not detached from it. */
    bool acceptsSessionMemberChange (const zek::Object& peer) const;

    /** A remote call's result: a SuccessStatus goes to the current context (error, warning, or
        information when it has a message); the result is then deleted. */
    void resultReceived (juce::uint64 callNumber, zek::Object* result) override;

    //==============================================================================
    // The frame step (RenderingServiceFrame.cpp).

    /** update (bool), one frame: public as on the Service, for callers and tests stepping by hand.
        Caller-driven, it returns once the frame's time is over (see the class comment). */
    using zek::Service::update;
    /** The three timing histories (milliseconds, oldest first, at most maxTimingSamples each). */
    const std::deque<double>& getMirroringTimes() const noexcept    { return mirroringTimes; }
    const std::deque<double>& getUpdateTimes() const noexcept       { return updateTimes; }
    const std::deque<double>& getRenderTimes() const noexcept       { return renderTimes; }
    static constexpr size_t maxTimingSamples = 256;

    //==============================================================================
    // Windows, outputs and devices (RenderingServiceOutputs.cpp).

    /** Caller-driven: the caller's native context; otherwise the device's main window's, or null. */
    graphics::NativeGraphicsContext* getMainNativeContext();
    /** Creates a window per configuration (one "Window" 1280 x 720 when there is none); false when
        there is no engine or the first window cannot be made. */
    bool createGraphicsWindows (zek::ExecutionContext& context,
                                zek::OwnedVector<graphics::GraphicsWindowConfiguration>& windowConfigurations);
    /** Deinitialises and removes the engine's windows, last first. */
    void destroyGraphicsOutputs (zek::ExecutionContext& context);
    /** Deinitialises every initialised pipe output of the engine. */
    void deinitializePipeOutputs();
    /** Lets the graphics context release its objects of each window's native context, last first. */
    void releaseWindowContexts (graphics::GraphicsContext& context);

    /** Registers every device factory class, gives audio input and output an identifier, then
        updateDevices. */
    static void initializeDevices (zek::ExecutionContext& context, Engine& engine, graphics::GraphicsContext* graphicsContext);
    /** Reconciles the engine's devices with its configuration and the pending device selectors. */
    static void updateDevices (zek::ExecutionContext& context, Engine& engine, graphics::GraphicsContext* graphicsContext);
    /** A device of the factory the identifier names, appended to the engine's devices and opened; null
        (reported) when it cannot be made. */
    static Device* createDevice (zek::ExecutionContext& context, Engine& engine, graphics::GraphicsContext* graphicsContext,
                                 const DeviceIdentifier& identifier, DeviceConfiguration* configuration);
    /** Closes and removes every device, then shuts the factories down. */
    static void destroyDevices (Engine& engine);

    static zek::Class* getStaticClass() noexcept;

protected:
    // Life cycle (RenderingService.cpp).
    /** Asked between the steps of initialize (after the configurations are read, before the
        windows, before the graphics context, before the devices, before the media and after them):
        true ends the start-up there, so that a stop asked while a long step runs is not held up by
        the steps after it. False here: a stop waits for the whole start. Service thread. */
    virtual bool shouldEndStartUp() const                   { return false; }
    bool initialize() override;
    void shutdown() override;
    /** Shares the executed messages with the session, or records what changed while detached. */
    void messagesProcessed (const std::vector<zek::Message*>& messages) override;

    // The frame step (RenderingServiceFrame.cpp).
    bool update (bool fromServiceLoop) override;
    /** Waits out the rest of the frame so that frames never come faster than the requested frame
        rate, dispatching the messages that arrive meanwhile; a stop ends it at once. */
    void idle() override;
    /** The current time in milliseconds (JUCE's) that the automatic save and the file polling go by. */
    virtual juce::int64 getCurrentTimeMillis() const;

private:
    friend class RenderingServiceTestAccess;

    const Options options;
    const juce::int64 startTime;
    juce::int64 lastAutoSaveTime;
    juce::int64 lastFilesPollTime;

    zek::Selection<File> filesToUpdate;
    zek::ToGroupIssueExecutionContextView* issuesView = nullptr;
    std::unique_ptr<graphics::LinuxGraphicsDevice> graphicsDevice;
    /** Gives a native context back to the manager that made (and owns) it. */
    struct NativeContextRelease
    {
        graphics::NativeGraphicsContextManager* manager;   // value-initialised: none
        void operator() (graphics::NativeGraphicsContext* context) const;
    };

    std::unique_ptr<graphics::NativeGraphicsContext, NativeContextRelease> callerNativeContext;

    std::deque<double> mirroringTimes, updateTimes, renderTimes;
    zek::Float32Buffer mirroringTimeBuffer, updateTimeBuffer, renderTimeBuffer;

    FramePacer framePacer;
    bool helpersEnabled = false;
    bool frameWaitedOut = false;    // the current frame's time has been waited out
    bool startUpEndedEarly = false;

    // Life cycle helpers (RenderingService.cpp).
    void loadMediaDirectories();
    void validateSession();

    // Frame step helpers (RenderingServiceFrame.cpp).
    void updateFrame (double& mirroringDuration, double& updateDuration);
    double dispatchMessagesTimed();
    double updateEngineTimed();
    void autoSaveAndPoll (DataRootDirectory& dataRoot);
    void autoSaveDocuments();
    void renderPipeOutputs (graphics::GraphicsContext& context);
    void renderWindows (graphics::GraphicsContext& context, FrameInformation& frame);
    bool advanceFrameTime (EngineGeneralConfiguration& general, graphics::GraphicsContext* context, FrameInformation& frame);
    graphics::NativeGraphicsContext* activateMainWindowContext (graphics::GraphicsContext& context);
    void recordTimings (double mirroringDuration, double updateDuration, double renderDuration);
    void pollMediaFiles (DataRootDirectory& dataRoot);
    /** Once a frame (a second call does nothing): waits until the pacer lets the next frame start. */
    void waitOutFrame();
};

/** The meta-class "RenderingService" (base "Service"): a new instance has an empty name and the
    default options. */
class RenderingServiceClass : public zek::CppClassOf<RenderingService, RenderingServiceClass>
{ public: RenderingServiceClass(); };

} // namespace palvo
