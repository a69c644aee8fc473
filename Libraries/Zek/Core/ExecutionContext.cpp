#include "Zek/Core/ExecutionContext.h"

#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ProgramInterface.h"
#include "Zek/Core/ServiceInterface.h"

#include <atomic>

namespace zek
{

ExecutionContext::~ExecutionContext()
{
    releaseViews();
}

// Views are told by index with the size read at every step, so a view attached while a report is
// being delivered hears it too.
void ExecutionContext::enterSection (const juce::String& name)
{
    for (size_t i = 0; i < views.size(); ++i)
        views[i]->enterSection (name);
}

void ExecutionContext::leaveSection()
{
    for (size_t i = 0; i < views.size(); ++i)
        views[i]->leaveSection();
}

bool ExecutionContext::ask (const juce::String&, bool& canceled, const juce::String&, const juce::String&, const juce::String&)
{
    // Nobody to ask: callers take the negative path.
    canceled = true;
    return false;
}

void ExecutionContext::warning (const juce::String& text)
{
    for (size_t i = 0; i < views.size(); ++i)
        views[i]->warning (text);
}

void ExecutionContext::error (const juce::String& text)
{
    for (size_t i = 0; i < views.size(); ++i)
        views[i]->error (text);
}

void ExecutionContext::information (const juce::String& text)
{
    for (size_t i = 0; i < views.size(); ++i)
        views[i]->information (text);
}

void ExecutionContext::addView (std::unique_ptr<ExecutionContextView> view)
{
    jassert (view != nullptr);

    if (view != nullptr)
        views.push_back (std::move (view));
}

void ExecutionContext::removeView (ExecutionContextView* view)
{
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
    auto released = std::move (views);
    views.clear();
    released.clear();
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

void ToStringExecutionContext::appendLine (const juce::String& line)
{
    if (target != nullptr)
        *target << line << "\n";
}

void ToStringExecutionContext::warning (const juce::String& text)
{
    appendLine ("Warning: " + text);
    ExecutionContext::warning (text);
}

void ToStringExecutionContext::error (const juce::String& text)
{
    appendLine ("Error: " + text);
    ExecutionContext::error (text);
}

void ToStringExecutionContext::information (const juce::String& text)
{
    appendLine (">" + text);
    ExecutionContext::information (text);
}

//==============================================================================
namespace
{
    /** Writes what the last-resort context receives to the debug output, indented by section. */
    class DebugOutputLinesView : public ExecutionContextView
    {
    public:
        void enterSection (const juce::String& name) override   { write (name); ++depth; }
        void leaveSection() override                             { if (depth > 0) --depth; }
        void warning (const juce::String& text) override         { write ("Warning: " + text); }
        void error (const juce::String& text) override           { write ("Error: " + text); }
        void information (const juce::String& text) override     { write ("Information: " + text); }

    private:
        // Any thread without a service may report here.
        std::atomic<int> depth { 0 };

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
