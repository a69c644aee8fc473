#pragma once

#include "Zek/Application/CrashHandler.h"
#include "Zek/Application/LoggerThread.h"
#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ProgramInterface.h"
#include "Zek/Network/Service.h"
#include "Zek/Standard/Time.h"

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace zek
{

class State;

//==============================================================================
/**
    The program descriptor: its name and version, the time it started, its execution context (where
    code without a service reports), the logger thread, the crash handler's link and its data
    folders. A concrete program derives from it, owns its services and adds its module libraries.
    A program is never reference-counted: upward searches for a counted owner stop at it. One
    exists at a time.

    Its variables, in order: startTime (Time) and softwareVersion (SoftwareVersion), both read-only:
    they describe the running program and only the program sets them.

    Life: constructed (the process's program, no logger thread); started by startUp (crash handler,
    logger thread, object model, the log "Program" with its section "Program" open, then start);
    shut down by shutDown (stop, the log closed, no process program, object model and logger thread
    gone, the previous crash handling back). Both sequences run on the message thread.
*/
class Program : public Object,
                public ProgramInterface
{
public:
    /** A program with that name and branch and the version numbers 0.0.0: the concrete program sets
        its numbers and commit afterwards. It becomes the process's program. */
    explicit Program (const juce::String& programName = {}, const juce::String& branchName = {});
    /** Stops a logger thread that is still there (waiting up to a second) and puts back the crash
        handling that was in place, when shutDown did not run. */
    ~Program() override;

    /** True while a program object is the process's program. Any thread. */
    static bool hasInstance() noexcept;
    /** The process's program, or null (also after shutDown). Any thread. */
    static Program* getInstance() noexcept;

    /** When the start-up sequence began; no time until then. */
    Time startTime;
    /** The build of the program; its name and branch are set at construction. */
    SoftwareVersion softwareVersion;

    juce::String getProgramName() const    { return softwareVersion.programName.get(); }
    /** The program's own execution context: where code without a service reports. */
    ExecutionContext& getExecutionContext() noexcept override  { return executionContext; }

    //==============================================================================
    /** Makes service known to the program (not owned: a concrete program owns its services as
        members and adds them once made). Nothing when already known. Any thread. */
    void addService (Service& service);
    /** Forgets service; nothing when unknown. A service forgets itself when it is destroyed. */
    void removeService (Service& service);
    /** The known services, in the order they were added. */
    std::vector<Service*> getServices() const;

    /** The service with that name, or null. The base looks among the added services. Any thread. */
    virtual Service* findService (const juce::String& name);
    /** The service whose thread is threadId, or null. The base looks among the added services. */
    virtual Service* getServiceForThread (juce::Thread::ThreadID threadId);

    ServiceInterface* findServiceInterface (const juce::String& name) override          { return findService (name); }
    ServiceInterface* getServiceInterfaceForThread (juce::Thread::ThreadID id) override { return getServiceForThread (id); }
    void forgetService (ServiceInterface& service) override;
    std::unique_ptr<ExecutionContextView> createLogView (const juce::String& name) override;

    //==============================================================================
    /** Whether the program agrees to quit when the system asks; the base agrees. Message thread. */
    virtual bool canQuit()      { return true; }
    /** The program's icon at a size index (0, 1 or 2); the base gives a 4 by 4 image of one colour. */
    virtual juce::Image getProgramImage (int index);

    /** The start-up sequence: installs the crash handler, starts the logger thread, starts the object
        model with the program's libraries (section "Load Libraries"), opens the log "Program" and
        its section "Program", logs the command line and folders, then answers start. Called by the
        application's initialise only. Message thread. */
    bool startUp (const juce::String& commandLine);
    /** The shutdown sequence: stop, the section "Program" and the log closed, the process's program
        cleared, the object model and the logger thread ended, the previous crash handling back.
        Returns stop's exit code. Runs also after a failed startUp. Message thread. */
    int shutDown();
    /** True from the start of shutDown on: code that runs during shutdown does nothing. */
    bool isShuttingDown() const noexcept    { return shuttingDown; }

    /** The first object space called name among the services' spaces (Service::findObjectSpace), in
        the order the services were added; null when none has one. */
    ObjectSpaceBase* findObjectSpace (const juce::String& name) override;

    /** Starts the object model (initializeObjectModel), then, in the section "Load Libraries",
        registerLibraries on the top-level library. startUp does this; for programs run without it. */
    void startObjectModel();
    /** Deletes every default instance, unregisterLibraries, then shutdownObjectModel. */
    void stopObjectModel();

    /** The executable's folder for an empty name; otherwise the first folder name found in the
        executable's folder or any folder above it, or the executable's folder when there is none. */
    static juce::File findResourceDirectory (const juce::String& name);

    //==============================================================================
    /** The folder under which programs keep their data: per user, the user's application-data
        folder; machine-wide, the folder of the environment variable "ProgramData" when it holds an
        absolute path, else the common application-data folder. Any thread. */
    static juce::File getDataRoot (bool perUser = true);
    /** The data root / the program's name, or a sub-folder of it; the folder is created when
        missing (a sub-folder at most once per run: one deleted later is not made again). A folder
        that cannot be created is returned all the same. Any thread. */
    juce::File getDataDirectory (const juce::String& subFolder = {}, bool perUser = true);

    /** "configs/<name>_<major>_<minor>_<build>.configuration" in the data directory: the file of
        the configuration name for the running version. Any thread. */
    juce::File getConfigurationFile (const juce::String& name) const;
    /** The running version's own file when it exists; else the file of the newest older version of
        the same name in "configs" (newer versions' files are never read), telling context why; the
        empty file when there is none. Only files named name + "_" + numbers count: other names that
        share the prefix are left alone. */
    juce::File findConfigurationFile (ExecutionContext& context, const juce::String& name);
    /** In the section "Loading <name> Configuration": resets object to its class's defaults, then
        loads the file findConfigurationFile gives. True also when there is no file (the object keeps
        its defaults); false when the file could not be read, with the errors in context. */
    bool loadConfiguration (ExecutionContext& context, const juce::String& name, Object& object);
    /** Saves object, with its class, as the running version's configuration name. */
    bool saveConfiguration (ExecutionContext& context, const juce::String& name, const Object& object);
    /** Writes state as text to getConfigurationFile (name) through the safe State-file writer,
        creating "configs" when missing. False, with the message in context, when it fails. */
    bool saveConfigurationState (ExecutionContext& context, const juce::String& name, const State& state);

    //==============================================================================
    /** In "logs": "<program> <branch> <name>[ <start time as year-month-day_hour-minute-second>]
        <extension>". */
    juce::File makeLogFile (const juce::String& name, const juce::String& extension, bool withStartTime);
    /** The "logs" sub-folder of the data directory. */
    juce::File getLogsDirectory (bool perUser = true)     { return getDataDirectory ("logs", perUser); }

    /** Hand a record to the logger thread; nothing while there is none. Any thread, never waits
        for the disk. */
    void writeToLog (const juce::File& file, const juce::String& text);
    void flushLog (const juce::File& file);
    void closeLog (const juce::File& file);
    /** Deletes the oldest log files that are not open until "logs" holds at most byteLimit bytes of
        them. Nothing while there is no logger thread. */
    void pruneLogs (juce::int64 byteLimit);
    /** Shows this run's newest log file in the system's file browser; nothing when there is none. */
    void revealLogFiles();

    /** The logger thread; null before startUp and after shutDown. */
    LoggerThread* getLoggerThread() const noexcept  { return loggerThread.get(); }

protected:
    /** Adds the program's module libraries to the top-level library, in loading order. */
    virtual void registerLibraries (TopLevelLibrary& /*topLevel*/) {}
    /** Removes them in the reverse order of loading. */
    virtual void unregisterLibraries (TopLevelLibrary& /*topLevel*/) {}
    /** The program's own checks, then starting its services; false refuses to run (the process then
        ends with stop's code, or 255 when that is 0). */
    virtual bool start (const juce::String& /*commandLine*/)    { return true; }
    /** Stops the program's services (also those that never started); the process's exit code. */
    virtual int stop()                                          { return 0; }

    struct MadeByItsClass {};
    /** A program made by its class (a default instance, a copy): it describes a program but never
        becomes the process's program. A concrete program's meta-class makes its instances so. */
    explicit Program (MadeByItsClass);

private:
    friend class ProgramClass;

    void warmUpTextRendering();

    ExecutionContext executionContext;
    PreviousCrashHandlers previousCrashHandlers;
    std::unique_ptr<LoggerThread> loggerThread;
    bool shuttingDown = false;
    bool programSectionOpen = false;
    std::map<juce::File, bool> directoryCache;
    juce::CriticalSection directoryCacheLock;

    mutable juce::CriticalSection servicesLock;
    std::vector<Service*> services;
    bool objectModelStarted = false;
};

/** The meta-class "Program": concrete. A program it creates describes a program (name, version,
    start time) without becoming the process's program: only the executable's own program is that. */
class ProgramClass : public CppClassOf<Program, ProgramClass>
{
public:
    ProgramClass();

    Object* createInstance() override;
};

} // namespace zek
