#pragma once

#include "Zek/Core/ExecutionContext.h"
#include "Zek/Network/SuccessStatus.h"

namespace zek
{

//==============================================================================
/**
    An execution context that keeps a success status up to date with what it is told, so that an
    operation's outcome ends up on the object it worked on: a warning sets the target to (warning,
    text), an error to (error, text), information to (success, text); then the views are told as
    the base does. The last report decides: information after an error turns the status back into
    a success.

    The target is not owned and must outlive the context; without one only the views are told.
    The status is written under the context's lock, but it is an object like any other: whoever
    reads it must not do so while another thread reports.
*/
class ToSuccessStatusExecutionContext : public ExecutionContext
{
public:
    /** Without a target. */
    ToSuccessStatusExecutionContext() = default;
    /** Keeps target (may be null) up to date. */
    explicit ToSuccessStatusExecutionContext (SuccessStatus* target) noexcept : target (target) {}
    explicit ToSuccessStatusExecutionContext (SuccessStatus& target) noexcept : target (&target) {}

    void warning (const juce::String& text) override;
    void error (const juce::String& text) override;
    void information (const juce::String& text) override;

    SuccessStatus* getTarget() const noexcept   { return target; }

private:
    SuccessStatus* target = nullptr;
};

/** The meta-class "ToSuccessStatusExecutionContext": abstract in the registry (made only in code,
    with its target), no variables. */
class ToSuccessStatusExecutionContextClass : public CppClassOf<ToSuccessStatusExecutionContext, ToSuccessStatusExecutionContextClass>
{
public:
    ToSuccessStatusExecutionContextClass();
};

} // namespace zek
