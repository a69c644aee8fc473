#pragma once

#include "Zek/Core/ExecutionContext.h"

namespace palvo::test
{

/** Keeps the errors a context reports. */
class ErrorsView : public zek::ExecutionContextView
{
public:
    explicit ErrorsView (juce::StringArray& target) : errors (target) {}
    void error (const juce::String& text) override  { errors.add (text); }

private:
    juce::StringArray& errors;
};

} // namespace palvo::test
