#pragma once

#include "Zek/Core/Class.h"

#include <juce_core/juce_core.h>

namespace zek
{

class Library;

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

    Reporting is thread-safe: connection threads report into the program's context while its own
    thread does, and every report reaches the views whole (see below). Sections, though, are
    shared by all reporters: a thread that enters one should be the only one reporting meanwhile.
*/
class ExecutionContext : public Object
{
public:
    ExecutionContext() = default;
    ~ExecutionContext() override;

    //==============================================================================
    // Reports. Any thread may report: each call is handed to every view whole, under the context's
    // lock, so the lines of two threads never mix (their order between threads is the order in
    // which they took the lock). Views are told in the order in which they were attached.

    /** Tells every view that a named section begins. */
    virtual void enterSection (const juce::String& name);
    /** Tells every view that the most recently entered section ends; pair it with enterSection. */
    virtual void leaveSection();
    virtual void warning (const juce::String& text);
    virtual void error (const juce::String& text);
    virtual void information (const juce::String& text);

    /** Not ok: an error with the message, even an empty one; ok with a message: a warning; ok
        without a message: nothing. */
    void report (bool ok, const juce::String& message);

    /** Tells every view a warning and does nothing else the context would do with one (a user
        interface's context shows no box): for what nobody asked for and nobody need answer, such as
        a datagram from the network, which belongs in the log only. */
    void logWarning (const juce::String& text);
    /** The same for an error. */
    void logError (const juce::String& text);

    //==============================================================================
    // Questions. Only contexts with a user behind them answer (they call notifyAsked after each
    // question); the base takes the negative path, so code asking inside a headless service goes on.

    /** True when the user chose answer over otherAnswer. The base answers false. */
    virtual bool askQuestion (const juce::String& question, const juce::String& answer,
                              const juce::String& otherAnswer, bool answerFirst);
    /** True for yes; canceled tells that the user dismissed the question. The base sets canceled
        and answers false. */
    virtual bool askYesNo (const juce::String& question, bool& canceled, const juce::StringArray& furtherTexts = {});
    /** True when the user confirmed text (which is both the proposal and the answer). The base
        answers false and leaves text alone. */
    virtual bool askText (const juce::String& question, juce::String& text, const juce::StringArray& furtherTexts = {});
    /** The library the user chose, or null. The base answers null. */
    virtual Library* askLibrary (const juce::StringArray& promptTexts);
    /** The index in libraryNames of the library in which a preset should be saved, or -1 for none.
        The base, with nobody to ask, takes the first library; -1 when there is none. */
    virtual int choosePresetLibrary (const juce::StringArray& libraryNames);
    /** Older form of a question with up to three answers: the base sets canceled and answers false. */
    virtual bool ask (const juce::String& question, bool& canceled, const juce::String& first,
                      const juce::String& second = {}, const juce::String& third = {});

    /** Tells every view what was asked and answered. */
    void notifyAsked (const juce::String& question, const juce::String& answer, bool canceled);

    //==============================================================================
    /** Attaches a view; the context owns it. */
    void addView (std::unique_ptr<ExecutionContextView> view);
    /** Detaches and deletes a view; nothing for a view that is not attached. */
    void removeView (ExecutionContextView* view);
    /** Deletes every view. */
    void releaseViews();
    int getNumViews() const;

protected:
    /** The lock under which reports are delivered; derived contexts hold it around their own work
        so that it stays in one piece with what the views are told. Re-entrant. */
    const juce::CriticalSection& getReportLock() const noexcept   { return reportLock; }

private:
    juce::CriticalSection reportLock;
    std::vector<std::unique_ptr<ExecutionContextView>> views;

    template <typename Call>
    void tellViews (Call&& call);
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
    /** Collects into target when it is not null; without a target, only the views are told. */
    explicit ToStringExecutionContext (juce::String* target);

    void warning (const juce::String& text) override;
    void error (const juce::String& text) override;
    void information (const juce::String& text) override;

    /** The text collected so far (empty when there is no target). Not for use while another thread reports. */
    const juce::String& getText() const noexcept    { return target != nullptr ? *target : ownText; }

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
