#pragma once

#include "Zek/Core/ExecutionContext.h"

#include <juce_core/juce_core.h>

namespace graphics::test
{

/** Collects what an execution context (the calling thread's, unless another is given) is told while
    it lives: the sections entered and the warnings, errors and information, each in order. */
class ReportCollector
{
public:
    explicit ReportCollector (zek::ExecutionContext& contextToWatch = zek::getCurrentExecutionContext())
        : context (contextToWatch)
    {
        auto view = std::make_unique<View> (*this);
        attached = view.get();
        context.addView (std::move (view));
    }

    ~ReportCollector()     { context.removeView (attached); }

    juce::StringArray warnings, errors, informations, sections;

private:
    struct View : public zek::ExecutionContextView
    {
        explicit View (ReportCollector& target) : owner (target) {}
        void enterSection (const juce::String& name) override   { owner.sections.add (name); }
        void warning (const juce::String& text) override        { owner.warnings.add (text); }
        void error (const juce::String& text) override          { owner.errors.add (text); }
        void information (const juce::String& text) override    { owner.informations.add (text); }
        ReportCollector& owner;
    };

    zek::ExecutionContext& context;
    zek::ExecutionContextView* attached = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ReportCollector)
};

} // namespace graphics::test
