#pragma once

#include "Zek/Application/SoftwareVersion.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ProgramInterface.h"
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
    ExecutionContext& getExecutionContext() noexcept override  { return executionContext; }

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

/** The meta-class "Program": abstract (a program is made by its executable, never from a class). */
class ProgramClass : public CppClassOf<Program, ProgramClass>
{
public:
    ProgramClass();
};

} // namespace zek
