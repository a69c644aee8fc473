#pragma once

#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ProgramInterface.h"
#include "Zek/Network/Service.h"
#include "Zek/Standard/Time.h"

namespace zek
{

//==============================================================================
/**
    The program descriptor: its name, its execution context and the start-up and shutdown of the
    object model with the program's module libraries. A program is never reference-counted: upward
    searches for a counted owner stop at it. One exists at a time.
    Its variables, in order: startTime (Time) and softwareVersion (SoftwareVersion), both read-only:
    they describe the running program and only the program sets them.
*/
class Program : public Object,
                public ProgramInterface
{
public:
    explicit Program (const juce::String& programName = {});
    ~Program() override;

    /** True while a program object exists. */
    static bool hasInstance() noexcept;
    /** The program object, or null. */
    static Program* getInstance() noexcept;

    /** When the program started; no time until the program sets it. */
    Time startTime;
    /** The build of the program; empty until the program sets it. */
    SoftwareVersion softwareVersion;

    const juce::String& getProgramName() const noexcept    { return programName; }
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
    /** The first object space called name among the services' spaces (Service::findObjectSpace), in
        the order the services were added; null when none has one. */
    ObjectSpaceBase* findObjectSpace (const juce::String& name) override;

    /** Starts the object model (initializeObjectModel), then, in the section "Load Libraries",
        registerLibraries on the top-level library. */
    void startObjectModel();
    /** Deletes every default instance, unregisterLibraries, then shutdownObjectModel. */
    void stopObjectModel();

protected:
    /** Adds the program's module libraries to the top-level library, in loading order. */
    virtual void registerLibraries (TopLevelLibrary& /*topLevel*/) {}
    /** Removes them in the reverse order of loading. */
    virtual void unregisterLibraries (TopLevelLibrary& /*topLevel*/) {}

private:
    juce::String programName;
    ExecutionContext executionContext;
    mutable juce::CriticalSection servicesLock;
    std::vector<Service*> services;
    bool objectModelStarted = false;
};

/** The meta-class "Program": abstract (a program is made by its executable, never from a class). */
class ProgramClass : public CppClassOf<Program, ProgramClass>
{
public:
    ProgramClass();
};

} // namespace zek
