/*
 * Collects one kind of report from an execution context, errors by default or warnings on request,
 * into the caller's string array, and drops the other kind.
 */
#pragma once

#include "Zek/Core/ExecutionContext.h"

namespace palvo::test
{

/** Keeps the errors a context reports, or its warnings. */
class ErrorsView : public zek::ExecutionContextView
{
public:
    enum class Kept { errors, warnings };

    explicit ErrorsView (juce::StringArray& target, Kept keptReports = Kept::errors) : reports (target), kept (keptReports) {}
    void error (const juce::String& text) override      { if (kept == Kept::errors) reports.add (text); }
    void warning (const juce::String& text) override    { if (kept == Kept::warnings) reports.add (text); }

private:
    // Held by reference, so the array must outlive this view.
    juce::StringArray& reports;
    const Kept kept;
};

} // namespace palvo::test
