#pragma once

#include "Zek/Core/Library.h"
#include "Zek/Network/ExecutionContext.h"

namespace zek
{

//==============================================================================
/**
    The program descriptor: its name, its execution context and the start-up and shutdown of the
    object model with the program's module libraries. A program is never reference-counted: upward
    searches for a counted owner stop at it. One exists at a time.
*/
class Program : public Object
{
public:
    explicit Program (const juce::String& programName = {});
    ~Program() override;

    /** True while a program object exists. */
    static bool hasInstance() noexcept;
    /** The program object, or null. */
    static Program* getInstance() noexcept;

    const juce::String& getProgramName() const noexcept    { return programName; }
    ExecutionContext& getExecutionContext() noexcept       { return executionContext; }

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
    bool objectModelStarted = false;
};

} // namespace zek
