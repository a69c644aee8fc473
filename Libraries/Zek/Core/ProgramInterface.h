#pragma once

namespace zek
{

class ExecutionContext;

//==============================================================================
/**
    What the modules below Application see of the program: whether one is running, and its
    execution context. The one implementation is Program (Zek/Application/Program.h), which
    registers itself here while it exists. One program exists at a time.
*/
class ProgramInterface
{
public:
    virtual ~ProgramInterface() = default;

    virtual ExecutionContext& getExecutionContext() noexcept = 0;

    /** The running program, or null. Any thread. */
    static ProgramInterface* getRunning() noexcept;

protected:
    /** Makes this the running program when none is; false (and nothing changes) when another is. */
    bool registerAsRunning() noexcept;
    /** Ends this program's registration; nothing when another program is the running one. */
    void unregisterAsRunning() noexcept;
};

} // namespace zek
