#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zek
{

class ExecutionContext;
class ExecutionContextView;
class ObjectSpaceBase;
class ServiceInterface;

//==============================================================================
/**
    What the modules below Application see of the program: whether one is running, its execution
    context and its services. The one implementation is Program (Zek/Application/Program.h), which
    registers itself here while it exists. One program exists at a time.
*/
class ProgramInterface
{
public:
    virtual ~ProgramInterface() = default;

    virtual ExecutionContext& getExecutionContext() noexcept = 0;

    /** The program's service with that name, or null. Any thread. */
    virtual ServiceInterface* findServiceInterface (const juce::String& name) = 0;
    /** The program's service whose thread is threadId, or null. Any thread. */
    virtual ServiceInterface* getServiceInterfaceForThread (juce::Thread::ThreadID threadId) = 0;
    /** The object space called name of one of the program's services (the first found), or null.
        Addresses that name a space of another service resolve through it. Thread of the caller's
        service; the base knows no spaces. */
    virtual ObjectSpaceBase* findObjectSpace (const juce::String& /*name*/)   { return nullptr; }
    /** Called by a dying service: the program must not hand it out any more. Any thread. */
    virtual void forgetService (ServiceInterface& service) = 0;

    /** A view that writes what a context reports into this run's log file of that name, or null when
        the program keeps no log files. */
    virtual std::unique_ptr<ExecutionContextView> createLogView (const juce::String& name) = 0;

    /** The running program, or null. Any thread. */
    static ProgramInterface* getRunning() noexcept;

protected:
    /** Makes this the running program when none is; false (and nothing changes) when another is. */
    bool registerAsRunning() noexcept;
    /** Ends this program's registration; nothing when another program is the running one. */
    void unregisterAsRunning() noexcept;
};

} // namespace zek
