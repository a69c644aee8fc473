#pragma once

#include "Zek/Core/Class.h"

namespace zek
{

//==============================================================================
/**
    Receives what a view of an execution context is told. Not reflected. All operations do nothing in
    the base.
*/
class ExecutionContextView
{
public:
    virtual ~ExecutionContextView() = default;
    virtual void enterSection (const juce::String& /*name*/) {}
    virtual void leaveSection() {}
    virtual void asked (const juce::String& /*question*/, const juce::String& /*answer*/, bool /*canceled*/) {}
    virtual void warning (const juce::String& /*text*/) {}
    virtual void error (const juce::String& /*text*/) {}
    virtual void information (const juce::String& /*text*/) {}
};

//==============================================================================
/**
    The reporting context passed to every long operation: it receives errors, warnings and
    information, enters and leaves named sections, and hands all of it, in order, to its views,
    which it owns. A context without views keeps nothing. The base context cannot ask questions.
*/
class ExecutionContext : public Object
{
public:
    ExecutionContext() = default;
    ~ExecutionContext() override;

    virtual void enterSection (const juce::String& name);
    virtual void leaveSection();
    /** The base context cannot ask: sets canceled and answers false. */
    virtual bool ask (const juce::String& question, bool& canceled, const juce::String& first,
                      const juce::String& second = {}, const juce::String& third = {});
    virtual void warning (const juce::String& text);
    virtual void error (const juce::String& text);
    virtual void information (const juce::String& text);

    /** Attaches a view; the context owns it. */
    void addView (std::unique_ptr<ExecutionContextView> view);
    /** Detaches and deletes a view; nothing for a view that is not attached. */
    void removeView (ExecutionContextView* view);
    /** Deletes every view. */
    void releaseViews();
    int getNumViews() const noexcept    { return (int) views.size(); }

private:
    std::vector<std::unique_ptr<ExecutionContextView>> views;
};

/** Enters a section of a context for the lifetime of the scope. */
class ScopedExecutionSection
{
public:
    ScopedExecutionSection (ExecutionContext& c, const juce::String& name) : context (c) { context.enterSection (name); }
    ~ScopedExecutionSection()   { context.leaveSection(); }
private:
    ExecutionContext& context;
};

//==============================================================================
/**
    An execution context that appends every report to a text as a line ended by a line feed:
    errors prefixed "Error: ", warnings "Warning: ", information ">", then tells its views as the
    base does. Declarations, parsers and loaders make one on the stack and drop what it collected.
*/
class ToStringExecutionContext : public ExecutionContext
{
public:
    /** Collects into a text of its own. */
    ToStringExecutionContext();
    /** Collects into target, which must outlive the context. */
    explicit ToStringExecutionContext (juce::String& target);

    void warning (const juce::String& text) override;
    void error (const juce::String& text) override;
    void information (const juce::String& text) override;

    const juce::String& getText() const noexcept    { return *target; }

private:
    juce::String ownText;
    juce::String* target;
    void appendLine (const juce::String& line);
};

//==============================================================================
/** The meta-class "ExecutionContext": abstract (only kinds of context are made from a class), no variables. */
class ExecutionContextClass : public CppClassOf<ExecutionContext, ExecutionContextClass>
{
public:
    ExecutionContextClass();
};

/** The meta-class "ToStringExecutionContext": no variables; a new one has collected nothing. */
class ToStringExecutionContextClass : public CppClassOf<ToStringExecutionContext, ToStringExecutionContextClass>
{
public:
    ToStringExecutionContextClass();
};

//==============================================================================
/** The context of the service whose thread is calling, else the program's; else a process-wide
    context that writes to the debug output. Never null. */
ExecutionContext& getCurrentExecutionContext();

} // namespace zek
