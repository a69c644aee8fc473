#include "Zek/Core/ExecutionContext.h"

#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ProgramInterface.h"
#include "Zek/Core/ServiceInterface.h"

namespace zek
{

ExecutionContext::~ExecutionContext()
{
    releaseViews();
}

// Views are told by index with the size read at every step, so a view attached while a report is
// being delivered hears it too. The lock is re-entrant: a view may report into its own context.
template <typename Call>
void ExecutionContext::tellViews (Call&& call)
{
    const juce::ScopedLock sl (reportLock);

    for (size_t i = 0; i < views.size(); ++i)
        call (*views[i]);
}

void ExecutionContext::enterSection (const juce::String& name)
{
    tellViews ([&] (ExecutionContextView& v) { v.enterSection (name); });
}

void ExecutionContext::leaveSection()
{
    tellViews ([] (ExecutionContextView& v) { v.leaveSection(); });
}

void ExecutionContext::warning (const juce::String& text)
{
    tellViews ([&] (ExecutionContextView& v) { v.warning (text); });
}

void ExecutionContext::error (const juce::String& text)
{
    tellViews ([&] (ExecutionContextView& v) { v.error (text); });
}

void ExecutionContext::information (const juce::String& text)
{
    tellViews ([&] (ExecutionContextView& v) { v.information (text); });
}

void ExecutionContext::report (bool ok, const juce::String& message)
{
    if (! ok)
        error (message);
    else if (message.isNotEmpty())
        warning (message);
}

void ExecutionContext::logWarning (const juce::String& text)
{
    tellViews ([&] (ExecutionContextView& v) { v.warning (text); });
}

void ExecutionContext::logError (const juce::String& text)
{
    tellViews ([&] (ExecutionContextView& v) { v.error (text); });
}

void ExecutionContext::notifyAsked (const juce::String& question, const juce::String& answer, bool canceled)
{
    tellViews ([&] (ExecutionContextView& v) { v.asked (question, answer, canceled); });
}

// Nobody to ask: callers take the negative path.
bool ExecutionContext::askQuestion (const juce::String&, const juce::String&, const juce::String&, bool)
{
    return false;
}

bool ExecutionContext::askYesNo (const juce::String&, bool& canceled, const juce::StringArray&)
{
    canceled = true;
    return false;
}

bool ExecutionContext::askText (const juce::String&, juce::String&, const juce::StringArray&)
{
    return false;
}

Library* ExecutionContext::askLibrary (const juce::StringArray&)
{
    return nullptr;
}

int ExecutionContext::choosePresetLibrary (const juce::StringArray& libraryNames)
{
    return libraryNames.isEmpty() ? -1 : 0;
}

bool ExecutionContext::ask (const juce::String&, bool& canceled, const juce::String&, const juce::String&, const juce::String&)
{
    canceled = true;
    return false;
}

void ExecutionContext::addView (std::unique_ptr<ExecutionContextView> view)
{
    jassert (view != nullptr);

    if (view != nullptr)
    {
        const juce::ScopedLock sl (reportLock);
        views.push_back (std::move (view));
    }
}

void ExecutionContext::removeView (ExecutionContextView* view)
{
    const juce::ScopedLock sl (reportLock);

    for (auto it = views.begin(); it != views.end(); ++it)
    {
        if (it->get() == view)
        {
            // Taken out of the list before it is deleted, so that its destructor sees a consistent context.
            auto removed = std::move (*it);
            views.erase (it);
            return;
        }
    }
}

void ExecutionContext::releaseViews()
{
    const juce::ScopedLock sl (reportLock);
    auto released = std::move (views);
    views.clear();
    released.clear();
}

int ExecutionContext::getNumViews() const
{
    const juce::ScopedLock sl (reportLock);
    return (int) views.size();
}

//==============================================================================
ToStringExecutionContext::ToStringExecutionContext()
    : target (&ownText)
{
}

ToStringExecutionContext::ToStringExecutionContext (juce::String& t)
    : target (&t)
{
}

ToStringExecutionContext::ToStringExecutionContext (juce::String* t)
    : target (t)
{
}

void ToStringExecutionContext::appendLine (const juce::String& line)
{
    if (target != nullptr)
        *target << line << "\n";
}

void ToStringExecutionContext::warning (const juce::String& text)
{
    const juce::ScopedLock sl (getReportLock());
    appendLine ("Warning: " + text);
    ExecutionContext::warning (text);
}

void ToStringExecutionContext::error (const juce::String& text)
{
    const juce::ScopedLock sl (getReportLock());
    appendLine ("Error: " + text);
    ExecutionContext::error (text);
}

void ToStringExecutionContext::information (const juce::String& text)
{
    const juce::ScopedLock sl (getReportLock());
    appendLine (">" + text);
    ExecutionContext::information (text);
}

//==============================================================================
namespace
{
    /** Writes what the last-resort context receives to the debug output, one whole line per
        report, indented by section. Unlike the timed text views it keeps nothing between reports,
        since code all over the process shares this context. */
    class DebugOutputLinesView : public ExecutionContextView
    {
    public:
        void enterSection (const juce::String& name) override   { write (name); ++depth; }
        void leaveSection() override                             { if (depth > 0) --depth; }
        void warning (const juce::String& text) override         { write ("Warning: " + text); }
        void error (const juce::String& text) override           { write ("Error: " + text); }
        void information (const juce::String& text) override     { write ("Information: " + text); }

    private:
        int depth = 0;     // told under the context's lock

        void write (const juce::String& text) const
        {
            writeToDebugOutput (juce::String::repeatedString ("  ", depth) + text);
        }
    };

    ExecutionContext& getFallbackExecutionContext()
    {
        // Never destroyed: objects destroyed by other static destructors may still report into it.
        static ExecutionContext* const context = []
        {
            auto* c = new ExecutionContext();
            c->addView (std::make_unique<DebugOutputLinesView>());
            return c;
        }();

        return *context;
    }
}

ExecutionContext& getCurrentExecutionContext()
{
    if (auto* service = ServiceInterface::getCurrentOfThread())
        return service->getExecutionContext();

    if (auto* program = ProgramInterface::getRunning())
        return program->getExecutionContext();

    // Reports made where no service or program is running (start-up, tests, tools) still go somewhere.
    return getFallbackExecutionContext();
}

//==============================================================================
ExecutionContextClass::ExecutionContextClass()
    : CppClassOf ({ "Object", true })
{
}

ToStringExecutionContextClass::ToStringExecutionContextClass()
    : CppClassOf ({ "ExecutionContext", false })
{
}

} // namespace zek
